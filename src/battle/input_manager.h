#pragma once

// The battle's input front, a scene object of the battle: the button code the HUD's skill buttons
// leave pending, the named inputs of the input-mapping layer (the on-screen joystick feeds the
// touch axes, the HUD's buttons the touch buttons), the tap test, the movement axes and the pointer.
//
// A named input reads the input-mapping layer's virtual axis or button under its keyboard-and-touch
// name, and where that is at rest under its game-pad name. A tap is the primary pointer button
// ("Fire1") going down in the frame with fewer than two fingers on the screen, so a pinch never
// taps. Everything reads the world's engine::Input; without one every test answers false or 0.

#include <string>

#include <glm/vec2.hpp>

#include "engine/component.h"

namespace engine {
class Input;
}

namespace quor {

class InputManager : public engine::Cloneable<InputManager> {
public:
    enum class eInputCode : int { NormalSkill = 0, Skill1 = 1, Skill2 = 2, Skill3 = 3, None = 4 };

    // One named input of the input-mapping layer.
    struct NamedInput {
        std::string name;     // keyboard and touch
        std::string padName;  // game pad
    };

    // The drag state the follow camera reads; nothing fills it.
    glm::vec2 slideStartPosition{0.0f};
    glm::vec2 prevPosition{0.0f};
    glm::vec2 delta{0.0f};
    bool moved = false;

    NamedInput horizontalInput{"Horizontal", "LeftAnalogHorizontal"};
    NamedInput verticallInput{"Vertical", "LeftAnalogVertical"};
    NamedInput fire2Input{"Fire2", "q"};
    NamedInput fire1Input{"Fire1", "w"};
    NamedInput normalSkillInput{"NormalSkill", "j"};
    NamedInput skill1Input{"Skill1", "k"};
    NamedInput skill2Input{"Skill2", "l"};
    NamedInput skill3Input{"Skill3", ";"};
    NamedInput aiConvertInput{"AIConvert", "r"};
    NamedInput test1Input{"test1", "a"};
    NamedInput test2Input{"test2", "s"};
    NamedInput test3Input{"test3", "d"};
    NamedInput test4Input{"test4", "f"};
    NamedInput test5Input{"test5", "g"};
    NamedInput test6Input{"test6", "h"};
    NamedInput test7Input{"test7", "j"};

    // The field of view the pinch zoom aims at.
    float distance_two = 0.0f;

    // The HUD's button pushed and not yet taken.
    eInputCode InputCode() const { return code_; }
    void InputCode(eInputCode code) { code_ = code; }

    // The primary pointer button went down in this frame and fewer than 2 touches are down.
    bool Clicked() const;
    // The input went down in this frame or its code is pending: the code becomes None and true.
    // Otherwise false, and a pending code of another button stays.
    bool AttackClicked();
    bool Skill1Clicked();
    bool Skill2Clicked();
    bool Skill3Clicked();
    // The raw engine axis when it is not 0, else the named input (the joystick).
    float GetMoveForward() const;
    float GetMoveRight() const;
    glm::vec2 GetCursorPosition() const;
    bool ConvertAI() const;
    glm::vec2 GetDeltaPosition() const { return delta; }
    bool Moved() const { return moved; }
    // The two-finger pinch of the main camera's field of view between 10 and 30.
    void ZoomInOut();

    // The named input's value and whether it went down in this frame.
    float AxisOf(const NamedInput& input) const;
    bool ButtonDownOf(const NamedInput& input) const;

    void OnBegin() override;

private:
    bool Take(const NamedInput& input, eInputCode code);
    const engine::Input* input() const;

    eInputCode code_ = eInputCode::None;
};

}  // namespace quor
