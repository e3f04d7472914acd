#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "battle/ai_ctrl.h"
#include "battle/self_ctrl.h"
#include "core/app_mgr.h"
#include "core/global_timer.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::AttackArea;
using quor::CharacterActionState;

// Writes the named messages its object receives into a shared log, with the receiver's name.
class Recorder : public engine::Component {
public:
    Recorder(std::shared_ptr<Strings> log, Strings names) : log_(std::move(log)) {
        for (const auto& n : names)
            OnMessage(n, [this, n](engine::Component& self, const engine::MessageArg&) {
                log_->push_back(self.object().name() + " " + n);
            });
    }

private:
    std::shared_ptr<Strings> log_;
};

class BattleEventsTest : public BattleFixture {
protected:
    Strings Only(const std::string& prefix) const {
        Strings out;
        for (const auto& s : *log)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(BattleEventsTest, TheAttackEventsReachTheActionStateInOrder) {
    engine::Object* w = Warrior();
    engine::Object* g = Goblin({0, 0, 2});
    engine::Object* aside = Goblin({4, 0, 0}, "Aside");  // outside the swing's fan
    w->AddComponent<Recorder>(
        log, Strings{"OnStartAnimation", "StartAttackHit", "EndAttackHit", "OnEndAnimation"});
    g->AddComponent<Recorder>(log, Strings{"StartBlink"});
    aside->AddComponent<Recorder>(log, Strings{"StartBlink"});
    // The machine alone: the player's controller would keep the combo going on its target.
    w->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
    Steps(3);
    Act(w)->pushAction(State::Attacking);
    ASSERT_TRUE(StepUntil([&] { return Bridge(w)->AnimStateValue() == Anim::Idle && !log->empty(); }, 80));
    // The hit moment strikes the goblin in front (the melee rays), before the recorder on the
    // attacker sees the event; the combo window opens after it.
    EXPECT_EQ(*log, (Strings{"Warrior OnStartAnimation", "Goblin StartBlink", "Warrior StartAttackHit",
                             "Warrior EndAttackHit", "Warrior OnEndAnimation"}));
    EXPECT_EQ(Act(g)->GET_ATTACK_TO_ME_OBJECT(), w);
    EXPECT_EQ(Act(aside)->GET_ATTACK_TO_ME_OBJECT(), nullptr);
}

TEST_F(BattleEventsTest, ACastRunsInTheControllersOrder) {
    engine::Object* w = Warrior();
    engine::Object* g = Goblin({0, 0, 3});
    AddSkill(w, State::Skill1, "whirl", 202);
    ProbeSkill* slash = AddSkill(w, State::NormalSkill, "slash", 201);
    slash->UseMana = 30;
    slash->MaxCoolTime = 2.0f;
    Steps(3);
    Act(w)->pushAction(State::NormalSkill);
    EXPECT_EQ(Status(w)->MP(), 70);  // spent at the start of the cast
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::NormalSkill; }, 10));
    // The targets were handed over by reference at the confirmation.
    EXPECT_EQ(slash->InTargetObject.Get(), g);
    EXPECT_EQ(&slash->InTargetObjects(), &Act(w)->AttackTargets());
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Walking; }, 100));
    // The skill's own entries; the first Endstate goes to the current skill before the change.
    EXPECT_EQ(Only("slash"), (Strings{"slash: InitState", "slash: InitAfterState", "slash: OnStartSkill 0",
                                      "slash: Endstate 0"}));
    EXPECT_EQ(Only("whirl"), Strings{"whirl: Endstate 3"});
    // Skill motions go to the bridge, not to the skill controller's OnMotionEnter.
    EXPECT_EQ(
        std::count_if(log->begin(), log->end(),
                      [](const std::string& s) { return s.find("OnMotionEnter") != std::string::npos; }),
        0);
    // Cooling now: a second request is refused; the cool time runs down in the physics step.
    EXPECT_TRUE(slash->IsCoolTime());
    Act(w)->pushAction(State::NormalSkill);
    EXPECT_EQ(Act(w)->NextState(), State::Walking);
    EXPECT_EQ(Act(w)->GetSkillState(), quor::SkillInfo::SkillState::COOLTIME);
    ASSERT_TRUE(StepUntil([&] { return !slash->IsCoolTime(); }, 150));
    Step();
    EXPECT_EQ(Act(w)->GetSkillState(), quor::SkillInfo::SkillState::NONE);
    // The scope of the skill became the sensing radius (ZyrQira2).
    EXPECT_EQ(Act(w)->GetSkillIndex(State::NormalSkill), 201);
    EXPECT_EQ(Act(w)->GetSkillIndex(State::Skill3), -1);
}

TEST_F(BattleEventsTest, AMultiHitSeriesLandsEachHitAtItsTerm) {
    engine::Object* w = Warrior({0, 0, 3});
    engine::Object* g = Goblin({0, 0, 0});
    g->AddComponent<Recorder>(log, Strings{"StartBlink"});
    Steps(2);
    AttackArea::AttackInfo series;
    series.attacker = w;
    series.multiHitNum = 3;
    series.multiHitTerm = 0.2f;
    quor::QUORSkillController::MultiDamage(g, series);
    series.multiHitNum = 99;  // the series keeps its own copy
    std::vector<float> at;
    const float start = Now();
    for (int i = 0; i < 60; ++i) {
        const std::size_t before = log->size();
        Step();
        if (log->size() > before) at.push_back(Now() - start);
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.2f, 0.021f);
    EXPECT_NEAR(at[1], 0.4f, 0.021f);
    EXPECT_NEAR(at[2], 0.6f, 0.021f);
    EXPECT_EQ(Act(g)->TimerId(), -1);
    // One hit is no series.
    series.multiHitNum = 1;
    quor::QUORSkillController::MultiDamage(g, series);
    Steps(30);
    EXPECT_EQ(log->size(), 3u);
}

