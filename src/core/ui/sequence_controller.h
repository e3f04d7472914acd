#pragma once

#include "engine/component.h"

namespace quor {

// The one entry the app manager calls on a scene's controllers once the scene has loaded.
class SequenceController : public engine::Component {
public:
    // Runs OnPrepare, then marks the controller prepared.
    virtual void Prepare();
    virtual void OnPrepare() {}

    bool preparedone = false;
};

}  // namespace quor
