#pragma once

// One skill of one character: the values of its skill row, the owner, and the state of the cast
// in progress. The abstract base of every skill kind; the skill factory creates one per skill row
// of the character's class (the kind by ChooseSkillKind), fills the fields and hands the list to
// the character's skill controller, which calls the operations in the order of a cast:
//   InitState -> targets handed over -> InitAfterState -> OnStartSkill (launch moment)
//   -> StepSkill every physics step (also while another skill is current) -> Endstate.
// Cool time runs in game time from the launch moment, in physics steps only; the camera-shake
// delay counts from the start of the cast.
//
// Main thread only.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/attack_area.h"
#include "battle/chara_animation_types.h"
#include "battle/character_action_state_types.h"
#include "battle/g_missile_base_types.h"
#include "battle/skill_info_types.h"
#include "battle/target_list.h"
#include "data/class_type.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class Asset;
class CharaAnimation;
class CharacterActionState;
class CharacterInformation;
class CharacterMove;
class Config;
class SwitchEquipment;

class SkillInfo : public SkillInfoTypes {
public:
    using ObjectList = std::vector<engine::Ref<engine::Object>>;
    using ActionStateType = CharacterActionStateTypes::State;
    using AnimState = CharaAnimationTypes::AnimState;

    // One object a skill launches, or spawns where a hit lands (launch type OBJECT).
    struct SkillPassiveObject {
        std::int32_t passiveObjectIndex = 0;          // pool key (category PassiveObject)
        std::shared_ptr<const Asset> passiveObject1;  // the template
        GMissileBaseTypes::GMissileBaseLaunchType m_launchType =
            GMissileBaseTypes::GMissileBaseLaunchType::NORMAL;
        std::int32_t gameObjectIndex = 0;  // sub-object index passed to the projectile
    };

    // What the start of a cast reads and spends of the owner's status (its CharacterStatus).
    struct CasterNumbers {
        std::int32_t Mp = 0;
        std::int32_t Power = 0;
        std::int32_t nAttackRating = 0;
    };

    SkillInfo();
    virtual ~SkillInfo();
    SkillInfo(const SkillInfo&) = delete;
    SkillInfo& operator=(const SkillInfo&) = delete;

    // --- the kinds' operations, in slot order ---
    // Launches the skill's effect (shots, objects, rays).
    virtual void ExcuteSkill() = 0;
    // After the targets of the cast have been handed over. Empty here.
    virtual void InitAfterState() {}
    // When the action state machine changes state while this skill is current. Empty here.
    virtual void Endstate(ActionStateType oldState, ActionStateType newState);
    // The start of a cast: StartCast at the current game time with the owner's CharacterStatus
    // (its MP written back), then the skill motion on the owner's CharaAnimation.
    virtual void InitState();
    // When the animator enters a skill motion. Empty here.
    virtual void OnMotionEnter(AnimState animState);
    // Once per physics step: StepCoolTime at the world's game time and step. A kind whose step
    // does work of its own beyond this one (pending launches, markers) calls KeepStepping in its
    // constructor: the controller passes by the other skills while they are idle (StepIsIdle).
    virtual SkillState StepSkill();
    // The launch moment: cooling starts (CoolTime = MaxCoolTime) and the camera shake is armed when
    // CameraShakeTime > 0. The kinds call this and then ExcuteSkill. The index is not used here.
    virtual void OnStartSkill(int index);

    // --- the record's own bookkeeping ---
    // Steps 1 to 4 of a cast's start: StartSkillTime = now, shake disarmed; the hit record filled
    // from the skill (attack kind, hit position, attacker, skill index and start time, hit limit,
    // multi-hit count and term, bonus rate, hit-effect template and id, knock-back, hit-stop,
    // sounds; tracer cleared); with a status (`caster`, none without one): AttackRating taken from
    // it when 0 or less, MP less UseMana unless NeverUseMP, a negative MP raised to 0, and the
    // power of the cast (TestAttackValue when 1 or more, else the status's Power) into AttackPower
    // and the hit record; then the record's attack rating = AttackRating. Finally the scratch list
    // receives AnimateSpeed. Returns the motion to start: NormalSkill..Skill3 for those action
    // states, none for any other. `config` may be null (no test switches).
    std::optional<AnimState> StartCast(float now, CasterNumbers* caster, const Config* config);
    // One step of `delta` seconds at game time `now`: sends "CameraShake" (CameraShakeTime) to the
    // owner once CameraShakeDelay has passed since the start of the cast (the shake then disarms);
    // NONE when not cooling; else CoolTime falls by delta: COOLTIME while above 0, and at 0 or
    // below it is set to 0, cooling ends and the result is NONE.
    SkillState StepCoolTime(float now, float delta);

