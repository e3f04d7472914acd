#pragma once

#include <string>
#include <utility>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

// One thing a player (a test, a script, the bot) does, applied at a frame's input stage.
struct InputEvent {
    enum class Kind {
        kTouch,          // id = finger, phase began/moved/ended/canceled, position
        kPointerMove,    // position
        kPointerButton,  // id = button (0 primary, 1 secondary, 2 middle), down
        kKey,            // name (lower case: "space", "escape", "a", "left ctrl"), down
        kAxis,           // name, value: a fed value of a named axis, kept until changed
        kButton,         // name, down: a fed named button
        kVirtualAxis,    // name, value: the input-mapping layer's axis (the on-screen joystick)
        kVirtualButton,  // name, down: the input-mapping layer's button (the HUD's buttons)
    };
    Kind kind = Kind::kKey;
    int id = 0;
    TouchPhase phase = TouchPhase::kBegan;
    glm::vec2 position{0.0f};
    bool down = false;
    float value = 0.0f;
    int tap_count = 0;  // touches: 0 counts taps itself
    std::string name;

    static InputEvent Touch(int finger, TouchPhase phase, glm::vec2 position) {
        InputEvent e;
        e.kind = Kind::kTouch;
        e.id = finger;
        e.phase = phase;
        e.position = position;
        return e;
    }
    static InputEvent PointerMove(glm::vec2 position) {
        InputEvent e;
        e.kind = Kind::kPointerMove;
        e.position = position;
        return e;
    }
    static InputEvent PointerButton(int button, bool down) {
        InputEvent e;
        e.kind = Kind::kPointerButton;
        e.id = button;
        e.down = down;
        return e;
    }
    static InputEvent Named(Kind kind, std::string name, bool down, float value = 0.0f) {
        InputEvent e;
        e.kind = kind;
        e.name = std::move(name);
        e.down = down;
        e.value = value;
        return e;
    }
    static InputEvent Key(std::string name, bool down) { return Named(Kind::kKey, std::move(name), down); }
    static InputEvent Axis(std::string name, float value) {
        return Named(Kind::kAxis, std::move(name), false, value);
    }
    static InputEvent Button(std::string name, bool down) {
        return Named(Kind::kButton, std::move(name), down);
    }
    static InputEvent VirtualAxis(std::string name, float value) {
        return Named(Kind::kVirtualAxis, std::move(name), false, value);
    }
    static InputEvent VirtualButton(std::string name, bool down) {
        return Named(Kind::kVirtualButton, std::move(name), down);
    }
};

}  // namespace engine
