/*
 * Carries the bookkeeping that the skill kinds share: starting a cast, counting its cool time, and
 * keeping owner, targets and row values. InitState gathers clock, status and configuration and
 * leaves the arithmetic to StartCast; StepSkill does the same for StepCoolTime, so both inner
 * methods work on plain numbers passed in. OnStartSkill arms what the steps later run down. The
 * curve functions at the end are independent of any skill's state.
 */
#include "battle/skill_info.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/dressing/switch_equipment.h"
#include "core/app_mgr.h"
#include "core/asset.h"
#include "core/config.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {
namespace {

const Config* CurrentConfig() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

// Clamps instead of wrapping: 100 less a cost of -2147483648 is 2147483748 in 64 bits and becomes
// 2147483647.
std::int32_t Saturate(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

}  // namespace

SkillInfo::SkillInfo()
    : inTargetObjects_(std::make_shared<TargetList>()), ourTeamObjects_(std::make_shared<TargetList>()) {
    // Moves the shared number so that a controller remembering its skills as idle looks at them
    // again.
    ++stepWakes_;
}

SkillInfo::~SkillInfo() { ++stepWakes_; }

void SkillInfo::Endstate(ActionStateType, ActionStateType) {}

void SkillInfo::OnMotionEnter(AnimState) {}

void SkillInfo::InitState() {
    const engine::World* w = GameWorld::Get();
    const float now = w ? w->clock().GameTimeSeconds() : 0.0f;
    // Without a status a cast takes no mana and keeps the power and rating of the previous cast.
    engine::Object* owner = parentObject_.Get();
    // The status is worked on through a copy of its numbers: StartCast spends from the copy, and
    // only Mp is written back.
    CharacterStatus* status = owner ? owner->GetComponent<CharacterStatus>() : nullptr;
    CasterNumbers numbers;
    if (status) {
        numbers.Mp = status->MP();
        numbers.Power = status->Power;
        numbers.nAttackRating = status->nAttackRating;
    }
    const std::optional<AnimState> motion = StartCast(now, status ? &numbers : nullptr, CurrentConfig());
    // Written back before the motion is tested, so a cast whose action state has no motion still
    // costs its mana.
    if (status) status->MP(numbers.Mp);
    if (!motion) return;
    CharaAnimation* bridge = animation_.Get();
    // The reference kept by ParentObject may be empty, for instance when the animation was added
    // after the owner was set; the owner is then asked again.
    if (!bridge && owner) bridge = owner->GetComponent<CharaAnimation>();
    if (bridge) bridge->pushActing(*motion, parameterArrayList);
}

std::optional<SkillInfo::AnimState> SkillInfo::StartCast(float now, CasterNumbers* caster,
                                                         const Config* config) {
    StartSkillTime = now;
    // Drops a shake still waiting from the previous cast; OnStartSkill arms the new one.
    isOnCameraShake_ = false;

    // The record is reused from cast to cast, so what the last one left must be overwritten or,
    // like the tracer, cleared.
    AttackArea::AttackInfo& a = attackinfo_;
    a.attackKind = AttackKindValue;
    a.hitPosition = HitPosition;
    a.attacker = parentObject_;
    a.hitSkillIndex = SkillIndex;
    a.hitSkillStartTime = StartSkillTime;
    a.maxNumHitSkill = MaxNumHitSkill;
    a.multiHitNum = MultiHitNum;
    a.multiHitTerm = MultiHitTerm;
    a.bonusHitRate = BonusHitRate;
    a.hitEffectObject = HitEffectObject;
    a.KnockBack = KnockBack;
    a.HitDelay = HitDelay;
    a.hitIndex = HitIndex;
    a.sfx1 = SFX1;
    a.sfx2 = SFX2;
    a.tracer.Reset();

    if (caster) {
        if (AttackRating <= 0) AttackRating = caster->nAttackRating;
        if (!(config && config->NeverUseMP))
            caster->Mp = Saturate(static_cast<std::int64_t>(caster->Mp) - UseMana);
        // A cast is not refused here for lack of mana: 30 MP with a cost of 50 gives -20, stored
        // as 0, and the cast goes on.
        if (caster->Mp < 0) caster->Mp = 0;
        const std::int32_t test = config ? config->TestAttackValue : 0;
        AttackPower = test >= 1 ? test : caster->Power;
        a.attackPower = AttackPower;
    }
    a.attackRating = AttackRating;

    parameterArrayList.clear();
    // Stored in the std::any as a float, so a reader has to cast to exactly that type.
    parameterArrayList.emplace_back(AnimateSpeed);
    switch (ActionState) {
        case ActionStateType::NormalSkill:
            return AnimState::NormalSkill;
        case ActionStateType::Skill1:
            return AnimState::Skill1;
        case ActionStateType::Skill2:
            return AnimState::Skill2;
        case ActionStateType::Skill3:
            return AnimState::Skill3;
        default:
            return std::nullopt;
    }
}

SkillInfo::SkillState SkillInfo::StepSkill() {
    // Without a camera shake or a cool time counting down the step changes nothing.
    if (!isOnCameraShake_ && !isCoolTime_) return SkillState::NONE;
    const engine::World* w = GameWorld::Get();
    // Without a world no time passes: a skill with cool time left keeps it and still reports
    // COOLTIME.
    if (!w) return StepCoolTime(0.0f, 0.0f);
    return StepCoolTime(w->clock().GameTimeSeconds(), w->clock().DeltaSeconds());
}

SkillInfo::SkillState SkillInfo::StepCoolTime(float now, float delta) {
    // The delay runs from the start of the cast, not from the launch: with a delay of 0.4 s and a
    // launch at 0.6 s, the message goes out in the next step. The flag falls before the owner is
    // looked at, so one arming sends at most one message.
    if (isOnCameraShake_ && now - StartSkillTime >= CameraShakeDelay) {
        isOnCameraShake_ = false;
        if (engine::Object* owner = parentObject_.Get())
            engine::SendMessage(owner, "CameraShake", CameraShakeTime);
    }
    if (!isCoolTime_) return SkillState::NONE;
    // With 0.05 s left and steps of 0.02 s, two steps report COOLTIME (0.03, 0.01); the third
    // falls below 0, is set to 0 and reports NONE.
    CoolTime -= delta;
    if (CoolTime > 0.0f) return SkillState::COOLTIME;
    CoolTime = 0.0f;
    isCoolTime_ = false;
    return SkillState::NONE;
}

void SkillInfo::OnStartSkill(int) {
    // The skill stops being idle here. If the number stood still, a controller passing by idle
    // skills would go on skipping this one and its cool time would not run.
    ++stepWakes_;
    isCoolTime_ = true;
    CoolTime = MaxCoolTime;
    if (CameraShakeTime > 0.0f) isOnCameraShake_ = true;
}

// A null owner clears all the references. The components are looked up only now, so a change of
// them on the owner needs another call.
void SkillInfo::ParentObject(engine::Object* owner) {
    ++stepWakes_;
    parentObject_ = owner;
    chracterInfo = owner ? owner->GetComponent<CharacterInformation>() : nullptr;
    animation_ = owner ? owner->GetComponent<CharaAnimation>() : nullptr;
    equipment_ = owner ? owner->GetComponent<SwitchEquipment>() : nullptr;
    characterActionState_ = owner ? owner->GetComponent<CharacterActionState>() : nullptr;
    characterMove_ = owner ? owner->GetComponent<CharacterMove>() : nullptr;
}

void SkillInfo::InTargetObjects(std::shared_ptr<TargetList> list) {
    // Null becomes a fresh empty list, which lets the getter dereference the pointer without a
    // test.
    inTargetObjects_ = list ? std::move(list) : std::make_shared<TargetList>();
}

void SkillInfo::OurTeamObjects(std::shared_ptr<TargetList> list) {
    ourTeamObjects_ = list ? std::move(list) : std::make_shared<TargetList>();
}

void SkillInfo::ValueList(const std::vector<std::int32_t>& values) {
    // The getter returns this very list; passed back in, it would be emptied by the clear before
    // being copied.
    if (&values == &valueList_) return;
    valueList_.clear();
    valueList_.insert(valueList_.end(), values.begin(), values.end());
}

std::optional<std::int32_t> SkillInfo::TryValue(std::size_t index) const {
    if (index >= valueList_.size()) return std::nullopt;
    return valueList_[index];
}

std::int32_t SkillInfo::Value(std::size_t index, std::int32_t fallback) const {
    // The index counts from 0 and the Etc names from 1: a miss at index 2 is logged as Etc3.
    if (index < valueList_.size()) return valueList_[index];
    PushLog(fmt::format("SkillInfo: skill {} \"{}\" has no Etc{} (it has {} values); {} used", SkillIndex,
                        name, index + 1, valueList_.size(), fallback),
            eLogLevel::Level2);
    return fallback;
}

// --- curves ---

glm::vec3 SkillInfo::getUniformVelocity(const glm::vec3& s, const glm::vec3& e, int t, int T) {
    // Past both tests t is at least 1 and T at least 2, so the division below cannot meet a zero.
    // The casts keep it from being an integer division, which would give 0.
    if (t >= T) return e;
    if (t < 1) return s;
    return s + (e - s) * (static_cast<float>(t) / static_cast<float>(T));
}

float SkillInfo::getUniformVelocity(float s, float e, int t, int T) {
    if (t >= T) return e;
    if (t < 1) return s;
    return s + (e - s) * static_cast<float>(t) / static_cast<float>(T);
}

float SkillInfo::getAccel(float s, float e, float t, float T, bool erasing) {
    if (t >= T) return e;
    if (t <= 0.0f) return s;
    const float a = std::fabs(e - s);
    // The speed falls evenly from v to 0 over T, which covers exactly a. From 0 to 10 with T = 2
    // and t = 1, v is 10 and d(1) is 7.5: erasing returns 7.5, not erasing 10 - 7.5 = 2.5.
    const float v = 2.0f * a / T;
    auto d = [&](float u) { return u * v - 0.5f * (v / T) * u * u; };
    const float sign = e > s ? 1.0f : -1.0f;
    return erasing ? s + sign * d(t) : e - sign * d(T - t);
}

glm::vec3 SkillInfo::getAccel(const glm::vec3& s, const glm::vec3& e, float t, float T, bool erasing) {
    // The axes share t and T and so cover the same fraction of their way, which keeps the point on
    // the straight line from s to e.
    return {getAccel(s.x, e.x, t, T, erasing), getAccel(s.y, e.y, t, T, erasing),
            getAccel(s.z, e.z, t, T, erasing)};
}

glm::vec3 SkillInfo::GetPointOnBezierCurve(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                           const glm::vec3& p3, float t) {
    // t is not clamped: 0 gives p0, 1 gives p3, and values outside run past the ends. At 0.5 the
    // weights are 1/8, 3/8, 3/8 and 1/8.
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

}  // namespace quor
