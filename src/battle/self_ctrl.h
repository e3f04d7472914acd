#pragma once

// The player's controller of a character: taps, the joystick and the skill buttons, through one
// reserved action.
//
// Each frame (while enabled and not dead) it takes what the player did: a skill button pushed in
// the last Walking step is reserved, with an automatic chase of the nearest target; otherwise a
// tap on the field is tested first against the interface's controls (the ray of the interface
// camera against "JoystickUI" and "UI": a tap there belongs to the controls) and only then cast
// into the scene from the main camera (100 units, against the character's hit layers and
// "Ground"): a character hit is to be chased, the ground to be walked to. Every 0.5 s it also
// has the action state choose its main target again.
//
// The reservation is carried out in the next physics step that finds the character Walking or
// Chasing: a skill without a target is cast where the character stands; with a target in reach
// (measured in the ground plane, strictly less than the reach) the skill or attack is asked for,
// else the character chases it; a ground tap sends the mover there. A chase ends in the last
// button's action once the target is within reach (measured in space) or touches the body. The
// movement axes walk the character 1 unit ahead along them and turn it, and stop it once when
// they return to 0.

#include <glm/vec3.hpp>

#include "battle/character_ctrl.h"
#include "engine/ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace quor {

class InputManager;
class TargetCursor;

class SelfCtrl : public engine::Cloneable<SelfCtrl, CharacterCtrl> {
public:
    using State = CharacterActionStateTypes::State;

    static constexpr float RayCastMaxDistance = 100.0f;
    static constexpr float kRetargetSeconds = 0.5f;
    static constexpr float kButtonScope = 10.0f;
    static constexpr float kGameOverDelay = 0.1f;

    // The one reserved action.
    struct ReserveEvent {
        bool isRun = false;        // waits to be carried out
        bool isAutoChase = false;  // the nearest target is chosen first
        State reserveState = State::Walking;
        glm::vec3 destPosition{0.0f};
        engine::Ref<engine::Object> targetTransform;
    };

    void OnActivated() override;
    void OnDeactivated() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    void Walking() override;
    void Chasing() override;
    void Attacking() override;
    void Skill(int index) override;
    void Died() override;

    // The pointer (or, while a widget is pressed, any finger) over the interface; the first two
    // cases write a line to the debug log at level 2.
    static bool IsTouchOverUI(const engine::World& world);
    // The same tests without the log lines.
    static bool IsTouchOverFullUI(const engine::World& world);

    // Reserves a button's action unless the character is in it already. Not called by the battle.
    bool reserveAction(State state);
    // Not used: always false.
    bool JoystickInputTest() const { return false; }

    bool IsPadControl() const { return isPadControl_; }

    ReserveEvent reserveEvent;

private:
    void ReserveButton(State state);
    bool reserveProcess();
    void TakeTap();
    void ActOn(engine::Object* target);

    // The scene's input front and the character's target cursor, taken at start and on activation.
    void FindInputs();

    engine::Ref<InputManager> inputManager;
    engine::Ref<TargetCursor> targetCursor;
    bool isPadControl_ = false;
};

}  // namespace quor
