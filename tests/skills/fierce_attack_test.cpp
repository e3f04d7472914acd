/*
 * Sends the fierce attack's figure from enemy to enemy and checks whom it strikes, in what rhythm
 * and when it returns to the pool. The fixture builds the skill by hand; a test fills the pool,
 * casts, and lets Watch step the world and record strikes until no figure is out. After the cast
 * the figure carries on by itself, without StepSkill. The tests then disturb it with dead,
 * destroyed or missing targets, a lost caster and a missing clip, and the last one casts through
 * the caster's action state.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animator.h"
#include "projectile_fixture.h"
#include "skills/fierce_attack_skill.h"
#include "skills/projectiles/fierce_attack_effect.h"
#include "skills/projectiles/gm_fierce_attack_tail_obj.h"
#include "skills/projectiles/older_projectile_template.h"

namespace projectiletest {
namespace {

using quor::FierceAttackEffect;
using quor::FierceAttackSkill;

// Pool has to be called before a Cast that should send a figure, as the constructor names the pool
// index but puts no copies under it.
class FierceAttackTest : public ProjectileFixture {
protected:
    static constexpr const char* kFigure = "skill/warrior/FierceAttack.tpl";
    static constexpr int kPoolId = 50;

    FierceAttackTest() {
        quor::OlderProjectileTemplate::Register(world().templates());
        targets = std::make_shared<quor::TargetList>();
        skill = std::make_unique<FierceAttackSkill>();
        skill->ParentObject(caster);
        // The skill gets the list once, and Cast later clears and refills this same list.
        skill->InTargetObjects(targets);
        skill->SkillIndex = 294;
        skill->AttackKindValue = "Slash";
        // The first value is the number of further leaps after the first strike: 0 allows one
        // strike and 1 allows two. With 5 the three enemies of a test run out before the leaps do.
        skill->ValueList({5});
        quor::SkillInfo::SkillPassiveObject spo;
        spo.passiveObjectIndex = kPoolId;
        spo.passiveObject1 = Tpl(kFigure);
        skill->passiveObjectArray.push_back(spo);
    }
    // Kept apart from the constructor so that a test can choose another template path or install
    // its own copy maker first.
    void Pool(const std::string& path = kFigure) {
        quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, kPoolId, path, 2,
                                                    false);
    }
    // The list may hold null entries, which one test uses as missing targets.
    void Cast(std::vector<engine::Object*> list) {
        targets->Clear();
        for (auto* o : list) targets->Append(o);
        skill->InitState();
        skill->OnStartSkill(0);
    }
    // Copies resting in the pool are inactive and are passed over, so null means that no figure is
    // out.
    FierceAttackEffect* Figure() {
        for (auto* f : world().FindComponents<FierceAttackEffect>())
            if (f->object().ActiveInHierarchy()) return f;
        return nullptr;
    }
    // Steps until no figure is out (at most `max`), noting when each enemy was struck and which
    // attack bool each strike raised.
    struct Run {
        std::vector<std::pair<std::string, float>> strikes;
        std::vector<int> animations;
        bool ended = false;
    };
    // Times count from this call, not from the cast. Hits taken earlier serve as the baseline and
    // are not reported, and null enemies are skipped. If the steps run out while a figure is still
    // active, ended stays false.
    Run Watch(const std::vector<engine::Object*>& enemies, int max = 400) {
        Run run;
        std::map<engine::Object*, int> seen;
        for (auto* e : enemies)
            if (e) seen[e] = Hits(e);
        const float start = Now();
        int lastOrder = -1;
        for (int i = 0; i < max; ++i) {
            Step();
            if (FierceAttackEffect* f = Figure()) {
                // The attack bool is read once for each order index, in the first step that shows
                // the animation. Otherwise one strike would be listed again at every step of its
                // clip.
                if (f->IsAnimation() && f->OrderIndex() != lastOrder) {
                    lastOrder = f->OrderIndex();
                    auto* a = f->object().GetComponentInChildren<engine::Animator>();
                    for (int k = 0; k < 3; ++k)
                        if (a->GetBool("attack" + std::to_string(k + 1))) run.animations.push_back(k + 1);
                }
            }
            for (auto* e : enemies)
                if (e && Hits(e) != seen[e]) {
                    seen[e] = Hits(e);
                    run.strikes.emplace_back(e->name(), Now() - start);
                }
            // Tested after the hits are gathered, so a strike in the same step that sends the
            // figure back is still recorded.
            if (!Figure()) {
                run.ended = true;
                break;
            }
        }
        return run;
    }

    std::shared_ptr<quor::TargetList> targets;
    std::unique_ptr<FierceAttackSkill> skill;
};

TEST_F(FierceAttackTest, TheFigureVisitsEachEnemyOnceStrikingAtTheEndOfEachClip) {
    engine::Object* a = Enemy({1, 0, 4}, "A");
    engine::Object* b = Enemy({2, 0, 5}, "B");
    engine::Object* c = Enemy({0, 0, 5}, "C");
    Pool();
    Cast({a, b, c});
    ASSERT_NE(Figure(), nullptr);
    EXPECT_EQ(skill->StepSkill(), quor::SkillInfo::SkillState::NONE);  // nothing pending on the skill
    const Run run = Watch({a, b, c});
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.strikes.size(), 3u);
    // Only the first name is fixed. B and C are equally far from A, about 1.41 units, so either
    // may come next.
    EXPECT_EQ(run.strikes[0].first, "A");
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(Hits(b), 1);
    EXPECT_EQ(Hits(c), 1);
    // attack1, attack2, attack3 in turn; each strike a leap (0.15 s) + its clip + 0.1 s after the last.
    EXPECT_EQ(run.animations, (std::vector<int>{1, 2, 3}));
    // The sums are 0.65, 1.30 and 2.05 s. The tolerance grows with each strike (0.05, 0.10, 0.15
    // s), because the rounding to whole steps adds up.
    const float steps[] = {0.15f + 0.4f + 0.1f, 0.15f + 0.4f + 0.1f, 0.15f + 0.5f + 0.1f};
    float expected = 0.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        expected += steps[i];
        EXPECT_NEAR(run.strikes[i].second, expected, 0.05f * static_cast<float>(i + 1)) << i;
    }
    // The figure went back to the pool; a second cast starts with order 0 again.
    Cast({a});
    ASSERT_NE(Figure(), nullptr);
    EXPECT_EQ(Figure()->HitNum(), 0);
    // The skill's counter already stands one past the order it gave to this figure.
    EXPECT_EQ(skill->FierceOrderIndex(), 1);
}

TEST_F(FierceAttackTest, EdgeCasesOfTheFirstTargetAndTheLeapCount) {
    engine::Object* dead = Enemy({1, 0, 4}, "Dead");
    engine::Object* live = Enemy({2, 0, 4}, "Live");
    engine::Object* other = Enemy({0, 0, 5}, "Other");
    Pool();
    ASSERT_TRUE(Kill(dead));
    // Waits for the death to complete before the cast, so that the target is dead from the start
    // and does not die during the leap.
    ASSERT_TRUE(StepUntil([&] { return Status(dead)->died; }, 300));
    // Etc1 = 0: one strike on the first live target, then the pool.
    skill->ValueList({0});
    // The dead enemy comes first in the list, so the single strike on "Live" shows that it is
    // passed over.
    Cast({dead, live, other});
    Run run = Watch({dead, live, other});
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.strikes.size(), 1u);
    EXPECT_EQ(run.strikes[0].first, "Live");
    // No value list: no further leap either.
    skill->ValueList({});
    Cast({live, other});
    run = Watch({live, other});
    EXPECT_EQ(run.strikes.size(), 1u);
    // Only dead or missing targets: no figure.
    Cast({dead, nullptr});
    EXPECT_EQ(Figure(), nullptr);
    // No passive object: nothing.
    skill->passiveObjectArray.clear();
    Cast({live});
    EXPECT_EQ(Figure(), nullptr);
}

TEST_F(FierceAttackTest, AFigureWithoutTheSecondClipWaitsOneSecondForItsSecondStrike) {
    // A template of our own, without "Skill_FierceAttack02".
    quor::ObjectPoolMgr::SetCopyMaker([this](const std::string&, const std::string&) -> engine::Object* {
        return world().Instantiate(quor::OlderProjectileTemplate::kFierceAttackBuilder,
                                   nlohmann::json::parse(R"({"clips": {"Skill_FierceAttack01": 0.4},
                                                            "sensing": {"radius": 4, "check_time": 0.02}})"));
    });
    engine::Object* a = Enemy({1, 0, 4}, "A");
    engine::Object* b = Enemy({2, 0, 5}, "B");
    Pool("test/NoSecondClip");
    skill->ValueList({1});
    Cast({a, b});
    const Run run = Watch({a, b});
    ASSERT_EQ(run.strikes.size(), 2u);
    // The unknown clip counts as 1 s, which gives 0.15 + 1.0 + 0.1 = 1.25 s between the strikes.
    EXPECT_NEAR(run.strikes[1].second - run.strikes[0].second, 0.15f + 1.0f + 0.1f, 0.05f);
}

TEST_F(FierceAttackTest, ATargetDyingOrGoneMidLeapEndsThatLeapSafely) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "died");
        // The second round is set 8 units further away, clear of the enemies left over from the
        // first.
        const float z = destroy ? 12.0f : 4.0f;
        engine::Object* a = Enemy({1, 0, z}, "A");
        engine::Object* b = Enemy({2, 0, z + 1}, "B");
        engine::Object* c = Enemy({0, 0, z + 1}, "C");
        Pool();
        Cast({a, b, c});
        // Wait for the first strike, then end the second target while the figure leaps at it.
        ASSERT_TRUE(StepUntil([&] { return Hits(a) == 1; }, 100));
        // One more step, so that the figure has moved on from A and has its next target.
        Step();
        FierceAttackEffect* f = Figure();
        ASSERT_NE(f, nullptr);
        engine::Object* victim = f->CurrentTarget();
        ASSERT_TRUE(victim == b || victim == c);
        engine::Object* survivor = victim == b ? c : b;
        const int before = Hits(victim);
        if (destroy) {
            world().Destroy(victim);
        } else {
            ASSERT_TRUE(Kill(victim));
        }
        // The victim is left out of the watch, since after a destroy its pointer no longer leads
        // to a live object. The check below reads its hits only in the other round for the same
        // reason.
        const Run run = Watch({a, survivor});
        EXPECT_TRUE(run.ended);
        if (!destroy) {
            EXPECT_EQ(Hits(victim), before);  // the battle core refuses the dead
        }
        // Losing a target ends only that leap, and the figure still goes on to the remaining
        // enemy.
        EXPECT_EQ(Hits(survivor), 1);
        EXPECT_EQ(Hits(a), 1);
    }
}

TEST_F(FierceAttackTest, ACasterDestroyedOrReusedEndsItsFigureWithoutAnotherHit) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "new life");
        // Each round has its own caster and enemies, at x = -6 and x = 6, so the figures of one
        // round stay away from the enemies of the other.
        engine::Object* who = Warrior({destroy ? -6.0f : 6.0f, 0, 1});
        skill->ParentObject(who);
        const float x = destroy ? -6.0f : 6.0f;
        engine::Object* a = Enemy({x, 0, 4}, destroy ? "A1" : "A2");
        engine::Object* b = Enemy({x + 1, 0, 5}, destroy ? "B1" : "B2");
        Pool();
        Cast({a, b});
        ASSERT_NE(Figure(), nullptr);
        Steps(5);  // mid-leap
        if (destroy) {
            world().Destroy(who);
        } else {
            // The object stays in place but counts as another life, so the figure must not take it
            // for the caster that sent it.
            who->BeginNewLife();
        }
        const Run run = Watch({a, b});
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(Hits(a) + Hits(b), 0);
    }
}

TEST_F(FierceAttackTest, TailsRestartOnTheModelAtEachLeapAndWanderAfterTheTarget) {
    engine::Object* a = Enemy({1, 0, 6}, "A");
    Pool();
    Cast({a});
    FierceAttackEffect* f = Figure();
    ASSERT_NE(f, nullptr);
    auto tails = f->modelObject.Get()->GetComponentsInChildren<quor::GMFierceAttackTailObj>(true);
    ASSERT_EQ(tails.size(), 2u);
    for (auto* t : tails) {
        // Checked straight after the cast: the tails sit at the origin of their parent and already
        // move toward a point within 0.2 of the enemy.
        EXPECT_EQ(t->object().LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(t->Status(), quor::GMFierceAttackTailObj::GMFierceAttackTailObjStatus::MOVE);
        EXPECT_LT(glm::distance(t->TargetPosition(), a->Position()), 0.2f);
    }
    Steps(3);
    // Three steps make 0.03, so the distance grows by 0.01 per step.
    for (auto* t : tails) EXPECT_NEAR(t->AccuDistance(), 0.03f, 1e-5f);
    // The figure's x and z reach the target at the end of the leap, its height stays.
    const float y = f->object().Position().y;
    Steps(10);
    EXPECT_LT(
        std::hypot(f->object().Position().x - a->Position().x, f->object().Position().z - a->Position().z),
        0.7f);
    // Compared exactly, because the leap leaves the height alone and does not just bring it back.
    EXPECT_EQ(f->object().Position().y, y);
}

TEST_F(FierceAttackTest, ARealCastThroughTheActionStateSendsTheFigure) {
    engine::Object* a = Enemy({1, 0, 4}, "A");
    engine::Object* b = Enemy({2, 0, 5}, "B");
    Pool();
    auto owned = std::make_unique<FierceAttackSkill>();
    FierceAttackSkill* real = owned.get();
    real->name = "Fierce Attack";
    real->SkillIndex = 294;
    real->ActionState = battletest::State::NormalSkill;
    real->ClassType = quor::eCLASS_TYPE::CLASS_Warrior;
    real->Scope = 7.0f;
    real->UseMana = 15;
    real->MaxCoolTime = 3.0f;
    real->ValueList({3});
    real->passiveObjectArray = skill->passiveObjectArray;
    real->ParentObject(caster);
    // The controller now owns the skill. The raw pointer stays valid, because moving the
    // unique_ptr does not move the object.
    caster->GetComponent<quor::QUORSkillController>()->GetSkillInfo().push_back(std::move(owned));
    Steps(3);
    // Read right before the action, so that the difference is the cost of this cast alone.
    const int mp = Status(caster)->MP();
    Act(caster)->pushAction(battletest::State::NormalSkill);
    // The cooldown begins once the action state has really started the skill, so it serves as the
    // signal that the cast went through.
    ASSERT_TRUE(StepUntil([&] { return real->IsCoolTime(); }, 100));
    EXPECT_EQ(Status(caster)->MP(), mp - 15);
    ASSERT_NE(Figure(), nullptr);
    const Run run = Watch({a, b});
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(Hits(b), 1);
}

}  // namespace
}  // namespace projectiletest
