/*
 * Checks the skill record and the lookup tables around it. A cast goes through three calls in
 * order: StartCast spends mana, fills the hit record and picks the motion, OnStartSkill starts the
 * cool time and arms the camera shake, and StepCoolTime runs the cooling down and sends the shake
 * when it is due. Time goes in as plain arguments, so the tests step through a cast without
 * waiting; those that need objects, messages or the log run on the SkillWorld fixture. The last
 * tests pin the pure curve functions, the choice of a skill class by type and index, and the text
 * and id tables.
 */
#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/skill_code_type.h"
#include "battle/skill_info.h"
#include "battle/skill_kind.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/log_sink.h"
#include "engine/component.h"
#include "engine/object.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

using State = SkillInfo::SkillState;
using Action = CharacterActionStateTypes::State;
using Anim = CharaAnimationTypes::AnimState;

// Launches as soon as the skill starts, so a single OnStartSkill call covers both steps. The base
// call has to stay in the override: it starts the cool time and arms the shake that the tests
// below look at.
class CountingSkill : public SkillInfo {
public:
    void ExcuteSkill() override { ++launches; }
    void OnStartSkill(int index) override {
        SkillInfo::OnStartSkill(index);
        ExcuteSkill();
    }
    int launches = 0;
};

// Receives "CameraShake" and keeps the durations.
class ShakeProbe : public engine::Component {
public:
    void OnCreate() override {
        OnMessage("CameraShake", [this](engine::Component&, const engine::MessageArg& arg) {
            // The pointer form of any_cast yields null instead of throwing when the payload is not
            // a float. Such a message is kept as -1, so it still counts as received but fails the
            // check of the duration.
            const float* s = std::any_cast<float>(&arg);
            shakes.push_back(s ? *s : -1.0f);
        });
    }
    std::vector<float> shakes;
};

TEST(SkillInfoTest, ANewRecordHoldsTheConstructorValues) {
    CountingSkill s;
    EXPECT_EQ(s.SkillIndex, -1);
    EXPECT_EQ(s.ClassType, eCLASS_TYPE::CLASS_NONE);
    EXPECT_EQ(s.AttackDistance, 2.0f);
    EXPECT_EQ(s.LaunchNum, 1);
    EXPECT_EQ(s.LaunchPennetration, 1);
    EXPECT_EQ(s.DestroyTime, -1.0f);
    EXPECT_EQ(s.AttackKindValue, "Normal");
    EXPECT_EQ(s.MultiHitNum, 1);
    EXPECT_EQ(s.LaunchLockPos, "none");
    EXPECT_EQ(s.CoolTime, 1.0f);
    EXPECT_EQ(s.MaxCoolTime, 1.0f);
    EXPECT_EQ(s.ActionState, Action::Walking);
    EXPECT_EQ(s.skillType, SkillInfo::SkillType::ACTIVE);
    EXPECT_EQ(s.HitPosition, SkillInfo::eHitPosition::CENTER);
    EXPECT_EQ(s.AttackType, GMissileBaseTypes::eAttackType::SPLASH);
    // CoolTime equals MaxCoolTime in a new record, yet the skill is not cooling. A positive
    // CoolTime alone therefore does not mean that a skill is blocked; ask IsCoolTime.
    EXPECT_FALSE(s.IsCoolTime());
    EXPECT_TRUE(s.ValueList().empty());
    EXPECT_TRUE(s.InTargetObjects().empty());
    EXPECT_TRUE(s.OurTeamObjects().empty());
    EXPECT_TRUE(s.passiveObjectArray.empty());
    EXPECT_TRUE(s.sendPassiveObjectArray.empty());
    EXPECT_EQ(s.GetAttackInfo().hitSkillIndex, 0);
    // Two calls must give the same address: the record is a member handed out by reference, not a
    // copy, and writes through it persist.
    EXPECT_EQ(&s.GetAttackInfo(), &s.GetAttackInfo());
}

