#pragma once

// The action state machine of a character (player, monster, summoned ally). Controllers only
// request actions (pushAction); the machine refuses or accepts each request, starts the matching
// motion on the animation bridge or the matching skill on the skill controller, and confirms the
// new state only once the animation shows it (through Waiting, at most 1 s). It keeps the lists of
// attack targets and allies fed by the sensing sphere (SenceSearchArea), the clicked target, and is
// the character's hit receiver (Damage, MultiDamage, the melee hit of the normal attack) with the
// flinch: knock-back, hit-stop and super armour.
//
// Every reference to another character, target or timer is a handle: a target destroyed or
// returned to its pool reads as gone. Lists of targets sort by distance, then by a stable key, so
// a battle repeats exactly. Runs in the character's physics step, on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/attack_area.h"
#include "battle/chara_animation_types.h"
#include "battle/character_action_state_types.h"
#include "battle/skill_info_types.h"
#include "battle/target_list.h"
#include "data/class_type.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
class World;
namespace physics {
class Collider;
class RayBatch;
}  // namespace physics
}  // namespace engine

namespace quor {

class Asset;
class CharaAnimation;
class CharacterCtrl;
class CharacterEffectShowBase;
class CharacterInformation;
class CharacterMove;
class CharacterStatus;
class MainCameraShake;
class QUORSkillController;
class SenceSearchArea;
class SkillInfo;

class CharacterActionState : public engine::Cloneable<CharacterActionState>,
                             public CharacterActionStateTypes {
public:
    using AnimState = CharaAnimationTypes::AnimState;
    using SkillState = SkillInfoTypes::SkillState;
    // How spawned monsters came into the battle (written by the stage manager).
    enum class eSpawnObjectType : int { Normal = 0 };
    // Fills an empty skill list for a class (the skill factory); set by the character assembly.
    using SkillFactory = std::function<void(QUORSkillController& controller, eCLASS_TYPE classType,
                                            engine::Object* character)>;

    // Seconds a requested state waits for its motion before the showing motion decides.
    static constexpr float kConfirmTimeout = 1.0f;

    CharacterActionState();
    CharacterActionState(const CharacterActionState& other);
    ~CharacterActionState() override;

    static void SetSkillFactory(SkillFactory factory);

    // The app manager's pause of a character (its pauseCharacter hook): both controllers switched
    // off, every action stopped (AllStop), the object deactivated. Nothing for none.
    static void PauseCharacter(engine::Object* character);
    // PauseCharacter on the object of every CharacterActionState of the world.
    static void PauseAllCharacters(engine::World& world);

    // --- the tables ---
    static const std::map<State, AnimState>& StateToAnimStateDic();
    static const std::map<AnimState, State>& AnimStateToStateDic();

    // --- requests and state changes ---
    void pushAction(State e);
    void ChangeState(State next);
    // Unless dead: Walking at once, then the mover stops.
    void AllStop();
    void EndState(State oldState, State newState);
    bool IsEndAnimation() const;
    static bool IsOutBreakState(State s) { return s == State::Hit || s == State::Down || s == State::Died; }
    bool IsInDamage() const { return IsOutBreakState(curState); }

    // --- skill queries (through the skill controller's GetSkill) ---
    bool IsInCoolTime(State state) const;
    bool IsEnoughMp(State state) const;
    std::int32_t GetSkillIndex(State state) const;

    // --- targets ---
    // False for none or an inactive object; true without a CharacterStatus, else HP > 0.
    static bool IsLive(const engine::Object* object);
    // Forgets a stored target that is no longer live, then returns it.
    engine::Object* ClickedTarget();
    void ClickedTarget(engine::Object* target);
    engine::Object* MainAttackTarget();
    void SortAttackTarget();
    void SetAttackTarget();
    void SetAttackTarget(engine::Object* target, bool remove);
    void PushAttackTarget(engine::Object* target);
    void RemoveAttackTarget(engine::Object* target);
    // A target that is no character (a sensed part of one: most of a crowd's pushes) or a dead one
    // is refused here, in the caller.
    void PushMyTeam(engine::Object* target) {
        const CharacterActionState* s = target ? target->GetComponent<CharacterActionState>() : nullptr;
        if (!s || s->curState == State::Died) return;
        AddMyTeam(target);
    }
    void RemoveMyTeam(engine::Object* target);
    void SetScope(float radius);
    const TargetList& AttackTargets() const { return *attackTargets; }
    const TargetList& MyTeams() const { return *myTeams; }

    // --- events ---
    void OnAnimStateEnter(AnimState motion);
    void OnStartSkill(int index);
    void CameraShake(float seconds);
    // The hit moment of the normal attack: the melee swing.
    void OnStartAttackHit();

    // --- hits ---
    // One hit on this character.
    void Damage(AttackArea::AttackInfo& attackInfo);
    // A series of multiHitNum hits, one every multiHitTerm seconds; a new series replaces a running
    // one. The series ends when this character is destroyed or reused from its pool.
    void MultiDamage(AttackArea::AttackInfo& attackInfo);
    // The normal attack's record.
    AttackArea::AttackInfo GetActionAttackInfo() const;
    // A copy of one of dropItemTemplate at the character's position; nothing when empty.
    void dropItem();

    // --- properties ---
    std::int32_t CHARACTERINDEX() const { return characterIndex_; }
    void CHARACTERINDEX(std::int32_t v) { characterIndex_ = v; }
    std::int32_t MONSTERID() const { return monsterId_; }
    void MONSTERID(std::int32_t v) { monsterId_ = v; }
    const std::string& CHARACTERNAME() const { return characterName_; }
    void CHARACTERNAME(std::string v) { characterName_ = std::move(v); }
    eSpawnObjectType eSpawnType() const { return spawnType_; }
    void eSpawnType(eSpawnObjectType v) { spawnType_ = v; }
    bool IS_MY_CONTROL() const { return isMyControl_; }
    void IS_MY_CONTROL(bool v) { isMyControl_ = v; }
    CharacterStatus* Status() const;
    float WalkSpeed() const { return walkSpeed_; }
    void WalkSpeed(float v) { walkSpeed_ = v; }
    engine::Object* GET_ATTACK_TO_ME_OBJECT() const { return attackToMeObject_.Get(); }
    void GET_ATTACK_TO_ME_OBJECT(engine::Object* o) { attackToMeObject_ = o; }
    ClassBType CharacterClassBType() const { return classBType_; }
    // Stores the type and swaps the bridge to the override controller of that index.
    void CharacterClassBType(ClassBType type);
    eCLASS_TYPE ClassType() const { return classType_; }
    // Stores the class; an empty skill list is filled for it by the skill factory.
    void ClassType(eCLASS_TYPE type);

    // --- reads ---
    State CurState() const { return curState; }
    State NextState() const { return nextState; }
    SkillState GetSkillState() const { return skillState_; }
    float StateTime() const { return stateTime_; }
    float StateTryStartTime() const { return stateTryStartTime_; }
    float SuperArmorTime() const { return superArmorTime; }
    std::int32_t HitCount() const { return hitCount; }
    float DelayTime() const { return delayTime_; }
    std::int32_t TimerId() const { return timerId; }
    const glm::vec3& HitDirection() const { return hitDirection; }
    const std::vector<engine::Ref<engine::Object>>& HitObjects() const { return hitObject_; }

    // --- engine ---
    void OnActivated() override;
    // The normal attack's hit index from the hit-effect rows (-1 for an attack kind without one).
    std::int32_t AttackDefaultHitIndex() const { return attackDefaultHitIndex_; }
    void OnBegin() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

    // --- set-up values (from the character template) ---
    std::vector<std::shared_ptr<const Asset>> dropItemTemplate;
    bool isNotDamageMode = false;
    bool isSuperArmorMode = false;
    float superArmorTime = 0.0f;
    std::int32_t hitCount = 0;
    std::int32_t superArmorOnHitCount = 5;
    float superArmorRate = 10.0f;
    float superArmorMaxTime = 8.0f;

private:
    // PushMyTeam of a live character: listed once.
    void AddMyTeam(engine::Object* target);
    void FindSiblings();
    void TryNewState();
    void InitSetstate(State s);
    void Waiting();
    void Skill(State state);
    void SkillStart(State state);
    void AttackStart();
    void WalkStart();
    void ChaseStart();
    void StateStartCommon();
    void HitStart();
    void Hit();
    void DownStart();
    void Down();
    void DieStart();
    void Died();
    void Walking();
    float GetScope(State state) const;
    SkillInfo* FindSkill(State state) const;
    float Now() const;
    std::int64_t NowMicros() const;
    float StepSeconds() const;
    void TurnTowards(const glm::vec3& direction);
    void pushHit();
    // The pooled hit effect of a record, placed on this character, with its impact sound.
    void ShowHitEffect(const AttackArea::AttackInfo& info);
    void RemoveSeries();
    // One ray of the melee swing (through the swing's batch when given): the roots
    // of the bodies it crosses join hitObject_.
    void PushListRayAttack(const glm::vec3& origin, const glm::vec3& dir, float distance,
                           engine::physics::RayBatch* batch = nullptr);
    static constexpr float kSwingReach = 5.0f;
    static constexpr float kSwingRoom = 0.05f;  // the swing's box around its rays
    bool IsPlayerCharacter() const { return isMyControl_; }

    // What each physics step reads, kept beside the set-up values above that it reads too.
    State curState = State::Walking;
    State nextState = State::Walking;
    eCLASS_TYPE classType_ = eCLASS_TYPE::CLASS_NONE;
    SkillState skillState_ = SkillState::NONE;
    float delayTime_ = 0.0f;
    engine::Ref<CharaAnimation> charaAnimation;
    engine::Ref<CharacterStatus> status;
    engine::Ref<QUORSkillController> skillController;
    // The switch stamp at which the step last found the animator on (or none).
    std::uint64_t animatorOnAt_ = 0;
    engine::Ref<engine::Object> clickedTarget_;
    std::shared_ptr<TargetList> attackTargets;
    std::shared_ptr<TargetList> myTeams;
    std::vector<engine::Ref<engine::Object>> hitObject_;
    engine::Ref<engine::Object> attackToMeObject_;
    float stateTime_ = 0.0f;
    float stateTryStartTime_ = 0.0f;
    std::int32_t characterIndex_ = -1;
    std::int32_t monsterId_ = -1;
    std::string characterName_;
    eSpawnObjectType spawnType_ = eSpawnObjectType::Normal;
    bool isMyControl_ = false;
    engine::Ref<CharacterInformation> chracterInfo;
    engine::Ref<CharacterEffectShowBase> effectShow_;
    engine::Ref<CharacterMove> characterMove;
    engine::Ref<MainCameraShake> cameraShake;
    engine::Ref<SenceSearchArea> senceArea_;
    std::shared_ptr<const Asset> attackEffectObject_;
    std::int32_t attackDefaultHitIndex_ = 0;
    engine::Ref<engine::physics::Collider> bodyCollier_;
    glm::vec3 hitDirection{0.0f};
    ClassBType classBType_ = ClassBType::AType;
    std::int32_t timerId = -1;
    float walkSpeed_ = 5.0f;
    std::vector<std::any> parameterArray;
    engine::Ref<CharacterCtrl> selfCtrl;
    engine::Ref<CharacterCtrl> aiCtrl;
    float hitSkillStartTime_ = 0.0f;
    std::int32_t hitSkillIndex_ = 0;
    std::int32_t knockBackDistance_ = 0;
    float hitDelay_ = 0.0f;
    glm::vec3 hitDirection_{0.0f};
    std::int32_t skillHitNum_ = 0;
    AttackArea::AttackInfo multihitAttackInfo_;
    std::int32_t hitNum_ = 0;
    std::uint64_t classToggleFrame_ = ~std::uint64_t{0};
    // The same two times in the clock's integer microseconds: the time-out and the end of a
    // motion are decided on these, so a battle decides alike whatever the clock reads.
    std::int64_t stateTimeMicros_ = 0;
    std::int64_t stateTryStartMicros_ = 0;
};

}  // namespace quor
