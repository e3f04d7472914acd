#pragma once

// The battle scene's two immediate-mode overlays, laid out for a base screen of 854 x 480. Neither
// draws anything: the timer's overlay only scales the immediate-mode drawing to the screen.

#include "engine/component.h"

namespace quor {

class GameResultGui : public engine::Component {
public:
    static constexpr float kBaseWidth = 854.0f;
    static constexpr float kBaseHeight = 480.0f;
};

class GameTimerGui : public engine::Component {
public:
    static constexpr float kBaseWidth = 854.0f;
    static constexpr float kBaseHeight = 480.0f;

    // The drawing scale: screen width / 854, screen height / 480.
    void OnDebugDraw() override;
};

}  // namespace quor