TEST(SkillInfoTest, CastStartSpendsManaOnceAndNeverBelowZero) {
    Config config;
    config.TestAttackValue = 0;
    struct Case {
        int mp, cost;
        bool neverUseMP;
        int want;
    };
    // 50 - 30 leaves 20, and 10 - 30 stops at 0. With neverUseMP nothing is spent and 10 stays 10,
    // but -5 is still raised to 0, so the lower limit applies in that mode too. In the last case
    // 10 less than -2147483647 does not fit a 32-bit int; wrapped round it would turn into a huge
    // positive amount instead of the 0 wanted here.
    for (const Case c : {Case{10, 30, false, 0}, Case{50, 30, false, 20}, Case{10, 30, true, 10},
                         Case{-5, 0, true, 0}, Case{-5, 3, false, 0}, Case{-2147483647, 10, false, 0}}) {
        CountingSkill s;
        s.UseMana = c.cost;
        config.NeverUseMP = c.neverUseMP;
        SkillInfo::CasterNumbers caster{c.mp, 70, 30};
        s.StartCast(1.0f, &caster, &config);
        EXPECT_EQ(caster.Mp, c.want) << c.mp << " - " << c.cost << (c.neverUseMP ? " (never)" : "");
    }
}

TEST(SkillInfoTest, CastStartTakesPowerAndRatingFromTheStatus) {
    Config config;
    CountingSkill s;
    SkillInfo::CasterNumbers caster{100, 70, 30};
    // Zero and negative test values both mean that no test value is set, so the power comes from
    // the caster's 70. Only a positive one, such as the 5 below, replaces it.
    for (int test : {0, -3}) {
        config.TestAttackValue = test;
        s.StartCast(0.0f, &caster, &config);
        EXPECT_EQ(s.AttackPower, 70);
        EXPECT_EQ(s.GetAttackInfo().attackPower, 70);
    }
    config.TestAttackValue = 5;
    s.StartCast(0.0f, &caster, &config);
    EXPECT_EQ(s.AttackPower, 5);
    EXPECT_EQ(s.GetAttackInfo().attackPower, 5);
    // The rating is taken once, at the first cast, and kept.
    EXPECT_EQ(s.AttackRating, 30);
    // The changed status must not reach the hit record: the rating stays at the 30 of the first
    // cast, while the power is worked out again at each cast that has a status.
    caster.nAttackRating = 99;
    s.StartCast(0.0f, &caster, &config);
    EXPECT_EQ(s.GetAttackInfo().attackRating, 30);
    // Without a status nothing of the status changes and the previous cast's power stays.
    config.TestAttackValue = 0;
    s.StartCast(0.0f, nullptr, &config);
    EXPECT_EQ(s.AttackPower, 5);
    EXPECT_EQ(s.GetAttackInfo().attackRating, 30);
    // No configuration: no test value, mana is spent.
    CountingSkill t;
    // A new skill is used because the first one has already fixed its rating and power. The mana
    // ends at 100 - 10 = 90, which also shows that the earlier casts, with UseMana left at its
    // default, cost nothing.
    t.UseMana = 10;
    t.StartCast(0.0f, &caster, nullptr);
    EXPECT_EQ(t.AttackPower, 70);
    EXPECT_EQ(caster.Mp, 90);
}

