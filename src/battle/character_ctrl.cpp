/*
 * Drives a character step by step: the current action state is read and the matching virtual
 * handler called, so a derived controller overrides just the states it cares about. The work goes
 * through handles to sibling components, which are empty until OnBegin gathers them, so they are
 * tested before use. One ground ray serves both the base position's height and the static floor
 * query.
 */
#include "battle/character_ctrl.h"

#include <any>

#include <glm/gtc/quaternion.hpp>

#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/hit_area.h"
#include "battle/quor_skill_controller.h"
#include "battle/sence_search_area.h"
#include "battle/skill_info.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace quor {

namespace {

// The ground ray from `origin` down the object's own downward axis; the hit point's height.
bool GroundHeight(engine::Object& object, const glm::vec3& origin, float& height) {
    auto* physics = object.world().GetSystem<engine::physics::PhysicsWorld>();
    // A false result leaves `height` unwritten, so callers may read it only after true.
    if (!physics) return false;
    const int ground = physics->layers().FromName("Ground");
    if (ground < 0) return false;
    // The ray turns with the object: a tilted character casts a slanted ray, and the height is
    // taken where that ray lands.
    const glm::vec3 down = object.Rotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    engine::physics::RaycastHit hit;
    if (!physics->Raycast(origin, down, &hit, CharacterCtrl::kGroundRayLength,
                          engine::physics::Layers::MaskOf(ground)))
        return false;
    height = hit.point.y;
    return true;
}

}  // namespace

CharacterCtrl::CharacterCtrl() {
    // The handler captures nothing and works on the component it is handed, so it is tied to no
    // single instance. The pointer form of any_cast gives null for another payload type, and such
    // a message is dropped.
    OnMessage("EndOfHit", [](engine::Component& self, const engine::MessageArg& arg) {
        if (const auto* s = std::any_cast<CharacterActionStateTypes::State>(&arg))
            static_cast<CharacterCtrl&>(self).EndOfHit(*s);
    });
}

// The handles, the push flags, isAutoChasing and basePosition are left out and start from their
// defaults, so a copy does not point at the original's siblings. A new field that must survive
// copying has to be added to this list.
CharacterCtrl::CharacterCtrl(const CharacterCtrl& other)
    : engine::Component(other),
      ctrlStyle(other.ctrlStyle),
      attackRange(other.attackRange),
      attackTime(other.attackTime),
      attackTimer(other.attackTimer),
      currentSkillState(other.currentSkillState),
      potionTime_(other.potionTime_) {}

void CharacterCtrl::GatherReferences() {
    engine::Object& o = object();
    status = o.GetComponent<CharacterStatus>();
    charaAnimation = o.GetComponent<CharaAnimation>();
    chracterInfo = o.GetComponent<CharacterInformation>();
    characterMove = o.GetComponent<CharacterMove>();
    skillController = o.GetComponent<QUORSkillController>();
    characterActionState = o.GetComponent<CharacterActionState>();
    senceSearchArea = o.GetComponentInChildren<SenceSearchArea>(true);
    hitArea_ = o.GetComponentInChildren<HitArea>(true);
}

void CharacterCtrl::OnActivated() {
    // A character handed out again by its pool: its siblings' handles are taken again.
    if (status || charaAnimation || characterActionState) GatherReferences();
    // Unlike in OnBegin, no ground ray follows, so the height stays the object's own.
    basePosition = object().Position();
}

void CharacterCtrl::OnDeactivated() {
    if (CharacterMove* m = characterMove.Get()) m->StopMove();
}

void CharacterCtrl::OnBegin() {
    GatherReferences();
    basePosition = object().Position();
    // Must follow the assignment above, since it replaces only the height.
    CheckHeight();
}

void CharacterCtrl::OnPhysicsStep() {
    if (const CharacterActionState* act = characterActionState.Get()) Dispatch(act->CurState());
}

void CharacterCtrl::Dispatch(State s) {
    switch (s) {
        case State::Walking:
            Walking();
            break;
        case State::Chasing:
            Chasing();
            break;
        case State::Attacking:
            Attacking();
            break;
        case State::NormalSkill:
        case State::Skill1:
        case State::Skill2:
        case State::Skill3:
            // Relies on the four skill states being consecutive: Skill2 is 5 and NormalSkill 3, so
            // the index is 2.
            Skill(static_cast<int>(s) - static_cast<int>(State::NormalSkill));
            break;
        case State::Hit:
            Hit();
            break;
        case State::Down:
            Down();
            break;
        case State::Died:
            Died();
            break;
        case State::Nothing:
        case State::Waiting:
            break;
    }
}

// With a step of 0.02, a timer at 0.05 goes to 0.03, 0.01 and -0.01 and gives true on the third
// call, then on each later call until it is set again.
bool CharacterCtrl::IsTimeOut(float& timer, float step) {
    if (timer > 0.0f) {
        timer -= step;
        return timer <= 0.0f;
    }
    return true;
}

bool CharacterCtrl::IsTimeOut(float& timer) const { return IsTimeOut(timer, StepSeconds()); }

float CharacterCtrl::AttackDistance(State state) const {
    const CharacterActionState* act = characterActionState.Get();
    if (!act) return 0.0f;
    if (const QUORSkillController* skills = skillController.Get()) {
        const auto classB = static_cast<std::int32_t>(act->CharacterClassBType());
        for (const auto& skill : skills->GetSkillInfo())
            if (skill && skill->ActionState == state && skill->ClassBType == classB)
                return skill->AttackDistance;
        // The current skill counts whatever its own state or class type is, so attackRange is
        // reached only without a skill controller or a current skill.
        if (const SkillInfo* current = skills->GetCurrentSkillInfo()) return current->AttackDistance;
    }
    return attackRange;
}

void CharacterCtrl::CheckHeight() {
    float height = 0.0f;
    if (GroundHeight(object(), object().Position() + glm::vec3(0.0f, kCheckHeightRise, 0.0f), height))
        basePosition.y = height;
}

float CharacterCtrl::GetFloorYPoisition(engine::Object* object) {
    // The same -1 also stands for a null object, a world without physics and a missing "Ground"
    // layer.
    if (!object) return -1.0f;
    float height = 0.0f;
    if (GroundHeight(*object, object->Position() + glm::vec3(0.0f, kCheckHeightRise, 0.0f), height))
        return height;
    return -1.0f;
}

float CharacterCtrl::StepSeconds() const { return world().clock().DeltaSeconds(); }
float CharacterCtrl::GameTime() const { return world().clock().GameTimeSeconds(); }

CharacterStatus* CharacterCtrl::Status() const { return status.Get(); }
CharaAnimation* CharacterCtrl::Animation() const { return charaAnimation.Get(); }
CharacterMove* CharacterCtrl::Mover() const { return characterMove.Get(); }
CharacterActionState* CharacterCtrl::ActionState() const { return characterActionState.Get(); }
QUORSkillController* CharacterCtrl::SkillController() const { return skillController.Get(); }
CharacterInformation* CharacterCtrl::Information() const { return chracterInfo.Get(); }
SenceSearchArea* CharacterCtrl::SensingArea() const { return senceSearchArea.Get(); }
HitArea* CharacterCtrl::BodyHitArea() const { return hitArea_.Get(); }

}  // namespace quor
