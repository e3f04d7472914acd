#pragma once

#include "engine/component.h"

namespace quor {

// A countdown that the character components pick up: each frame a positive time is lowered by
// the frame's time step.
class Timer : public engine::Cloneable<Timer> {
public:
    float time = 0.0f;

    bool IsTimeOver() const { return time <= 0.0f; }
    void OnFrame() override;
};

}  // namespace quor
