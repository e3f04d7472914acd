#pragma once

// The bridge between a character's animator and the game. pushActing sets the parameters that start
// a motion; the state hooks on the animator's states report the motion entered and left (OnMotionEnter,
// OnMotionExit), which keeps AnimStateValue up to date and is relayed to the action state machine;
// the clips' events (the hit moment, the combo window, the launch moment of a skill) are relayed
// to the action state machine too. Weapon and wing parts choose the override controller and the
// layer weights.
//
// The animator must be on the same object. Main thread only.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/chara_animation_types.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
class AnimatorOverrideController;
class AnimationSystem;
}  // namespace engine

namespace quor {

class CharacterActionState;
class CharacterEffectShowBase;
class CharacterMove;
class CharacterStatus;
class PartData;

class CharaAnimation : public engine::Cloneable<CharaAnimation>, public CharaAnimationTypes {
public:
    // The names of the state hooks, as the controllers name them on their states.
    static constexpr const char* kSkillStateHook = "SkillStateHook";
    static constexpr const char* kAttackStateHook = "AttackStateHook";
    static constexpr const char* kHitStateHook = "HitStateHook";
    static constexpr const char* kIdleStateHook = "IdleStateHook";
    static constexpr const char* kMoveStateHook = "MoveStateHook";
    static constexpr const char* kDownStateHook = "DownStateHook";
    // The named messages that carry a motion (AnimState) entered or left to every component of
    // the animator's object.
    static constexpr const char* kMotionEnterMessage = "OnMotionEnter";
    static constexpr const char* kMotionExitMessage = "OnMotionExit";

    using ArgList = std::vector<std::any>;
    using OverrideList = std::vector<std::shared_ptr<const engine::AnimatorOverrideController>>;

    CharaAnimation();
    CharaAnimation(const CharaAnimation& other);

    // Registers the six state hooks by name (done by OnCreate too; a controller set before that
    // needs them registered first).
    static void RegisterStateHooks(engine::AnimationSystem& system);

    // --- motions ---
    // Starts a motion by its start parameter: Down (and Died) the "Down" trigger when the controller
    // has a down motion, the first argument (a float) being the down delay; Hit the "Damage"
    // trigger; Attack1 "Attacking"; a skill motion its bool and, when the first argument is a
    // float above 0, its speed parameter; Idle clears the skill bools. The parameter is recorded
    // as CurrentPlayParameterHash and consumed when its motion is entered.
    void pushActing(AnimState motion, const ArgList& args = {});
    void PushAttackButton();
    bool IsOnIdle() const { return animState == AnimState::Idle; }
    bool IsContinueAttack() const;
    // The state playing on the first layer carries the tag.
    bool IsPlayAnimation(std::string_view tag) const;
    static bool IsSkillAnim(AnimState s) { return CharaAnimationTypes::IsSkillAnim(s); }
    // The tag is the normal effect tag of one of ani_00 .. ani_10.
    static bool IsETCAnimation(std::string_view tag);
    // The length of the first clip of that name among the controller's clips; 1 when none.
    float GetLength(std::string_view clipName) const;
    static bool HasParameter(std::string_view name, const engine::Animator& animator);
    // Every layer weight 0 except `layer`, which gets `weight`.
    void SetLayerWeight(int layer, float weight);
    void SwapController(int index);
    void EquipmentAttachPart(const PartData& part);
    bool DownOver() const;
    void DownOver(bool value);
    void StopMove();

    // --- from the state hooks ---
    void OnMotionEnter(AnimState motion);
    // Leaving a skill motion clears the skill bools. Leaving any motion while "DownOver" is false
    // reports Idle (OnMotionEnter(Idle)) at the end of the frame's animation stage, unless a
    // motion was entered meanwhile: the animator leaves the old state before it enters the new one,
    // so the new motion's own report stands and the action state never sees a passing Idle.
    void OnMotionExit(AnimState motion);

    // --- reads ---
    AnimState AnimStateValue() const { return animState; }
    virtual std::int32_t CurrentPlayParameterHash() const { return currentPlayParameterHash; }
    engine::Animator* animator() const;
    bool ReserveAttack() const { return reserveAttack; }
    bool IsEndAttackHit() const { return isEndAttackHit; }
    float DownDelay() const { return downDelay; }
    bool IsExistDownMotion() const { return isExistDownMotion; }
    bool IsExistAttacking() const { return isExistAttacking; }
    bool IsExistNormalSkill() const { return isExistNormalSkill; }
    bool IsExistSkill1() const { return isExistSkill1; }
    bool IsExistSkill2() const { return isExistSkill2; }
    bool IsExistSkill3() const { return isExistSkill3; }

    // id -> tag text of the motion tags (no "Skill3").
    static const std::map<std::int32_t, std::string>& hashToTagConvertDic();
    // The float parameter holding a motion's playback speed.
    static const std::map<AnimState, std::string>& AniStateToSpeedParameterDic();

    // Given by the character set-up: index 0 and 1 serve the class B types and the weapon kinds.
    OverrideList overrideControllers;

    void OnCreate() override;
    void OnActivated() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    void FindSiblings();
    bool Has(std::int32_t id) const;
    void SetBoolIf(std::int32_t id, bool value);
    void ClearSkillBools();
    void StartDown(const ArgList& args);

    // animation events
    void StartAttackHit();
    void EndAttackHit();
    void StartAnimSwitch();
    void StartSkill(const engine::MessageArg& arg);

    engine::Ref<engine::Animator> animator_;
    engine::Ref<CharacterStatus> status;
    engine::Ref<CharacterMove> characterMove;
    engine::Ref<CharacterActionState> actionState_;
    engine::Ref<CharacterEffectShowBase> effectShow_;
    bool reserveAttack = false;
    bool isEndAttackHit = false;
    std::int32_t currentPlayParameterHash = -1;
    std::int32_t hashAttack2, hashAttack3, hashDown, hashAttacking, hashSkill1, hashSkill2, hashSkill3,
        hashNormalSkill, hashSkill1Speed, hashSkill2Speed, hashSkill3Speed, hashNormalSkillSpeed, hashWing;
    float downDelay = 0.0f;
    std::int32_t hashContinueAttack, hashDamage, hashDownTrigger, hashDownOver, hashSpeed;
    // What the physics step found of "Speed" on the animator (by handle) and its generation.
    struct SpeedSeen {
        std::uint64_t animator = 0;
        std::uint64_t generation = ~std::uint64_t{0};  // none seen yet
        bool has = false;
        int slot = -1;
    } speedSeen_;
    bool isExistDownMotion = false;
    bool isExistAttacking = false;
    bool isExistNormalSkill = false;
    bool isExistSkill1 = false;
    bool isExistSkill2 = false;
    bool isExistSkill3 = false;
    AnimState animState = AnimState::Idle;
    // A motion was left and no motion entered since (see OnMotionExit).
    bool pendingIdle_ = false;
};

}  // namespace quor