    // --- owner and targets ---
    // Also keeps the owner's information, animation bridge, action state machine and mover.
    void ParentObject(engine::Object* owner);
    engine::Object* ParentObject() const { return parentObject_.Get(); }
    // The action state machine's own lists, shared (not copied): a skill that removes an entry
    // removes it from the state machine's list. A record starts with empty lists of its own.
    void InTargetObjects(std::shared_ptr<TargetList> list);
    TargetList& InTargetObjects() const { return *inTargetObjects_; }
    void OurTeamObjects(std::shared_ptr<TargetList> list);
    TargetList& OurTeamObjects() const { return *ourTeamObjects_; }

    // --- value list (Etc1..Etc8) ---
    // Empties the record's own list and appends the given values; the caller's list is not kept.
    void ValueList(const std::vector<std::int32_t>& values);
    const std::vector<std::int32_t>& ValueList() const { return valueList_; }
    // Value `index` (0 = Etc1); none past the end.
    std::optional<std::int32_t> TryValue(std::size_t index) const;
    // Value `index`, or `fallback` past the end, with a level-2 log line naming the skill.
    std::int32_t Value(std::size_t index, std::int32_t fallback = 0) const;

    // --- reads ---
    // The skill's own hit record (the same object at every call).
    AttackArea::AttackInfo& GetAttackInfo() { return attackinfo_; }
    const AttackArea::AttackInfo& GetAttackInfo() const { return attackinfo_; }
    int GetPassiveObjectCount() const { return static_cast<int>(passiveObjectArray.size()); }
    bool IsCoolTime() const { return isCoolTime_; }
    bool IsOnCameraShake() const { return isOnCameraShake_; }
    // Whether StepSkill would change nothing and report NONE now: neither a camera shake armed nor
    // a cool time counting down, and a kind without a step of its own. Only the launch moment
    // (OnStartSkill) ends that, for any skill.
    bool StepIsIdle() const { return !isOnCameraShake_ && !isCoolTime_ && !keepsStepping_; }
    // A number that moves on whenever any skill is made, destroyed, given an owner or reaches its
    // launch moment: a skill found idle stays idle while it stands. Main thread only.
    static std::uint64_t StepWakes() { return stepWakes_; }
    const std::vector<std::any>& ParameterArrayList() const { return parameterArrayList; }

    // --- curves ---
    // e when t >= T; s when t < 1; else s + (e - s) * t / T.
    static glm::vec3 getUniformVelocity(const glm::vec3& startPos, const glm::vec3& endPos, int currentTime,
                                        int maxTime);
    static float getUniformVelocity(float startPos, float endPos, int currentTime, int maxTime);
    // e when t >= T; s when t <= 0; otherwise with a = |e - s|, v = 2a / T and
    // d(u) = u v - (v / T) u^2 / 2: erasing moves d(t) from s towards e (fast start, stopping at
    // T); not erasing lies d(T - t) short of e (slow start, accelerating into e). The vector form
    // applies this to each axis.
    static float getAccel(float startPos, float endPos, float currentTime, float maxTime, bool erasing);
    static glm::vec3 getAccel(const glm::vec3& startPos, const glm::vec3& endPos, float currentTime,
                              float maxTime, bool erasing);
    // The cubic Bezier point (1-t)^3 p0 + 3(1-t)^2 t p1 + 3(1-t) t^2 p2 + t^3 p3.
    static glm::vec3 GetPointOnBezierCurve(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                           const glm::vec3& p3, float t);

