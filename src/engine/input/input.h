#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.h"
#include "engine/input/input_script.h"
#include "engine/world_system.h"

namespace engine {

struct Touch {
    int finger_id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta_position{0.0f};  // since the last frame
    TouchPhase phase = TouchPhase::kBegan;
    int tap_count = 1;
};

// The input of one world, read by everything that reads input (the widgets included). Events are
// queued by tests, by a played script or by the bot and applied, in order, at the input stage of
// the next frame; what they did reads the same for the whole frame. Touches stay on the screen
// until they end (an ended or cancelled touch is seen in one frame, then gone); one that neither
// moved nor ended in a frame is stationary. Two phase changes of one finger never land in the same
// frame: the later one waits for the next. The first finger on the screen also works the pointer
// and its primary button (simulate_mouse_with_touches).
//
// Named buttons and axes read their mapped keys and pointer buttons and any value fed to them:
// "Horizontal" (left/a, right/d), "Vertical" (down/s, up/w), "Fire1" (left ctrl, pointer 0),
// "Fire2" (left alt, pointer 1), "Fire3" (left shift, pointer 2), "Jump" (space), "Submit"
// (return), "Cancel" (escape), "Mouse X" and "Mouse Y" (the pointer's movement of the frame / 10).
// Axes are not smoothed: GetAxis reads as GetAxisRaw. Virtual axes and buttons are the
// input-mapping layer's own (fed by the on-screen joystick and the HUD's buttons).
class Input : public WorldSystem {
public:
    static constexpr float kMultiTapSeconds = 0.5f;
    static constexpr float kMultiTapPixels = 50.0f;

    explicit Input(World& world);

    // --- feeding ---
    void Queue(InputEvent e);
    void TouchBegan(int finger, glm::vec2 p) { Queue(InputEvent::Touch(finger, TouchPhase::kBegan, p)); }
    void TouchMoved(int finger, glm::vec2 p) { Queue(InputEvent::Touch(finger, TouchPhase::kMoved, p)); }
    void TouchEnded(int finger, glm::vec2 p) { Queue(InputEvent::Touch(finger, TouchPhase::kEnded, p)); }
    void TouchCanceled(int finger, glm::vec2 p) {
        Queue(InputEvent::Touch(finger, TouchPhase::kCanceled, p));
    }
    void KeyDown(std::string name) { Queue(InputEvent::Key(std::move(name), true)); }
    void KeyUp(std::string name) { Queue(InputEvent::Key(std::move(name), false)); }
    // Down and up within one frame.
    void PressKey(const std::string& name);
    // Plays a script from the next frame on (another play replaces it).
    void Play(InputScript script);
    bool playing() const { return script_pos_ < script_.events().size(); }
    std::size_t queued() const { return queue_.size(); }

    // --- reading ---
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool simulate_mouse_with_touches() const { return simulate_mouse_; }
    void set_simulate_mouse_with_touches(bool s) { simulate_mouse_ = s; }

    const glm::vec2& mouse_position() const { return mouse_; }
    const glm::vec2& mouse_delta() const { return mouse_delta_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    bool GetKey(std::string_view name) const { return keys_held_.find(name) != keys_held_.end(); }
    bool GetKeyDown(std::string_view name) const { return keys_down_.find(name) != keys_down_.end(); }
    bool GetKeyUp(std::string_view name) const { return keys_up_.find(name) != keys_up_.end(); }
    bool any_key() const { return !keys_held_.empty() || mouse_held_ != 0; }
    bool any_key_down() const { return !keys_down_.empty() || mouse_down_ != 0; }

    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    float GetAxis(std::string_view name) const { return GetAxisRaw(name); }

    float VirtualAxis(std::string_view name) const;
    // Sets an input-mapping axis at once, for the rest of this frame and on: for a control of the
    // interface that feeds it from the frame's input at the input stage (the on-screen joystick).
    void SetVirtualAxis(std::string_view name, float value);
    bool VirtualButton(std::string_view name) const;
    bool VirtualButtonDown(std::string_view name) const;
    bool VirtualButtonUp(std::string_view name) const;

    // The keys (and pointer button, -1 for none) that work a named button; replaces the mapping.
    void MapButton(std::string name, std::vector<std::string> keys, int pointer_button = -1);
    // The keys that push a named axis to -1 and to +1; replaces the mapping.
    void MapAxis(std::string name, std::vector<std::string> negative, std::vector<std::string> positive);

    void OnInput() override;
    // No event was applied at the last input stage: nothing is pressed or released and the
    // pointer did not move in this frame (what is held may be).
    bool Quiet() const { return !edges_; }

private:
    struct ButtonMap {
        std::vector<std::string> keys;
        int pointer = -1;
    };
    struct AxisMap {
        std::vector<std::string> negative, positive;
    };
    struct Fed {
        bool held = false, down = false, up = false;
    };

    void Apply(const InputEvent& e, std::vector<InputEvent>& later, std::set<int>& changed);
    void SetPointerButton(int button, bool down);
    static void SetFed(std::map<std::string, Fed, std::less<>>& m, const std::string& name, bool down);

    std::vector<InputEvent> queue_;
    InputScript script_;
    std::size_t script_pos_ = 0;
    std::int64_t script_start_us_ = -1;  // set at the first input stage after Play
    bool simulate_mouse_ = true;

    std::vector<Touch> touches_;
    int mouse_finger_ = -1;  // the finger working the pointer
    struct LastTap {
        std::int64_t time_us = -1;
        glm::vec2 position{0.0f};
        int count = 0;
    } last_tap_;
    glm::vec2 mouse_{0.0f};
    glm::vec2 mouse_delta_{0.0f};
    unsigned mouse_held_ = 0, mouse_down_ = 0, mouse_up_ = 0;
    bool edges_ = false;  // events were applied since the last clearing of the frame's edges
    std::set<std::string, std::less<>> keys_held_, keys_down_, keys_up_;
    std::map<std::string, Fed, std::less<>> buttons_, vbuttons_;
    std::map<std::string, float, std::less<>> axes_, vaxes_;
    std::map<std::string, ButtonMap, std::less<>> button_map_;
    std::map<std::string, AxisMap, std::less<>> axis_map_;
};

}  // namespace engine