TEST_F(BattleEventsTest, ASeriesEndsWithItsTargetsLife) {
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "reused from the pool" : "destroyed");
        log->clear();
        engine::Object* w = Warrior({0, 0, 3});
        engine::Object* g = Goblin({0, 0, 0});
        g->AddComponent<Recorder>(log, Strings{"StartBlink"});
        Steps(2);
        AttackArea::AttackInfo series;
        series.attacker = w;
        series.multiHitNum = 5;
        series.multiHitTerm = 0.1f;
        {
            engine::RunningAs as(Act(g));
            Act(g)->MultiDamage(series);
        }
        ASSERT_TRUE(StepUntil([&] { return log->size() == 1; }, 10));
        if (pooled) {
            // What the pool does when it hands the object out again; the series was started from
            // the character's own code, whose references follow it across lives.
            g->SetActive(false);
            g->BeginNewLife();
            g->SetActive(true);
        } else {
            world().Destroy(g);
        }
        Steps(40);
        EXPECT_EQ(log->size(), 1u);
        auto* timers = quor::GlobalTimer::InstanceIfExists();
        ASSERT_NE(timers, nullptr);
        EXPECT_TRUE(timers->timers().empty());
        world().Destroy(w);
        if (pooled) world().Destroy(g);
        Step();
    }
}

TEST_F(BattleEventsTest, PauseFreezesTheCharacter) {
    quor::AppMgr::hooks().pauseCharacter = [](engine::Object* o) { CharacterActionState::PauseCharacter(o); };
    quor::AppMgr::hooks().pauseAllCharacters = [this] { CharacterActionState::PauseAllCharacters(world()); };
    engine::Object* w = Warrior();
    engine::Object* g = Goblin({0, 0, 6});
    Steps(2);
    Move(g)->SetDestination({0, 0, -6});
    Steps(5);
    Act(w)->pushAction(State::Attacking);
    quor::AppMgr::Instance()->AllCharacterPause();
    EXPECT_EQ(Act(w)->CurState(), State::Walking);
    EXPECT_EQ(Act(w)->NextState(), State::Walking);
    EXPECT_FALSE(w->ActiveSelf());
    EXPECT_FALSE(g->ActiveSelf());
    EXPECT_FALSE(g->GetComponent<quor::AICtrl>()->enabled());
    const glm::vec3 where = g->Position();
    const float animTime = g->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).normalized_time;
    Steps(30);
    EXPECT_EQ(g->Position(), where);
    EXPECT_EQ(g->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).normalized_time, animTime);
    EXPECT_EQ(Act(w)->CurState(), State::Walking);
}

class DeterminismTest : public BattleFixture {
protected:
    Strings Run() {
        engine::SeedDefaultRandom(77);
        std::vector<engine::Object*> all = {Warrior({0, 0, 0}), Goblin({0, 0, 2.5f}, "A"),
                                            Goblin({2, 0, 2}, "B"), Goblin({-2, 0, 3}, "C")};
        Strings out;
        Steps(2);
        for (int i = 0; i < 150; ++i) {
            if (i == 5) Act(all[0])->pushAction(State::Attacking);
            if (i == 40) Act(all[0])->pushAction(State::NormalSkill);
            if (i % 7 == 0)
                for (std::size_t k = 1; k < all.size(); ++k) {
                    quor::AttackArea::AttackInfo hit = Act(all[0])->GetActionAttackInfo();
                    hit.KnockBack = 100;
                    hit.multiHitNum = 2;
                    hit.multiHitTerm = 0.1f;
                    quor::QUORSkillController::MultiDamage(all[k], hit);
                    if (i % 21 == 0) Act(all[k])->ChangeState(State::Hit);
                }
            if (i == 90) Act(all[1])->pushAction(State::Chasing);
            Step();
            std::string line;
            for (engine::Object* o : all) {
                const glm::vec3 p = o->Position();
                line += std::to_string(static_cast<int>(Act(o)->CurState())) + "/" +
                        std::to_string(static_cast<int>(Act(o)->NextState())) + "/" +
                        std::to_string(static_cast<int>(Bridge(o)->AnimStateValue())) + " " +
                        std::to_string(std::lround(p.x * 1000)) + "," +
                        std::to_string(std::lround(p.z * 1000)) + " " + std::to_string(Act(o)->HitCount()) +
                        ";";
            }
            for (const auto& t : Act(all[0])->AttackTargets()) line += t ? t->name() : "-";
            out.push_back(line);
        }
        for (engine::Object* o : all) world().Destroy(o);
        Steps(2);
        return out;
    }
};

TEST_F(DeterminismTest, TheSameInputsGiveTheSameStateLog) {
    // The timers run before the characters in both runs (the managers are made first in a game).
    quor::GlobalTimer::Instance();
    AddSkill(Warrior({30, 0, 30}), State::NormalSkill, "unused", 1);  // a bystander far away
    const Strings first = Run();
    const Strings second = Run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "step " << i << "\n"
                                       << first[i - 1] << "\n"
                                       << second[i - 1] << "\n"
                                       << first[i - 2] << "\n"
                                       << second[i - 2];
    // Something happened: flinches and an attack show in the log.
    EXPECT_NE(first[20], first[0]);
}

}  // namespace
}  // namespace battletest
