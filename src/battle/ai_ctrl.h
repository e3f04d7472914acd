#pragma once

// The controller of every monster and of the player's own character while the automatic play is
// on: it patrols around its base position (or, in mission mode, around the battle's move
// position), chases the nearest target it senses or that hit it, chooses the next attack from the
// character's AI rules (AIInfo) or at random among the attacks its model can play, waits a random
// time between attacks, drinks potions for the auto-played player, and returns a dead monster to
// its pool. Targets are handles: a target that died, was deactivated or went back to its pool
// reads as no target, and the chase ends in Walking.
//
// The battle flow and the HUD are reached through Link(): the battle-area manager's move position
// and the auto-played player's game over, the HUD's consumable buttons. Unset members do nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/ai_info.h"
#include "battle/character_ctrl.h"
#include "battle/stage_manager.h"

namespace quor {

class AICtrl : public CharacterCtrl {
public:
    enum class AIMode : int { Patrol = 0, Mission = 1 };
    enum class Patrol : int { Walking = 0, Wait = 1 };

    // The battle flow and the HUD as this controller needs them (process-wide).
    struct BattleLink {
        // The current battle-area manager's move position; nullopt when there is no manager.
        std::function<std::optional<glm::vec3>()> movePos;
        // Its UpdateMovePos.
        std::function<void()> updateMovePos;
        // The auto-played player's death motion has ended: the manager's game over (isGameOver_,
        // gameoverTime_ 0.1) when its battle is BATTLE_STATE_START.
        std::function<void()> playerDied;
        // The HUD's consumable button `index` of "GameMainPanel" (0 life potion, 1 mana potion):
        // pressed (OnClickItem) when it exists and can be used (IsOnItem); true when pressed.
        std::function<bool(int index)> pressConsumable;
    };
    static BattleLink& Link();

    static constexpr float kPotionInterval = 0.5f;
    static constexpr std::int32_t kLifePotionButton = 0;
    static constexpr std::int32_t kManaPotionButton = 1;

    AICtrl();

    // --- engine ---
    void OnActivated() override;
    void OnDeactivated() override;
    void OnBegin() override;
    void OnPhysicsStep() override;

    // --- hooks of the action state machine ---
    void ChaseStart() override;
    void HitStart() override;
    void EndOfHit(State state) override;

    // --- state handlers ---
    void Walking() override;
    void Chasing() override;
    void Attacking() override;
    void Skill(int index) override;
    void Hit() override;
    void Died() override;

    // A monster made for a spawn slot: walks to the slot's position, waits the slot's creation
    // delay (none without a slot).
    void InitAICtrl(const StageManager::SpawnSlot* slot);
    // A random entry of the attack states the model can play that has the MP and is not cooling
    // down (five draws, then the first entry); Walking when there is none.
    State FindAttackState();
    AIMode AIMODE() const { return aiMode_; }
    void AIMODE(AIMode mode) { aiMode_ = mode; }
    void AISetDirection() {}

    // --- reads ---
    Patrol PatrolState() const { return patrolState; }
    AIInfo& Info() { return AI_; }
    const std::vector<State>& AttackStateList() const { return attackStateList_; }
    // The rule chosen for the current chase; none when the chase took a random attack.
    const AIData* SelectedRule() const;
    State PushState() const { return pushState_; }
    bool IsCreateWaiting() const { return createWaiting_; }

    // --- values (waitBaseTime and waitAttackTime from the character template) ---
    float waitBaseTime = 1.0f;
    float waitAttackTime = 0.5f;
    float waitTime = 0.0f;
    float walkRange = 10.0f;
    float walkTime = 1.0f;
    float walkTimer = 0.0f;
    float createTime_ = 0.0f;
    float createDelayWaitTime_ = 0.0f;

private:
    // Disabled, no action state, the creation delay or a lock mode: the handler does nothing.
    bool Guarded();
    // A motion other than Move and Idle, or a busy skill.
    bool Busy() const;
    void NewPatrolDestination();
    void UsePotions();
    void ReturnToPool();

    AIMode aiMode_ = AIMode::Patrol;
    Patrol patrolState = Patrol::Wait;
    int selectAIData_ = -1;
    AIInfo AI_;
    State pushState_ = State::NormalSkill;
    // Set with createTime_: the creation delay runs (also when it started at game time 0).
    bool createWaiting_ = false;
    std::optional<float> battlesp_;  // the spawn slot's creation delay, once made for one
    std::vector<State> attackStateList_;
};

}  // namespace quor