TEST(SkillInfoTest, CastStartFillsTheHitRecordAndPicksTheMotion) {
    CountingSkill s;
    s.SkillIndex = 12;
    s.AttackKindValue = "Slash";
    s.HitPosition = SkillInfo::eHitPosition::LAND;
    s.MaxNumHitSkill = 2;
    s.MultiHitNum = 3;
    s.MultiHitTerm = 0.2f;
    s.BonusHitRate = 15;
    s.KnockBack = 120;
    s.HitDelay = 0.3f;
    s.HitIndex = 7;
    s.SFX1 = "SFX_WARRIOR_SLASH";
    s.SFX2 = "SFX_MON_EXP1";
    s.AnimateSpeed = 1.5f;
    // Written before the cast and expected unchanged after it: StartCast sets the fields it knows
    // one by one and must not replace the whole record, or a hit position stored earlier would be
    // lost.
    s.GetAttackInfo().hitPos = {1, 2, 3};
    s.ActionState = Action::Skill2;
    // Neither a status nor a configuration is given; the hit record, the start time and the motion
    // must not depend on them.
    const auto motion = s.StartCast(4.25f, nullptr, nullptr);
    EXPECT_EQ(motion, Anim::Skill2);
    EXPECT_EQ(s.StartSkillTime, 4.25f);
    const auto& a = s.GetAttackInfo();
    EXPECT_EQ(a.attackKind, "Slash");
    EXPECT_EQ(a.hitPosition, SkillInfo::eHitPosition::LAND);
    EXPECT_EQ(a.hitSkillIndex, 12);
    EXPECT_EQ(a.hitSkillStartTime, 4.25f);
    EXPECT_EQ(a.maxNumHitSkill, 2);
    EXPECT_EQ(a.multiHitNum, 3);
    EXPECT_EQ(a.multiHitTerm, 0.2f);
    EXPECT_EQ(a.bonusHitRate, 15);
    EXPECT_EQ(a.KnockBack, 120);
    EXPECT_EQ(a.HitDelay, 0.3f);
    EXPECT_EQ(a.hitIndex, 7);
    EXPECT_EQ(a.sfx1, "SFX_WARRIOR_SLASH");
    EXPECT_EQ(a.sfx2, "SFX_MON_EXP1");
    EXPECT_FALSE(a.tracer);
    EXPECT_EQ(a.hitPos, glm::vec3(1, 2, 3));
    ASSERT_EQ(s.ParameterArrayList().size(), 1u);
    // The animation speed travels as a float inside std::any. The by-value any_cast throws on
    // another type, so storing a double here would fail the test.
    EXPECT_EQ(std::any_cast<float>(s.ParameterArrayList()[0]), 1.5f);

    // The skill states give the motion of the same name. Walking and Attacking give no value, so a
    // caller has to test the result before playing it.
    const std::vector<std::pair<Action, std::optional<Anim>>> motions = {
        {Action::NormalSkill, Anim::NormalSkill}, {Action::Skill1, Anim::Skill1},
        {Action::Skill3, Anim::Skill3},           {Action::Walking, std::nullopt},
        {Action::Attacking, std::nullopt},
    };
    for (const auto& [state, want] : motions) {
        s.ActionState = state;
        EXPECT_EQ(s.StartCast(0.0f, nullptr, nullptr), want) << static_cast<int>(state);
        // The size stays 1 after repeated casts: each cast rebuilds the parameter list instead of
        // adding another speed to it.
        EXPECT_EQ(s.ParameterArrayList().size(), 1u);
    }
}

TEST(SkillInfoTest, CoolTimeRunsFromTheLaunchInSteps) {
    CountingSkill s;
    s.CoolTime = s.MaxCoolTime = 2.0f;
    // The second argument is the time passed since the last step. Before a launch it must not be
    // taken off, so CoolTime keeps its full 2.0.
    EXPECT_EQ(s.StepCoolTime(0.0f, 0.25f), State::NONE);  // a fresh record is not cooling
    EXPECT_EQ(s.CoolTime, 2.0f);
    s.OnStartSkill(0);
    EXPECT_EQ(s.launches, 1);
    EXPECT_TRUE(s.IsCoolTime());
    int cooling = 0;
    State last = State::COOLTIME;
    // The limit of 20 steps ends the loop even if the cooling never finishes. Eight steps are
    // enough, 2.0 / 0.25, and since 0.25 is exact in binary the remainder reaches 0 without a
    // rounding error.
    for (int i = 0; i < 20 && last == State::COOLTIME; ++i) {
        last = s.StepCoolTime(0.0f, 0.25f);
        if (last == State::COOLTIME) ++cooling;
    }
    EXPECT_EQ(cooling, 7);  // 1.75 .. 0.25 remaining; the eighth step reaches 0
    EXPECT_EQ(last, State::NONE);
    EXPECT_FALSE(s.IsCoolTime());
    EXPECT_EQ(s.CoolTime, 0.0f);
    // The next launch starts from the full time again.
    s.OnStartSkill(0);
    EXPECT_EQ(s.CoolTime, 2.0f);
    // One step longer than the whole cool time: 2.0 - 3.0 must stop at 0 and not leave a negative
    // remainder.
    EXPECT_EQ(s.StepCoolTime(0.0f, 3.0f), State::NONE);
    EXPECT_EQ(s.CoolTime, 0.0f);
}

