#pragma once

// The base of a character's two controllers (the player's SelfCtrl and the monster AI's AICtrl;
// both sit on every character, one of them enabled). Each physics step it calls the handler of the
// character's current action state; it keeps the pushed-button flags, the attack reach, the base
// position on the ground and the wait timers. The action state machine calls ChaseStart when a
// chase starts and HitStart after a hit the character survives, and sends "EndOfHit" (with the
// state) when a flinch or a knock-down is over. The base's handlers do nothing.
//
// Every reference to a sibling component is a handle gathered at start (and again on activation,
// for a character handed out again by its pool).

#include <glm/vec3.hpp>

#include "battle/character_action_state_types.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class CharaAnimation;
class CharacterActionState;
class CharacterInformation;
class CharacterMove;
class CharacterStatus;
class HitArea;
class QUORSkillController;
class SenceSearchArea;

class CharacterCtrl : public engine::Component {
public:
    using State = CharacterActionStateTypes::State;
    enum class CtrlStyle : int { AI = 0, Contrl = 1 };

    // The reach when no skill gives one.
    static constexpr float kDefaultAttackRange = 2.0f;
    // The ground rays: from this far above the character, this long, against "Ground".
    static constexpr float kCheckHeightRise = 50.0f;
    static constexpr float kGroundRayLength = 1000.0f;

    CharacterCtrl();
    CharacterCtrl(const CharacterCtrl& other);

    // --- engine ---
    // basePosition := the current position.
    void OnActivated() override;
    // The mover stops.
    void OnDeactivated() override;
    // Gathers the references, sets basePosition and puts its height on the ground (CheckHeight).
    void OnBegin() override;
    // Calls the handler of the action state's current state (none for Nothing and Waiting).
    void OnPhysicsStep() override;

    // --- hooks of the action state machine ---
    virtual void ChaseStart() {}
    virtual void HitStart() {}
    virtual void EndOfHit(State /*state*/) {}

    // --- state handlers, called by the dispatch ---
    virtual void Walking() {}
    virtual void Chasing() {}
    virtual void Attacking() {}
    // index 0 to 3: NormalSkill, Skill1, Skill2, Skill3.
    virtual void Skill(int /*index*/) {}
    virtual void Hit() {}
    virtual void Down() {}
    virtual void Died() {}

    // --- timers ---
    virtual void SetWaitTime(float& timer, float t) { timer = t; }
    // A timer above 0 is lowered by `step`; true when it is then at or below 0. A timer at or
    // below 0 stays unchanged and reads as run out.
    static bool IsTimeOut(float& timer, float step);
    // The same with the time of the current step.
    bool IsTimeOut(float& timer) const;

    // --- reach and ground ---
    // The attackDistance of the first skill of the list with that action state and the action
    // state's class B type, else of the current skill, else attackRange; 0 without an action state.
    float AttackDistance(State state) const;
    CtrlStyle GetCtrlStyle() const { return ctrlStyle; }
    // A ray from 50 above the character down its own downward axis, 1000 long, against "Ground":
    // on a hit, basePosition's height becomes the hit point's.
    void CheckHeight();
    // The height of the ground under the object by the same ray; -1 when it hits nothing.
    static float GetFloorYPoisition(engine::Object* object);

    // --- properties ---
    bool IsPushSkill1() const { return isPushSkill1; }
    void IsPushSkill1(bool v) { isPushSkill1 = v; }
    bool IsPushSkill2() const { return isPushSkill2; }
    void IsPushSkill2(bool v) { isPushSkill2 = v; }
    bool IsPushSkill3() const { return isPushSkill3; }
    void IsPushSkill3(bool v) { isPushSkill3 = v; }
    bool IsPushNormalSkill() const { return isPushNormalSkill; }
    void IsPushNormalSkill(bool v) { isPushNormalSkill = v; }
    const glm::vec3& BasePosition() const { return basePosition; }
    void BasePosition(const glm::vec3& p) { basePosition = p; }

    // --- the gathered references (none before start or when missing) ---
    CharacterStatus* Status() const;
    CharaAnimation* Animation() const;
    CharacterMove* Mover() const;
    CharacterActionState* ActionState() const;
    QUORSkillController* SkillController() const;
    CharacterInformation* Information() const;
    SenceSearchArea* SensingArea() const;
    HitArea* BodyHitArea() const;

    // --- values ---
    CtrlStyle ctrlStyle = CtrlStyle::AI;
    float attackRange = kDefaultAttackRange;
    // Upper bound of the AI controller's random wait after an attack.
    float attackTime = 2.0f;
    // The AI controller's attack wait timer.
    float attackTimer = 0.5f;
    bool isPushSkill1 = false;
    bool isPushSkill2 = false;
    bool isPushSkill3 = false;
    bool isPushNormalSkill = false;
    // The next reservation chases the nearest target.
    bool isAutoChasing = false;
    // What a chase or a tap on an enemy ends in: the last button pushed.
    State currentSkillState = State::NormalSkill;
    glm::vec3 basePosition{0.0f};
    // Interval timer: the player's controller retargets, the AI controller drinks potions.
    float potionTime_ = 0.5f;

protected:
    // Calls the handler of `state`.
    void Dispatch(State state);
    // Takes the sibling components (and the sensing and body hit areas among the children).
    void GatherReferences();
    float StepSeconds() const;
    float GameTime() const;

    engine::Ref<HitArea> hitArea_;
    engine::Ref<CharacterStatus> status;
    engine::Ref<CharaAnimation> charaAnimation;
    engine::Ref<CharacterInformation> chracterInfo;
    engine::Ref<CharacterMove> characterMove;
    engine::Ref<SenceSearchArea> senceSearchArea;
    engine::Ref<QUORSkillController> skillController;
    engine::Ref<CharacterActionState> characterActionState;
};

}  // namespace quor