    // --- the row's values, in declared order (units: seconds of game time unless said) ---
    std::string name;
    std::int32_t SkillIndex = -1;
    std::string SkillIcon;
    engine::Ref<engine::Object> InTargetObject;  // main target of the current cast
    glm::vec3 InTargetPos{0.0f};                 // not read or written by any operation
    engine::Ref<CharacterInformation> chracterInfo;
    engine::Ref<CharacterActionState> characterActionState_;
    engine::Ref<CharacterMove> characterMove_;
    float AttackDistance = 2.0f;
    ActionStateType ActionState = ActionStateType::Walking;
    engine::Ref<CharaAnimation> animation_;
    engine::Ref<SwitchEquipment> equipment_;
    eCLASS_TYPE ClassType = eCLASS_TYPE::CLASS_NONE;
    std::string AnimationFileName;
    std::int32_t ClassBType = 0;
    SkillType skillType = SkillType::ACTIVE;
    float LaunchSpeed = 0.0f;
    float LaunchAngle = 0.0f;  // degrees
    eLaunchPoint LaunchPoint = eLaunchPoint::NONE;
    eLaunchMode LaunchMode = eLaunchMode::NONE;
    std::int32_t LaunchNum = 1;
    std::int32_t LaunchPennetration = 1;
    eLaunchTermType LaunchTermType = eLaunchTermType::NONE;
    float LaunchTerm = 0.0f;  // hundredths of a second
    float LaunchOffset = 0.0f;
    float LaunchDuration = 0.0f;
    float AttackRayDistance = 0.0f;
    float AnimateSpeed = 0.0f;  // 0 or less leaves the animator's speed
    std::string AttackKindValue = "Normal";
    eHitPosition HitPosition = eHitPosition::CENTER;
    float DestroyTime = -1.0f;
    std::string LaunchLockPos = "none";
    GMissileBaseTypes::eAttackType AttackType = GMissileBaseTypes::eAttackType::SPLASH;
    std::int32_t timerId = 0;  // multi-hit timer of the running cast; -1 after removal
    std::int32_t MultiHitNum = 1;
    float MultiHitTerm = 0.0f;
    std::int32_t BonusHitRate = 0;  // percent
    std::int32_t UseMana = 0;
    std::int32_t UseEP = 0;  // not read
    float StartSkillTime = 0.0f;
    std::int32_t AttackDash = 0;    // hundredths of a unit
    std::int32_t AttackRating = 0;  // taken from the owner's status at the first cast
    float CoolTime = 1.0f;          // remaining
    float MaxCoolTime = 1.0f;
    float CameraShakeTime = 0.0f;  // 0: none
    float CameraShakeDelay = 0.0f;
    std::int32_t MaxNumHitSkill = 0;  // 0: no limit
    std::int32_t KnockBack = 0;       // hundredths of a unit
    float HitDelay = 0.0f;
    std::string SFX1;  // launch sound
    std::string SFX2;  // impact sound
    float Scope = 0.0f;
    std::shared_ptr<const Asset> HitEffectObject;
    std::int32_t HitIndex = 0;
    std::int32_t AttackPower = 0;                            // of the current cast
    std::vector<SkillPassiveObject> passiveObjectArray;      // objects the skill launches
    std::vector<SkillPassiveObject> sendPassiveObjectArray;  // objects spawned where a hit lands

protected:
    // For a kind whose StepSkill has work of its own: its skill is stepped every physics step.
    void KeepStepping() { keepsStepping_ = true; }

    engine::Ref<engine::Object> parentObject_;
    std::shared_ptr<TargetList> inTargetObjects_;
    std::shared_ptr<TargetList> ourTeamObjects_;
    std::vector<std::any> parameterArrayList;  // scratch list passed to the motion start
    bool isOnCameraShake_ = false;
    AttackArea::AttackInfo attackinfo_;
    std::vector<std::int32_t> valueList_;
    bool isCoolTime_ = false;
    bool keepsStepping_ = false;

private:
    static inline std::uint64_t stepWakes_ = 1;
};

}  // namespace quor