class SkillWorld : public testsupport::AppFixture {};

TEST_F(SkillWorld, TheCameraShakeFollowsItsDelayFromTheCastStart) {
    engine::Object* owner = world().CreateObject("Warrior");
    auto* probe = owner->AddComponent<ShakeProbe>();
    CountingSkill s;
    s.ParentObject(owner);
    EXPECT_EQ(s.ParentObject(), owner);
    s.CameraShakeTime = 0.5f;
    s.CameraShakeDelay = 1.0f;
    // The shake's delay counts from this cast start, not from the launch: 10.0 + 1.0 makes it due
    // at 11.0. The step at 10.98 therefore sends nothing and the one at 11.0 does.
    s.StartCast(10.0f, nullptr, nullptr);
    EXPECT_EQ(s.GetAttackInfo().attacker.Get(), owner);
    s.StepCoolTime(10.5f, 0.02f);  // not armed before the launch
    s.OnStartSkill(0);
    EXPECT_TRUE(s.IsOnCameraShake());
    s.StepCoolTime(10.98f, 0.02f);
    EXPECT_TRUE(probe->shakes.empty());
    s.StepCoolTime(11.0f, 0.02f);
    ASSERT_EQ(probe->shakes.size(), 1u);
    EXPECT_EQ(probe->shakes[0], 0.5f);
    // Still one entry: sending the shake disarms it, so later steps of the same cast do not repeat
    // it.
    s.StepCoolTime(11.5f, 0.02f);
    EXPECT_EQ(probe->shakes.size(), 1u);
    // A new cast disarms; a zero time never arms.
    s.OnStartSkill(0);
    // With the new start time the shake would be due at 21.0. The step at 25.0 sends nothing,
    // because the cast start has withdrawn what the launch before it armed.
    s.StartCast(20.0f, nullptr, nullptr);
    s.StepCoolTime(25.0f, 0.02f);
    EXPECT_EQ(probe->shakes.size(), 1u);
    s.CameraShakeTime = 0.0f;
    s.OnStartSkill(0);
    EXPECT_FALSE(s.IsOnCameraShake());
    // A gone owner gets nothing and nothing breaks.
    s.CameraShakeTime = 0.5f;
    s.OnStartSkill(0);
    // The probe is a component of this object, so its pointer must not be used from here on. The
    // step at 30.0 lies past the due time of 21.0: the shake is used up and disarmed although
    // nobody can receive it.
    world().Destroy(owner);
    Frame();
    s.StepCoolTime(30.0f, 0.02f);
    EXPECT_FALSE(s.IsOnCameraShake());
}

