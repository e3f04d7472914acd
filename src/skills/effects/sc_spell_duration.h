#pragma once

// Destroys its object spellDuration seconds after its first frame. It counts from the first
// begin only and destroys the object outright, so it belongs on templates that are copied and
// destroyed, never on pooled ones (a pooled copy would be destroyed instead of going back, and
// not timed again on reuse); the data set keeps it off every pooled template.
//
// Main thread only.

#include "engine/component.h"

namespace quor {

class SC_SpellDuration : public engine::Cloneable<SC_SpellDuration> {
public:
    void OnBegin() override;

    float spellDuration = 0.0f;
};

}  // namespace quor
