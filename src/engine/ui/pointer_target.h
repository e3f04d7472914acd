#pragma once

#include "engine/component.h"

namespace engine::ui {

// A component that takes pointer events. The event system hit-tests the widget on the same
// object (its rectangle is the hit box) and calls these on the topmost target. A target that is
// not enabled (SetIsEnabled(false)) still catches the pointer but ignores it.
class PointerTarget : public Component {
public:
    bool IsEnabled() const { return is_enabled_ && enabled(); }
    virtual void SetIsEnabled(bool on) { is_enabled_ = on; }

    virtual void OnPointerPress(bool /*down*/) {}
    virtual void OnPointerClick() {}
    virtual void OnPointerHover(bool /*over*/) {}

private:
    bool is_enabled_ = true;
};

}  // namespace engine::ui