TEST_F(SkillWorld, TheValueListIsCopiedAndAReadPastItsEndIsALoggedDefault) {
    std::vector<std::string> logged;
    // The listener holds a reference to the local vector and has to be removed before that goes
    // out of scope. The text arrives as a view, so a copy is stored for the checks at the end.
    const int id = LogSink::Instance().AddListener(
        [&](std::string_view text, eLogLevel, eSpecialLog) { logged.emplace_back(text); });
    ASSERT_NE(AppMgr::Instance(), nullptr);
    CountingSkill s;
    s.SkillIndex = -11;
    s.name = "FuriousSmash";
    std::vector<std::int32_t> values = {150, 300, 7};
    s.ValueList(values);
    values[0] = 1;
    values.push_back(9);
    ASSERT_EQ(s.ValueList().size(), 3u);
    EXPECT_EQ(s.Value(0), 150);
    EXPECT_EQ(s.Value(2), 7);
    // TryValue reports a missing entry by an empty optional and writes no log line, which makes it
    // the call for values that may be absent. Value logs each read past the end and returns its
    // second argument, or 0 without one.
    EXPECT_EQ(s.TryValue(3), std::nullopt);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(s.Value(3), 0);
    EXPECT_EQ(s.Value(7, 25), 25);
    LogSink::Instance().RemoveListener(id);
    ASSERT_EQ(logged.size(), 2u);
    // The message counts the columns from one: index 3 is reported as Etc4, together with the
    // skill's index, so that the row can be found in the table.
    EXPECT_NE(logged[0].find("Etc4"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("-11"), std::string::npos) << logged[0];
    // The setter receives the skill's own list. It must not clear its storage before reading the
    // argument, or the three values would be gone.
    s.ValueList(s.ValueList());
    EXPECT_EQ(s.ValueList().size(), 3u);
}

TEST_F(SkillWorld, TargetListsAreSharedWithTheirOwner) {
    auto targets = std::make_shared<quor::TargetList>();
    CountingSkill s;
    s.InTargetObjects(targets);
    // Appended after the list was handed over, and the skill still sees it: unlike the values
    // above, targets are held through the shared pointer and not copied.
    targets->Append(world().CreateObject("Goblin"));
    ASSERT_EQ(s.InTargetObjects().size(), 1u);
    s.InTargetObjects().Clear();  // a skill that removes entries removes them from the owner's list
    EXPECT_TRUE(targets->empty());
    // A null list reads as an empty one, so a skill can go through its team without checking
    // first.
    s.OurTeamObjects(nullptr);
    EXPECT_TRUE(s.OurTeamObjects().empty());
}

TEST(SkillInfoTest, Curves) {
    const glm::vec3 s(0, 0, 0), e(10, 20, -10);
    EXPECT_EQ(SkillInfo::getUniformVelocity(s, e, 5, 5), e);
    EXPECT_EQ(SkillInfo::getUniformVelocity(s, e, 0, 0), e);  // t >= T, no division
    EXPECT_EQ(SkillInfo::getUniformVelocity(s, e, 0, 4), s);
    // A quarter of the time gives a quarter of the way in each component: 10, 20 and -10 become
    // 2.5, 5 and -2.5.
    EXPECT_EQ(SkillInfo::getUniformVelocity(s, e, 1, 4), glm::vec3(2.5f, 5, -2.5f));
    EXPECT_EQ(SkillInfo::getUniformVelocity(2.0f, 4.0f, 1, 2), 3.0f);

    // The last argument chooses the curve. With x = t / T, true slows down towards the goal by 1 -
    // (1 - x)², false speeds up from rest by x².
    EXPECT_EQ(SkillInfo::getAccel(2.0f, 10.0f, 4.0f, 4.0f, true), 10.0f);
    EXPECT_EQ(SkillInfo::getAccel(2.0f, 10.0f, 0.0f, 4.0f, false), 2.0f);
    EXPECT_FLOAT_EQ(SkillInfo::getAccel(0.0f, 8.0f, 2.0f, 4.0f, true), 6.0f);   // 75 % at half time
    EXPECT_FLOAT_EQ(SkillInfo::getAccel(0.0f, 8.0f, 2.0f, 4.0f, false), 2.0f);  // 25 % accelerating
    EXPECT_FLOAT_EQ(SkillInfo::getAccel(8.0f, 0.0f, 2.0f, 4.0f, true), 2.0f);   // towards a smaller goal
    // A quarter of the time, accelerating: 0.25² = 0.0625 of the way from 8 to 0 is 0.5, which
    // leaves 7.5.
    EXPECT_FLOAT_EQ(SkillInfo::getAccel(8.0f, 0.0f, 1.0f, 4.0f, false), 8.0f - 0.5f);
    const glm::vec3 mid = SkillInfo::getAccel(glm::vec3(0, 8, 0), glm::vec3(8, 0, 0), 2.0f, 4.0f, true);
    EXPECT_FLOAT_EQ(mid.x, 6.0f);
    EXPECT_FLOAT_EQ(mid.y, 2.0f);

    const glm::vec3 p0(0, 0, 0), p1(0, 4, 0), p2(4, 4, 0), p3(4, 0, 0);
    EXPECT_EQ(SkillInfo::GetPointOnBezierCurve(p0, p1, p2, p3, 0.0f), p0);
    EXPECT_EQ(SkillInfo::GetPointOnBezierCurve(p0, p1, p2, p3, 1.0f), p3);
    // At 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8. For x that is 4 * 3/8 + 4 * 1/8 = 2, and
    // for y 4 * 3/8 + 4 * 3/8 = 3.
    const glm::vec3 half = SkillInfo::GetPointOnBezierCurve(p0, p1, p2, p3, 0.5f);
    EXPECT_FLOAT_EQ(half.x, 2.0f);
    EXPECT_FLOAT_EQ(half.y, 3.0f);
}

TEST(SkillKindTest, TheFactoryChoosesTheClassByTypeAndIndex) {
    using T = SkillInfo::SkillType;
    struct Case {
        T type;
        int index;
        SkillKind asset, sqlite;
    };
    // The type is looked at before the index: 284 becomes a custom projectile, a plasma ball or a
    // custom active depending on it. An index without a class of its own falls back to the general
    // class of its type. Only ACTIVE 294 differs between the two row sources.
    const std::vector<Case> cases = {
        {T::CUSTOM_PROJECTILE, 284, SkillKind::CustomProjectileSkill, SkillKind::CustomProjectileSkill},
        {T::CUSTOM_PROJECTILE, 12, SkillKind::CustomProjectileSkill, SkillKind::CustomProjectileSkill},
        {T::PROJECTILE, 284, SkillKind::PlasmaBallSkill, SkillKind::PlasmaBallSkill},
        {T::PROJECTILE, 215, SkillKind::ChainLightningSkill, SkillKind::ChainLightningSkill},
        {T::PROJECTILE, 236, SkillKind::ProjectileSkill, SkillKind::ProjectileSkill},
        {T::PROJECTILE, -1, SkillKind::ProjectileSkill, SkillKind::ProjectileSkill},
        {T::ACTIVE, 236, SkillKind::FlameStrikeSkill, SkillKind::FlameStrikeSkill},
        {T::ACTIVE, 263, SkillKind::DuskVeilSkill, SkillKind::DuskVeilSkill},
        {T::ACTIVE, 294, SkillKind::FierceAttackSkill, SkillKind::CustomActiveSkill},
        {T::ACTIVE, 729, SkillKind::FlameWolfSkill, SkillKind::FlameWolfSkill},
        {T::ACTIVE, 230, SkillKind::VoltShockSkill, SkillKind::VoltShockSkill},
        {T::ACTIVE, 232, SkillKind::StrikeofRuinationSkill, SkillKind::StrikeofRuinationSkill},
        {T::ACTIVE, -1, SkillKind::IceArrowActiveSkill, SkillKind::IceArrowActiveSkill},
        {T::ACTIVE, -9, SkillKind::DombMineSkill, SkillKind::DombMineSkill},
        {T::ACTIVE, -10, SkillKind::SummoningSkill, SkillKind::SummoningSkill},
        {T::ACTIVE, -11, SkillKind::FuriousSmashSkill, SkillKind::FuriousSmashSkill},
        {T::ACTIVE, -12, SkillKind::HealingSkill, SkillKind::HealingSkill},
        {T::ACTIVE, 284, SkillKind::CustomActiveSkill, SkillKind::CustomActiveSkill},
        {T::ACTIVE, 12, SkillKind::CustomActiveSkill, SkillKind::CustomActiveSkill},
        {T::ACTIVE, 0, SkillKind::CustomActiveSkill, SkillKind::CustomActiveSkill},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseSkillKind(c.type, c.index), c.asset) << static_cast<int>(c.type) << " " << c.index;
        EXPECT_EQ(ChooseSkillKind(c.type, c.index, SkillRowSource::Sqlite), c.sqlite)
            << static_cast<int>(c.type) << " " << c.index;
    }
    EXPECT_EQ(SkillKindName(SkillKind::FlameStrikeSkill), "FlameStrikeSkill");
}

