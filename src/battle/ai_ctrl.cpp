/*
 * Drives a character without a player's hand by answering the action state machine: each handler
 * looks at target, timers and motion, then pushes the next state. OnBegin gathers the playable
 * attacks and loads the AI rules. Walking patrols until a target appears, ChaseStart picks the
 * attack, Chasing closes in and pushes it, and Attacking waits for the motion to end before going
 * back to Chasing or Walking. The choice travels from ChaseStart to Chasing in selectAIData_ and
 * pushState_, so ChaseStart has to run first. Handlers that dereference the action state rely on
 * Guarded having found one.
 */
#include "battle/ai_ctrl.h"

#include <glm/geometric.hpp>

#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/object_pool.h"
#include "data/sqlite_test.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "engine/world.h"

namespace quor {

namespace {

// Null while there is no AppMgr, so callers test the result and then run with no lock mode and the
// game table's rules.
const Config* CurrentConfig() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

// The ground ray starts this far above the character, so ground somewhat higher than its position
// is still found.
constexpr float kBaseRayRise = 20.0f;

}  // namespace

// One function-local instance, made at the first call and shared by all controllers.
AICtrl::BattleLink& AICtrl::Link() {
    static BattleLink link;
    return link;
}

AICtrl::AICtrl() { ctrlStyle = CtrlStyle::AI; }

// The index is checked against the present rule list, so -1 (random attack) or an index past a
// shortened list gives null.
const AIData* AICtrl::SelectedRule() const {
    const auto& rules = AI_.Rules();
    if (selectAIData_ < 0 || static_cast<std::size_t>(selectAIData_) >= rules.size()) return nullptr;
    return &rules[static_cast<std::size_t>(selectAIData_)];
}

// --- set-up ---

void AICtrl::OnActivated() {
    CharacterCtrl::OnActivated();
    ctrlStyle = CtrlStyle::AI;
    waitTime = 0.0f;
    patrolState = Patrol::Wait;
    walkTimer = 0.0f;
    // The creation delay restarts at each activation. A character once made for a spawn slot takes
    // that slot's delay again from battlesp_.
    createTime_ = GameTime();
    createWaiting_ = true;
    if (battlesp_) createDelayWaitTime_ = *battlesp_;
}

void AICtrl::OnDeactivated() { CharacterCtrl::OnDeactivated(); }

void AICtrl::OnBegin() {
    CharacterCtrl::OnBegin();
    ctrlStyle = CtrlStyle::AI;
    engine::Object& o = object();
    const glm::vec3 p = o.Position();
    // The height stays 0 unless the ray below hits the Ground layer; only the height is taken from
    // the hit.
    basePosition = glm::vec3(p.x, 0.0f, p.z);
    if (auto* physics = world().GetSystem<engine::physics::PhysicsWorld>()) {
        const int ground = physics->layers().FromName("Ground");
        engine::physics::RaycastHit hit;
        if (ground >= 0 && physics->Raycast(p + glm::vec3(0.0f, kBaseRayRise, 0.0f),
                                            o.Rotation() * glm::vec3(0.0f, -1.0f, 0.0f), &hit,
                                            kGroundRayLength, engine::physics::Layers::MaskOf(ground)))
            basePosition.y = hit.point.y;
    }
    waitTime = 0.0f;
    patrolState = Patrol::Wait;
    walkTimer = 0.0f;
    // The order matters: FindAttackState falls back on the first entry, which is Attacking when
    // the model has that motion.
    attackStateList_.clear();
    if (const CharaAnimation* a = charaAnimation.Get()) {
        if (a->IsExistAttacking()) attackStateList_.push_back(State::Attacking);
        if (a->IsExistNormalSkill()) attackStateList_.push_back(State::NormalSkill);
        if (a->IsExistSkill1()) attackStateList_.push_back(State::Skill1);
        if (a->IsExistSkill2()) attackStateList_.push_back(State::Skill2);
        if (a->IsExistSkill3()) attackStateList_.push_back(State::Skill3);
    }
    // The owner comes before the loading, since both loaders return at once while the character
    // name it supplies is empty.
    AI_.ParentObject(&o);
    const Config* config = CurrentConfig();
    if (config && config->UseSqlite)
        AI_.PushData2();
    else
        AI_.PushData_GameTable();
}

void AICtrl::InitAICtrl(const StageManager::SpawnSlot* slot) {
    if (CharacterMove* m = characterMove.Get(); m && slot) m->SetDestination(slot->position);
    if (CharacterActionState* act = characterActionState.Get()) act->pushAction(State::Walking);
    createTime_ = GameTime();
    createWaiting_ = true;
    createDelayWaitTime_ = slot ? slot->kCreateDelay : 0.0f;
    if (slot) battlesp_ = slot->kCreateDelay;
}

// --- the step ---

void AICtrl::OnPhysicsStep() {
    if (!characterActionState) return;
    UsePotions();
    CharacterCtrl::OnPhysicsStep();
}

// The interval also paces SortAttackTarget, which runs before the control check and so serves
// monsters too.
void AICtrl::UsePotions() {
    if (!IsTimeOut(potionTime_)) return;
    CharacterActionState* act = characterActionState.Get();
    if (!act) return;
    act->SortAttackTarget();
    potionTime_ = kPotionInterval;
    const CharacterStatus* s = status.Get();
    if (!act->IS_MY_CONTROL() || !s) return;
    const std::int32_t hp = s->HPRate();
    const std::int32_t mp = s->MPRate();
    // Life goes first: HP 30 with MP 10 presses the life button, HP 80 with MP 10 the mana button,
    // HP 50 with MP 50 none.
    if (mp >= 50 && hp > 49) return;
    const int button = hp <= 49 ? kLifePotionButton : kManaPotionButton;
    if (Link().pressConsumable) Link().pressConsumable(button);
}

bool AICtrl::Guarded() {
    if (!enabled() || !characterActionState) return true;
    if (createWaiting_) {
        // Created at time 12 with a delay of 3, it stays guarded until 15; then the flag drops and
        // the delay is not tested again.
        if (GameTime() < createTime_ + createDelayWaitTime_) return true;
        createTime_ = 0.0f;
        createWaiting_ = false;
    }
    if (const Config* config = CurrentConfig()) {
        if (config->EnemyAILockMode && object().CompareTag("Enemy")) return true;
        if (config->PlayerLockMode && object().CompareTag("Player")) return true;
    }
    return false;
}

// Relies on the order of AnimState: values above Idle count as busy. Without an action state the
// skill part reads as not busy.
bool AICtrl::Busy() const {
    if (const CharaAnimation* a = charaAnimation.Get())
        if (static_cast<int>(a->AnimStateValue()) > static_cast<int>(CharaAnimation::AnimState::Idle))
            return true;
    const CharacterActionState* act = characterActionState.Get();
    const auto skill = act ? act->GetSkillState() : CharacterActionState::SkillState::NONE;
    return skill == CharacterActionState::SkillState::ING || skill == CharacterActionState::SkillState::LOCK;
}

// With walkRange 10, a circle point (0.5, -0.2) gives the base position plus (5, 0, -2); the
// height stays that of the base.
void AICtrl::NewPatrolDestination() {
    const glm::vec2 c = engine::DefaultRandom().InsideUnitCircle();
    if (CharacterMove* m = characterMove.Get())
        m->SetDestination(basePosition + glm::vec3(c.x * walkRange, 0.0f, c.y * walkRange));
}

void AICtrl::Walking() {
    if (Guarded() || Busy()) return;
    CharacterActionState* act = characterActionState.Get();
    if (aiMode_ == AIMode::Mission && Link().movePos && Link().movePos()) {
        // With no target and the wait over, a new move position is asked for first; movePos is
        // then read again because the update may have changed it.
        if (!act->MainAttackTarget() && IsTimeOut(waitTime) && Link().updateMovePos) Link().updateMovePos();
        if (const auto pos = Link().movePos(); pos && *pos != basePosition) basePosition = *pos;
    }
    if (patrolState == Patrol::Walking) {
        // A target starts a chase only in this phase; while patrolState is Wait the target is not
        // looked at.
        if (act->MainAttackTarget()) {
            act->pushAction(State::Chasing);
            return;
        }
        CharacterMove* m = characterMove.Get();
        if (m && m->IsArrived()) {
            // A waitBaseTime of 1 gives a rest between 1 and 1.5.
            waitTime = engine::DefaultRandom().Range(waitBaseTime, waitBaseTime * 1.5f);
            patrolState = Patrol::Wait;
        } else if (IsTimeOut(walkTimer)) {
            // Not arrived within walkTime: another point is drawn, so one it cannot reach does not
            // hold it up for good.
            walkTimer = walkTime;
            NewPatrolDestination();
        }
    } else if (IsTimeOut(waitTime)) {
        NewPatrolDestination();
        patrolState = Patrol::Walking;
    }
}

void AICtrl::ChaseStart() {
    CharacterActionState* act = characterActionState.Get();
    if (!act) return;
    QUORSkillController* skills = skillController.Get();
    if (!AI_.Rules().empty()) {
        const int rule = AI_.FindSkillState();
        if (rule >= 0) {
            // Only the choice is stored here. The use is counted in Chasing when the attack is
            // pushed, so a chase broken off before that costs none.
            selectAIData_ = rule;
            if (skills) skills->ChangeSkill(AI_.Rules()[static_cast<std::size_t>(rule)].Data().skillIndex_);
            return;
        }
    }
    // Clears the rule of an earlier chase; otherwise Chasing would take that rule's state instead
    // of pushState_.
    selectAIData_ = -1;
    pushState_ = FindAttackState();
    if (const std::int32_t index = act->GetSkillIndex(pushState_); index >= 0 && skills)
        skills->ChangeSkill(index);
}

AICtrl::State AICtrl::FindAttackState() {
    const CharacterActionState* act = characterActionState.Get();
    if (!act || attackStateList_.empty()) return State::Walking;
    const auto usable = [act](State s) { return act->IsEnoughMp(s) && !act->IsInCoolTime(s); };
    const int n = static_cast<int>(attackStateList_.size());
    // Draws can repeat, so a usable entry may be missed: with one usable among three, and not the
    // first, all five draws miss it in about 13% of cases and the result is Walking.
    for (int i = 0; i < 5; ++i) {
        const State s = attackStateList_[static_cast<std::size_t>(engine::DefaultRandom().Range(0, n))];
        if (usable(s)) return s;
    }
    return usable(attackStateList_.front()) ? attackStateList_.front() : State::Walking;
}

void AICtrl::Chasing() {
    if (Guarded() || Busy()) return;
    CharacterActionState* act = characterActionState.Get();
    engine::Object* target = act->MainAttackTarget();
    if (!target) {
        act->pushAction(State::Walking);
        return;
    }
    // attackTimer holds the pause drawn in Attacking; super armor skips it.
    if (!IsTimeOut(attackTimer) && act->SuperArmorTime() <= 0.0f) return;
    CharacterMove* m = characterMove.Get();
    if (glm::distance(object().Position(), target->Position()) > AttackDistance(pushState_)) {
        // Set again on each pass while out of reach, so the path follows a moving target.
        if (m) m->SetDestination(target->Position());
        return;
    }
    State next = pushState_;
    if (!AI_.Rules().empty() && selectAIData_ >= 0 &&
        static_cast<std::size_t>(selectAIData_) < AI_.Rules().size()) {
        AIData& rule = AI_.Rules()[static_cast<std::size_t>(selectAIData_)];
        next = rule.Data().actionState_;
        // Counted at the moment of the strike; UseOver reads this count when the next rule is
        // sought.
        rule.USE(rule.USE() + 1);
    }
    if (m) {
        m->StopMove();
        // It strikes facing its target (a target that came to it finds it looking elsewhere).
        m->SetDirection(target->Position() - object().Position());
    }
    act->pushAction(next);
}

void AICtrl::Attacking() {
    // Busy is not asked here, because this handler has to run while the attack motion plays.
    if (Guarded()) return;
    CharacterActionState* act = characterActionState.Get();
    CharaAnimation* a = charaAnimation.Get();
    if (a) a->PushAttackButton();
    // What follows belongs to the end of the attack, once the motion is back to idle.
    if (!a || !a->IsOnIdle()) return;
    engine::Object* target = act->MainAttackTarget();
    const float w = target ? waitAttackTime : waitBaseTime;
    // With the default values, a target gives a wait of 0.5 to 1, no target 1 to 2.
    waitTime = engine::DefaultRandom().Range(w, 2.0f * w);
    // The patrol goes on around the place of the fight instead of returning to the old base.
    basePosition = object().Position();
    act->SetAttackTarget(target, true);
    const float pause = engine::DefaultRandom().Range(0.0f, attackTime);
    const Config* config = CurrentConfig();
    if ((config && config->NoneAttackDelay) || act->SuperArmorTime() > 0.0f) {
        act->pushAction(State::Chasing);
    } else {
        // The pause is stored before Walking is pushed, so the next chase finds it running.
        attackTimer = pause;
        act->pushAction(State::Walking);
    }
}

void AICtrl::Skill(int index) {
    if (enabled()) CharacterCtrl::Skill(index);
}

void AICtrl::Hit() {
    if (enabled()) CharacterCtrl::Hit();
}

// Whoever struck becomes a target, even one that was not sensed.
void AICtrl::HitStart() {
    CharacterActionState* act = characterActionState.Get();
    if (!act) return;
    if (engine::Object* attacker = act->GET_ATTACK_TO_ME_OBJECT()) act->PushAttackTarget(attacker);
}

void AICtrl::EndOfHit(State /*state*/) {
    if (!enabled()) return;
    basePosition = object().Position();
    waitTime = 0.0f;
}

void AICtrl::Died() {
    if (!enabled()) return;
    CharacterCtrl::Died();
    CharacterActionState* act = characterActionState.Get();
    // Entered repeatedly until the death motion ends. Disabling then makes later calls return at
    // the top, so the pool return or playerDied happens once.
    if (!act || !act->IsEndAnimation()) return;
    SetEnabled(false);
    if (!act->IS_MY_CONTROL()) {
        ReturnToPool();
    } else if (Link().playerDied) {
        Link().playerDied();
    }
}

// A character without an ObjectPool component is destroyed in the world instead.
void AICtrl::ReturnToPool() {
    if (ObjectPool* pool = object().GetComponent<ObjectPool>())
        pool->Destroy();
    else
        world().Destroy(&object());
}

}  // namespace quor