TEST(SkillKindTest, TextMapsTakeTheEnumeratorNames) {
    EXPECT_EQ(SkillInfo::StrToEnumDic().at("CUSTOM_PROJECTILE"), SkillInfo::SkillType::CUSTOM_PROJECTILE);
    EXPECT_EQ(SkillInfo::HitPositionToEnum().at("LAND"), SkillInfo::eHitPosition::LAND);
    EXPECT_EQ(SkillInfo::StrToLauchModeDic().at("NONE_TARGET"), SkillInfo::eLaunchMode::NONE_TARGET);
    EXPECT_EQ(SkillInfo::StrToLauchTermTypeDic().at("SCATTER"), SkillInfo::eLaunchTermType::SCATTER);
    EXPECT_EQ(SkillInfo::StrToLauchPointDic().size(), 8u);
    EXPECT_EQ(SkillInfo::StrToLauchPointDic().at("CENTER_ARROW"), SkillInfo::eLaunchPoint::CENTER_ARROW);
    // The lookup is case-sensitive, so the data has to spell the enumerator exactly.
    EXPECT_EQ(SkillInfo::StrToLauchPointDic().count("center_arrow"), 0u);
    EXPECT_EQ(GMissileBaseTypes::AttackTypeToEnumDic().at("TARGET_ARROW"),
              GMissileBaseTypes::eAttackType::TARGET_ARROW);
    EXPECT_EQ(GMissileBaseTypes::StrToEnumDic().size(), 16u);
    EXPECT_EQ(GMissileBaseTypes::StrToEnumDic().at("OBJECT"),
              GMissileBaseTypes::GMissileBaseLaunchType::OBJECT);
    EXPECT_EQ(GMissileBaseTypes::StrToEnumDic().at("USER8"),
              GMissileBaseTypes::GMissileBaseLaunchType::USER8);
    EXPECT_EQ(CharacterActionStateTypes::StrToStateEnumDic().size(), 11u);
    // This name must stay out of the map, which means that no data row can select the state by
    // text.
    EXPECT_EQ(CharacterActionStateTypes::StrToStateEnumDic().count("Waiting"), 0u);
    EXPECT_EQ(CharacterActionStateTypes::StrToStateEnumDic().at("Skill3"), Action::Skill3);
}

TEST(SkillCodeTypeTest, TheNameTableHoldsItsTwentyNineSkills) {
    const auto& dic = SkillNameToIndexDic();
    EXPECT_EQ(dic.size(), 29u);
    // The key and the enumerator differ here. The data finds the skill by the key, so renaming
    // either to match the other changes what can be looked up.
    EXPECT_EQ(dic.at("FireShriek"), SkillCodeType::SK_ID_DARK_SHRIEK);
    EXPECT_EQ(ToSkillIndex(dic.at("StrikeofRuination")), 232);
    EXPECT_EQ(ToSkillIndex(dic.at("IceArrow")), -1);
    std::set<int> ids;
    // The set drops duplicates, so 29 ids out of 29 names show that no two names lead to the same
    // skill.
    for (const auto& [n, id] : dic) ids.insert(ToSkillIndex(id));
    EXPECT_EQ(ids.size(), 29u);
    EXPECT_EQ(ToSkillIndex(SkillCodeType::SK_ID_PLASMA_BALL), 284);
    EXPECT_EQ(ToSkillIndex(SkillCodeType::SK_ID_FIERCE_ATTACK), 294);
    EXPECT_EQ(ToSkillIndex(SkillCodeType::SK_ID_HEALING), -12);
}

}  // namespace
}  // namespace quor
