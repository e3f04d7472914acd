// The monster AI: the creation delay, patrol, sensing and chase, the attack chosen by the AI rules
// or at random, the reach of a chase, a target lost mid-chase, the pause after an attack, potions
// and the automatic play of the player's character; the same seed repeats a battle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/ai_ctrl.h"
#include "battle/ai_info.h"
#include "battle/self_ctrl.h"
#include "battle/stage_manager.h"
#include "battle/zzz_character.h"
#include "core/app_mgr.h"
#include "core/object_pool_mgr.h"
#include "data/data_set.h"
#include "data/game_info.h"
#include "data/skill_table.h"
#include "data/sqlite_test.h"
#include "support/state_test_util.h"

#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::AICtrl;
using quor::AIInfo;

// Checks the AI at two levels: the rule list alone, loaded and queried without a battle, and the
// controller inside a world stepped frame by frame. The controller tests build characters with the
// fixture's helpers, bring a goblin into Chasing with a known target, and then either call one AI
// method directly or step the world, reading the outcome mostly from the next state the character
// has requested. The configuration, the pool's copy maker, the AI's link callbacks and the default
// random generator are shared beyond a single object, so they have to be set before the characters
// that depend on them act. The closing test plays a small battle twice from one seed and compares
// the logs.
class AICtrlTest : public BattleFixture {
protected:
    AICtrlTest() = default;
    // The copy maker installed by UsePool captures this fixture, so it is taken out before the
    // fixture goes; otherwise the pool would keep a callback into a destroyed object.
    ~AICtrlTest() override { quor::ObjectPoolMgr::SetCopyMaker(nullptr); }

    static AICtrl* Ai(engine::Object* o) { return o->GetComponent<AICtrl>(); }
    // The player's character played by its AI.
    engine::Object* AutoWarrior(const glm::vec3& at) {
        engine::Object* w = Warrior(at);
        // The player's own controller goes off before the AI goes on, so the two do not drive the
        // same character at once.
        w->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
        Ai(w)->SetEnabled(true);
        return w;
    }
    // A character without an AI or a mover to be a target: only a status.
    engine::Object* Dummy(const glm::vec3& at, const std::string& name = "Dummy") {
        engine::Object* o = world().CreateObject(name);
        o->SetTag("Player");
        o->SetPosition(at);
        // The status gives the target a life value, which a test can set to 0 to make it count as
        // dead.
        o->AddComponent<quor::CharacterStatus>();
        return o;
    }
    // A goblin standing in Chasing with a target `offset` away as its only target, its attack
    // timer out.
    engine::Object* ChasingGoblin(const glm::vec3& offset, engine::Object*& target) {
        engine::Object* g = Goblin(glm::vec3(0.0f));
        Step();
        // The offset is taken after the first step, from where the goblin stands then, since it
        // may already have started to patrol.
        target = Dummy(g->Position() + offset);
        Act(g)->PushAttackTarget(target);
        Chase(g);
        return g;
    }
    // Into Chasing (ChaseStart picks the attack), then the attack timer out.
    void Chase(engine::Object* g, engine::Object* target = nullptr, const glm::vec3& offset = {}) {
        // The last attack's motion played out, with the controller off meanwhile.
        Ai(g)->SetEnabled(false);
        // The steps come before the poll so that an attack requested just before this call gets
        // under way. Polling at once could read the idle animation from before the attack and end
        // the wait too early.
        Steps(3);
        EXPECT_TRUE(StepUntil([&] {
            const State s = Act(g)->CurState();
            return Bridge(g)->AnimStateValue() <= Anim::Idle && s != State::Waiting;
        }));
        Ai(g)->SetEnabled(true);
        Act(g)->ChangeState(State::Walking);
        Act(g)->ChangeState(State::Chasing);
        // A running timer holds back the strike during the step that enters Chasing; with the
        // timer already out, the goblin could leave the state before the check below sees it. The
        // timer is set to 0 at the end, so the caller's next Chasing() may strike.
        Ai(g)->attackTimer = 5.0f;
        Step();
        EXPECT_EQ(Act(g)->CurState(), State::Chasing) << g->name() << " " << Now();
        // The target is placed after the step because the goblin may have moved during it. This
        // way the distance is exactly the offset when the caller goes on. Without a target
        // argument nothing is moved.
        if (target) target->SetPosition(g->Position() + offset);
        Ai(g)->attackTimer = 0.0f;
    }
    void UsePool() {
        // Gives the pool a way to make new objects: the asset is looked up by bundle and path, and
        // its template builder is run in this world. It has to be installed before a monster is
        // created through the stage manager.
        quor::ObjectPoolMgr::SetCopyMaker([this](const std::string& bundle, const std::string& path) {
            auto asset = source_(bundle, path);
            // The cast is needed because a lambda without a declared return type must deduce the
            // same type from each return, and a bare nullptr would not match the object pointer
            // returned below.
            if (!asset || !asset->templateInfo()) return static_cast<engine::Object*>(nullptr);
            return world().Instantiate(asset->templateInfo()->builder, asset->templateInfo()->params);
        });
    }
};

// --- the rules ---

struct RuleCase {
    const char* name;
    std::vector<quor::AIDataBase> rules;
    // Runs parallel to the rules: entry i is the number of times rule i has already been used, so
    // both lists need the same length.
    std::vector<int> uses;
    int hp;
    // The random draw is passed in rather than made inside, which makes the rate check exact: a
    // rule passes when the roll is not above its rate.
    int roll;
    int chosen;  // index, -1 none
};

// Each case fills a fresh rule list and asks for the index chosen at a given life percentage and
// roll. A life condition holds strictly below its value, with 0 meaning no condition; importance
// is searched from 0 upwards, and a rule that fails its rate or has spent its uses gives way to
// the next candidate.
TEST(AIInfoRules, TheRuleForAChaseByHpConditionImportanceRateAndUses) {
    using S = quor::CharacterActionStateTypes::State;
    // The four numbers after the state are life condition, rate, use limit and importance. A use
    // limit of 0 means unlimited, as the rules with 0 are chosen without any use left to count.
    const quor::AIDataBase hp30{1, "Low", S::Skill1, 30, 100, 0, 0};
    const quor::AIDataBase always{2, "Always", S::Attacking, 0, 100, 0, 0};
    const quor::AIDataBase imp1full{3, "Imp1", S::Skill2, 0, 100, 0, 1};
    // Paired with the importance-1 rule listed before it: a roll of 40 is within the rate of 50,
    // so this one wins at index 1 despite its later place, while a roll of 70 fails and the choice
    // falls back to index 0.
    const quor::AIDataBase imp0half{4, "Imp0", S::Skill1, 0, 50, 0, 0};
    const quor::AIDataBase twice{5, "Twice", S::Skill3, 0, 100, 2, 0};
    const quor::AIDataBase imp4{6, "Never", S::Skill3, 0, 100, 0, 4};
    const quor::AIDataBase rate0{7, "Rate0", S::Skill3, 0, 0, 0, 2};
    const RuleCase cases[] = {
        {"HP condition 30 holds at 29 %", {hp30}, {0}, 29, 0, 0},
        {"HP condition 30 fails at 30 %", {hp30}, {0}, 30, 0, -1},
        {"HP condition 0 always holds", {always}, {0}, 100, 99, 0},
        {"importance 0 first when its rate passes", {imp1full, imp0half}, {0, 0}, 100, 40, 1},
        {"importance 1 when the importance-0 rate fails", {imp1full, imp0half}, {0, 0}, 100, 70, 0},
        {"use limit not reached", {twice}, {1}, 100, 0, 0},
        {"use limit reached", {twice, imp1full}, {2, 0}, 100, 0, 1},
        {"importance 4 is never chosen", {imp4}, {0}, 100, 0, -1},
        {"rate 0 passes a roll of 0 only", {rate0}, {0}, 100, 0, 0},
        {"rate 0 fails a roll of 1", {rate0}, {0}, 100, 1, -1},
        {"no rules", {}, {}, 50, 0, -1},
    };
    for (const RuleCase& c : cases) {
        AIInfo info;
        for (std::size_t i = 0; i < c.rules.size(); ++i) {
            const auto& r = c.rules[i];
            info.Push(r.skillIndex_, r.skillName_, r.actionState_, r.HpCondition_, r.Rate_, r.UseNum_,
                      r.Importance_);
            // Push takes the rule's data but no use count, so the count is set on the rule just
            // added, which is the last in the list.
            info.Rules().back().USE(c.uses[i]);
        }
        EXPECT_EQ(info.FindSkillState(c.hp, c.roll), c.chosen) << c.name;
    }
}

TEST(AIInfoRules, LoadsFromTheSkillTableByMonsterIdElseByName) {
    const auto& tables = statetest::DataSet();
    using S = quor::CharacterActionStateTypes::State;
    // A copy, so the rows added here do not reach the data set that other tests share.
    quor::SkillTable table = *tables.skill;
    table.AIs.push_back({90, 1, "Typo", "Atacking", "Tester", 0, 100, 0, 0, -1});
    table.AIs.push_back({91, 2, "Other", "Skill2", "Goblin", 0, 100, 0, 0, 7777});  // Goblin's name, other id

    AIInfo byName;
    byName.CharacterName("Tester");
    // Without a parent object there is no monster id to go by, so the character name selects the
    // rows.
    byName.PushData_GameTable(&table);
    ASSERT_EQ(byName.Rules().size(), 1u);
    EXPECT_EQ(byName.Rules()[0].Data().actionState_, S::Walking);  // a misspelt state requests Walking

    AIInfo empty;  // no character name: no rules
    empty.PushData_GameTable(&table);
    EXPECT_TRUE(empty.Rules().empty());

    // The monster id decides for a monster: the Goblin row of another id is not its own.
    engine::World world;
    engine::Object* goblin = world.CreateObject("Goblin");
    auto* setup = goblin->AddComponent<quor::ZzzCharacter>();
    setup->characterName_ = "Goblin";
    setup->monsterId_ = 1001;
    AIInfo monster;
    monster.ParentObject(goblin);
    monster.PushData_GameTable(&table);
    // Matching by name would also let in row 91 with its Skill2 state and break the count of one.
    ASSERT_EQ(monster.Rules().size(), 1u);
    EXPECT_EQ(monster.Rules()[0].Data().actionState_, S::Attacking);
}

// Columns are looked up by name, and numbers may arrive as integers or as text. Reading stops at
// the first value that is not an integer and reports failure, but keeps the rules read up to then;
// a missing column gives a default instead of a failure.
TEST(AIInfoRules, DatabaseRowsFindTheirColumnsByNameAndStopAtANonInteger) {
    using S = quor::CharacterActionStateTypes::State;
    quor::DataTable t;
    for (const char* c : {"SkillIndex", "SkillName", "HpCondition", "Rate", "UseNum", "Importance"})
        t.Columns.push_back({c, quor::DataValueType::Text});
    // The life condition is a real integer while its neighbours are text; both kinds must come out
    // as numbers, here 30 and 40.
    t.Rows.push_back({std::string("7"), std::string("Cleave"), std::int64_t{30}, std::string("40"),
                      std::string("2"), std::string("1")});
    t.Rows.push_back({std::string("8"), std::string("Bad"), std::string("x1"), std::string("40"),
                      std::string("0"), std::string("0")});
    // This row is valid in itself. It is here to show that reading ends at the bad row before it
    // rather than skipping that row, so the list stays at one rule.
    t.Rows.push_back({std::string("9"), std::string("After"), std::string("0"), std::string("40"),
                      std::string("0"), std::string("0")});
    AIInfo info;
    EXPECT_FALSE(info.PushRows(t));
    ASSERT_EQ(info.Rules().size(), 1u);  // the rules before the bad row stay
    const auto& d = info.Rules()[0].Data();
    EXPECT_EQ(d.skillIndex_, 7);
    EXPECT_EQ(d.skillName_, "Cleave");
    EXPECT_EQ(d.actionState_, S::Nothing);  // no ActionState column
    EXPECT_EQ(d.HpCondition_, 30);
    EXPECT_EQ(d.Rate_, 40);
    EXPECT_EQ(d.UseNum_, 2);
    EXPECT_EQ(d.Importance_, 1);

    quor::DataTable u;  // only a state column: every number 0; an unknown state is Walking
    u.Columns.push_back({"ActionState", quor::DataValueType::Text});
    u.Rows.push_back({std::string("Skill3")});
    u.Rows.push_back({std::string("Skil3")});
    AIInfo only;
    EXPECT_TRUE(only.PushRows(u));
    ASSERT_EQ(only.Rules().size(), 2u);
    EXPECT_EQ(only.Rules()[0].Data().actionState_, S::Skill3);
    EXPECT_EQ(only.Rules()[0].Data().Rate_, 0);
    EXPECT_EQ(only.Rules()[1].Data().actionState_, S::Walking);
}

// Our data set: every monster has rules, every rule names a state and a monster of the tables.
TEST(AIInfoRules, EveryMonsterOfTheDataSetHasRulesThatNameAState) {
    const auto& tables = statetest::DataSet();
    const auto& states = quor::CharacterActionStateTypes::StrToStateEnumDic();
    for (const auto& row : tables.skill->AIs) {
        // Loading turns an unknown state text into Walking without an error, so a misspelling in
        // the data would show up only as a monster that does not attack. This check names the row
        // instead.
        EXPECT_TRUE(states.count(row.ActionState)) << "AI row " << row.ID << ": " << row.ActionState;
        // A rule of importance 4 is never chosen, so a row outside 0 to 3 could be present and
        // still have no effect.
        EXPECT_TRUE(row.Importance >= 0 && row.Importance <= 3) << "AI row " << row.ID;
        EXPECT_TRUE(row.Rate >= 0 && row.Rate <= 100) << "AI row " << row.ID;
    }
    for (const auto& m : tables.game->Monsters) {
        const auto rules = tables.skill->FindAllAI([&](const auto& r) { return r.MonsterID == m.ID; });
        EXPECT_FALSE(rules.empty()) << "monster " << m.ID;
        // The name must agree with the id because rules are also selected by character name, when
        // there is no monster id or when they come from the database.
        for (const auto* r : rules) EXPECT_EQ(r->CharacterName, m.File) << "AI row " << r->ID;
    }
}

TEST_F(AICtrlTest, WithTheSqliteSourceTheRulesComeFromTheAIDatabase) {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    // Falls back to a build folder relative to the working directory when the environment variable
    // is not set.
    quor::SqliteTest::SetDatabaseFolder(std::filesystem::path(b ? b : "build") / "StreamingAssets");
    // A failed ASSERT returns from the test at once, so the database is closed and the folder
    // reset in a destructor, which also runs on that path.
    struct Restore {
        ~Restore() {
            quor::SqliteTest::Close();
            quor::SqliteTest::SetDatabaseFolder({});
        }
    } restore;
    // The source switch and the character name are both set before the step, so they are in place
    // when the rules are read for this character.
    quor::AppMgr::Instance()->ConfigData()->UseSqlite = true;
    engine::Object* g = Goblin({0, 0, 0}, "DarkKnight");
    g->GetComponent<quor::ZzzCharacter>()->characterName_ = "DarkKnight";
    Step();
    const auto& rules = Ai(g)->Info().Rules();
    const auto want =
        statetest::DataSet().skill->FindAllAI([](const auto& r) { return r.CharacterName == "DarkKnight"; });
    // The loop below indexes both lists together, so their sizes must match first. Comparing entry
    // by entry also requires the database to return the rows in the table's order.
    ASSERT_EQ(rules.size(), want.size());
    // Guards against two empty lists agreeing and the test passing without comparing anything.
    ASSERT_FALSE(rules.empty());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const auto& d = rules[i].Data();
        EXPECT_EQ(d.skillIndex_, want[i]->SkillIndex);
        EXPECT_EQ(d.skillName_, want[i]->SkillName);
        EXPECT_EQ(d.actionState_,
                  quor::CharacterActionStateTypes::StrToStateEnumDic().at(want[i]->ActionState));
        EXPECT_EQ(d.HpCondition_, want[i]->HpCondition);
        EXPECT_EQ(d.Rate_, want[i]->Rate);
        EXPECT_EQ(d.UseNum_, want[i]->UseNum);
        EXPECT_EQ(d.Importance_, want[i]->Importance);
    }
}

// --- the controller in a battle world ---

TEST_F(AICtrlTest, AMonsterMadeForASlotWaitsItsCreationDelay) {
    UsePool();
    // A target stands close by from the start, so what keeps the goblin from chasing is its
    // creation delay and not the lack of someone to chase.
    engine::Object* w = Warrior({2.0f, 0, 0});
    w->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
    quor::StageManager::SpawnSlot slot;
    slot.kMonsterID = 1001;
    slot.kCreateDelay = 0.5f;
    Steps(5);
    engine::Object* g = quor::StageManager::Instance()->CreateMonster(slot);
    ASSERT_NE(g, nullptr);
    const float made = Now();
    EXPECT_TRUE(Ai(g)->IsCreateWaiting());
    float chased = -1.0f;
    for (int i = 0; i < 100 && chased < 0.0f; ++i) {
        Step();
        if (Act(g)->CurState() == State::Chasing) chased = Now();
        // The state is checked only while the delay still runs. The small margin keeps rounding in
        // the summed frame times from counting the last frame as too early.
        if (Now() < made + 0.5f - 1e-4f) {
            EXPECT_EQ(Act(g)->CurState(), State::Walking) << Now();
            EXPECT_EQ(Ai(g)->PatrolState(), AICtrl::Patrol::Wait) << Now();
        }
    }
    ASSERT_GT(chased, 0.0f);
    // Its rules are the Goblin's of the skill table, by its monster id.
    ASSERT_EQ(Ai(g)->Info().Rules().size(), 1u);
    EXPECT_EQ(Ai(g)->Info().Rules()[0].Data().actionState_, State::Attacking);
    EXPECT_GE(chased - made, 0.5f - 1e-4f);
    // The chase may start a few frames after the delay: at 0.02 s a step, the 0.1 s allowed here
    // is five steps.
    EXPECT_LE(chased - made, 0.6f);
    EXPECT_FALSE(Ai(g)->IsCreateWaiting());
}

// Watches 600 steps of patrol, twelve seconds, and records each new destination and each change
// from walking to waiting. Destinations must lie within the walk range of the base position, and
// waits within the range given by the base wait.
TEST_F(AICtrlTest, WithoutATargetAMonsterPatrolsAroundItsBase) {
    engine::Object* g = Goblin({4.0f, 0, 4.0f});
    Ai(g)->waitBaseTime = 0.4f;
    Ai(g)->walkRange = 2.0f;
    EXPECT_EQ(Ai(g)->PatrolState(), AICtrl::Patrol::Wait);
    Step();  // the wait of a fresh start is 0: a destination at once
    const glm::vec3 base = Ai(g)->BasePosition();
    EXPECT_NEAR(base.x, 4.0f, 1e-3f);
    EXPECT_EQ(Ai(g)->PatrolState(), AICtrl::Patrol::Walking);
    std::vector<glm::vec3> destinations;
    int waits = 0;
    AICtrl::Patrol last = AICtrl::Patrol::Wait;
    for (int i = 0; i < 600; ++i) {
        Step();
        const glm::vec3 d = Move(g)->TargetPos();
        if (destinations.empty() || destinations.back() != d) destinations.push_back(d);
        const AICtrl::Patrol now = Ai(g)->PatrolState();
        if (now == AICtrl::Patrol::Wait && last == AICtrl::Patrol::Walking) {
            ++waits;
            // An arrival: the wait is drawn from the base wait to one and a half times it.
            EXPECT_GE(Ai(g)->waitTime, 0.4f - 0.03f);
            EXPECT_LE(Ai(g)->waitTime, 0.6f);
        }
        last = now;
        EXPECT_EQ(Act(g)->CurState(), State::Walking);
    }
    EXPECT_GE(waits, 2);
    ASSERT_GE(destinations.size(), 3u);
    for (const glm::vec3& d : destinations) {
        if (d == glm::vec3(0.0f)) continue;  // the fresh mover's
        EXPECT_LE(std::hypot(d.x - base.x, d.z - base.z), 2.0f + 1e-3f);
    }
    EXPECT_GE(destinations.size(), 4u);  // it walked from one to the next
}

TEST_F(AICtrlTest, AWaitingMonsterNoticesATargetOnlyOnceItsWaitIsOver) {
    engine::Object* g = Goblin({0, 0, 0});
    Ai(g)->walkRange = 1.0f;
    Step();
    ASSERT_TRUE(StepUntil([&] { return Ai(g)->PatrolState() == AICtrl::Patrol::Wait; }));
    // The drawn wait is replaced by a known one, and the warrior is placed only after that, so the
    // time to the chase can be measured against exactly one second.
    Ai(g)->waitTime = 1.0f;
    const float start = Now();
    Warrior(g->Position() + glm::vec3(2.5f, 0, 0))->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return Act(g)->CurState() == State::Chasing; }, 150));
    EXPECT_GE(Now() - start, 1.0f - 1e-4f);
}

// The strike is decided on the full distance in space, and a target exactly at the reach is still
// struck. In the raised case the ground distance of 1.9 is within 2.0, but with 1.0 of height the
// distance is about 2.15, so the chase goes on.
TEST_F(AICtrlTest, AChaseStrikesAtMostAtTheReachMeasuredInSpace) {
    struct Case {
        const char* name;
        glm::vec3 at;
        bool strikes;
    } cases[] = {
        {"exactly at the reach", {2.0f, 0.0f, 0.0f}, true},
        {"just beyond", {2.01f, 0.0f, 0.0f}, false},
        {"near on the ground but higher up", {1.9f, 1.0f, 0.0f}, false},
        {"well within", {0.0f, 0.0f, 1.5f}, true},
    };
    for (const Case& c : cases) {
        engine::Object* target = nullptr;
        engine::Object* g = ChasingGoblin(c.at, target);
        ASSERT_EQ(Act(g)->CurState(), State::Chasing) << c.name;
        const float reach = Ai(g)->AttackDistance(Ai(g)->PushState());
        EXPECT_FLOAT_EQ(reach, 2.0f) << c.name;  // no skills: the controller's range
        // Called directly instead of stepping the world, so neither character moves between
        // placing the target and the decision, and the border cases at 2.0 and 2.01 stay exact.
        Ai(g)->Chasing();
        if (c.strikes) {
            // Without rules the attack state is drawn at random, so the test excludes the two
            // states that are not attacks instead of naming one.
            EXPECT_NE(Act(g)->NextState(), State::Chasing) << c.name;
            EXPECT_NE(Act(g)->NextState(), State::Walking) << c.name;
            // Turned to strike at it.
            glm::vec3 to = target->Position() - g->Position();
            // The height is dropped because turning changes only the heading on the ground.
            to.y = 0.0f;
            EXPECT_GT(glm::dot(g->Forward(), glm::normalize(to)), 0.99f) << c.name;
        } else {
            EXPECT_EQ(Act(g)->NextState(), State::Chasing) << c.name;
        }
        // Both are removed before the next case, so its goblin cannot pick up a target left over
        // from this one.
        world().Destroy(g);
        world().Destroy(target);
        Step();
    }
}

TEST_F(AICtrlTest, AChaseWhoseTargetIsLostEndsInWalking) {
    enum class Loss { Dies, Deactivated, Destroyed, Pooled };
    for (Loss loss : {Loss::Dies, Loss::Deactivated, Loss::Destroyed, Loss::Pooled}) {
        engine::Object* target = nullptr;
        // Four units is beyond the reach of 2.0, so the goblin is still walking to its target when
        // the target is lost.
        engine::Object* g = ChasingGoblin({4.0f, 0, 0}, target);
        Step();
        EXPECT_EQ(Act(g)->CurState(), State::Chasing);
        EXPECT_NEAR(Move(g)->TargetPos().x, target->Position().x, 0.05f);  // walking to it
        switch (loss) {
            case Loss::Dies:
                target->GetComponent<quor::CharacterStatus>()->Hp_ = 0;
                break;
            case Loss::Deactivated:
                target->SetActive(false);
                break;
            case Loss::Destroyed:
                world().Destroy(target);
                break;
            case Loss::Pooled:
                // The object still exists and is still active here, but it has begun another life,
                // as a pooled object does when reused. The goblin must not go on chasing it as if
                // it were the same target.
                target->BeginNewLife();
                break;
        }
        Steps(2);
        EXPECT_EQ(Act(g)->NextState(), State::Walking) << static_cast<int>(loss);
        EXPECT_EQ(Act(g)->MainAttackTarget(), nullptr);
        world().Destroy(g);
        // In the Destroyed case the pointer is no longer valid at this point, so it must not be
        // used again.
        if (loss != Loss::Destroyed) world().Destroy(target);
        Step();
    }
}

TEST_F(AICtrlTest, TheAttackComesFromTheRuleUntilItsUsesAreSpent) {
    engine::Object* target = nullptr;
    engine::Object* g = ChasingGoblin({1.0f, 0, 0}, target);
    AIInfo& info = Ai(g)->Info();
    // The rules are replaced after the goblin's first entry into Chasing, so that pick does not
    // use up the new rule.
    info.Rules().clear();
    info.Push(0, "Twice", State::Attacking, 0, 100, 2, 0);
    // The rule allows two uses: rounds 0 and 1 select it, and round 2 finds it spent and falls
    // back to the attack state list. The count therefore stays at 2 after three attacks.
    for (int round = 0; round < 3; ++round) {
        Chase(g, target, {1.0f, 0, 0});
        if (round < 2) {
            ASSERT_NE(Ai(g)->SelectedRule(), nullptr) << round;
        } else {
            EXPECT_EQ(Ai(g)->SelectedRule(), nullptr);  // used up: a random attack state
            const auto& list = Ai(g)->AttackStateList();
            EXPECT_NE(std::find(list.begin(), list.end(), Ai(g)->PushState()), list.end());
        }
        Ai(g)->Chasing();
        EXPECT_NE(Act(g)->NextState(), State::Chasing) << round;
    }
    EXPECT_EQ(info.Rules()[0].USE(), 2);

    // A rule whose state text was misspelt requests Walking.
    info.Rules().clear();
    info.Push(0, "Typo", State::Walking, 0, 100, 0, 0);
    Chase(g, target, {1.0f, 0, 0});
    Ai(g)->Chasing();
    EXPECT_EQ(Act(g)->NextState(), State::Walking);
}

// With the delay switched off, the attack is followed directly by another chase. With it on, the
// monster goes to Walking with a new attack timer between 0 and 2 seconds.
TEST_F(AICtrlTest, AfterAnAttackTheMonsterChasesAgainOrPausesByTheSwitch) {
    for (bool noDelay : {true, false}) {
        quor::AppMgr::Instance()->ConfigData()->NoneAttackDelay = noDelay;
        engine::Object* w = Warrior({1.2f, 0, 0});
        w->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
        // A large life keeps the warrior standing through the attack, so the state that follows is
        // not caused by the loss of the target.
        Status(w)->MAX_HP(100000);
        engine::Object* g = Goblin({0, 0, 0});
        g->GetComponent<quor::CharacterActionState>()->isSuperArmorMode = false;
        ASSERT_TRUE(StepUntil([&] { return Act(g)->CurState() == State::Attacking; }, 300)) << noDelay;
        ASSERT_TRUE(StepUntil([&] { return Act(g)->NextState() != State::Attacking; }, 300)) << noDelay;
        if (noDelay) {
            EXPECT_EQ(Act(g)->NextState(), State::Chasing);
        } else {
            EXPECT_EQ(Act(g)->NextState(), State::Walking);
            EXPECT_GE(Ai(g)->attackTimer, 0.0f);
            EXPECT_LE(Ai(g)->attackTimer, 2.0f);
        }
        world().Destroy(g);
        world().Destroy(w);
        Step();
    }
}

TEST_F(AICtrlTest, TheAutoPlayedPlayerPressesAPotionAtItsThreshold) {
    std::vector<int> pressed;
    // Records the button instead of using an item; 0 is the life potion and 1 the mana potion.
    // Returning true reports the press as accepted.
    AICtrl::Link().pressConsumable = [&](int button) {
        pressed.push_back(button);
        return true;
    };
    engine::Object* w = AutoWarrior({0, 0, 0});
    Step();
    // One second holds two intervals of 0.5 s, hence two presses where a potion is due. Low means
    // strictly below 50 %, so 49 triggers and 50 does not; when life and mana are both low, as
    // with 40 and 10, life goes first.
    struct Case {
        int hp, mp;
        std::vector<int> want;  // presses over one second
    } cases[] = {
        {40, 10, {0, 0}},  // low life: the life potion, once every 0.5 s
        {60, 10, {1, 1}},  // life fine, mana low: the mana potion
        {49, 80, {0, 0}},  // 49 % is low
        {50, 50, {}},      // neither
    };
    for (const Case& c : cases) {
        // With both maxima at 100 the values in the table can be read directly as percentages.
        Status(w)->MAX_HP(100);
        Status(w)->MAX_MP(100);
        Status(w)->Hp_ = c.hp;
        Status(w)->Mp_ = c.mp;
        // Twenty-five steps are half a second, one full interval. The presses made meanwhile are
        // then dropped, so the count covers this case's values alone.
        Steps(25);  // let the interval come round
        pressed.clear();
        Steps(50);  // one second
        EXPECT_EQ(pressed, c.want) << c.hp << " " << c.mp;
    }
    // A monster drinks nothing.
    engine::Object* g = Goblin({10, 0, 10});
    Status(g)->Hp_ = 1;
    Act(w)->IS_MY_CONTROL(false);
    pressed.clear();
    Steps(50);
    EXPECT_TRUE(pressed.empty());
}

// Formats two numbers into a fixed buffer; snprintf cuts off longer text rather than writing past
// the end. With three decimals, 3 and 0 become 3.000 0.000, so positions in two logs must agree to
// the third decimal to compare equal.
std::string Fmt(const char* f, double a, double b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

TEST_F(AICtrlTest, InMissionModeThePatrolCentresOnTheBattlesMovePosition) {
    int updates = 0;
    glm::vec3 movePos(6.0f, 0.0f, -6.0f);
    // The position is captured by reference, so the later assignment to the local variable moves
    // the patrol centre without setting the callback again.
    AICtrl::Link().movePos = [&]() -> std::optional<glm::vec3> { return movePos; };
    AICtrl::Link().updateMovePos = [&] { ++updates; };
    engine::Object* w = AutoWarrior({0, 0, 0});
    Ai(w)->AIMODE(AICtrl::AIMode::Mission);
    Ai(w)->walkRange = 1.0f;
    Steps(3);
    EXPECT_EQ(Ai(w)->BasePosition(), movePos);
    EXPECT_GE(updates, 1);  // no target and the wait out: the manager moves its position on
    const glm::vec3 d = Move(w)->TargetPos();
    EXPECT_LE(std::hypot(d.x - movePos.x, d.z - movePos.z), 1.0f + 1e-3f);
    movePos = glm::vec3(-4.0f, 0.0f, 3.0f);
    Step();
    EXPECT_EQ(Ai(w)->BasePosition(), movePos);
}

TEST_F(AICtrlTest, AHitMonsterTakesItsAttackerAsATarget) {
    engine::Object* g = Goblin({0, 0, 0});
    engine::Object* far = Dummy({12.0f, 0, 0}, "Archer");  // beyond its sensing
    Step();
    // The attacker is recorded first, because HitStart takes the new target from that record. At
    // 12 units it is out of sensing range, so it cannot have become the target in another way.
    Act(g)->GET_ATTACK_TO_ME_OBJECT(far);
    Ai(g)->HitStart();
    EXPECT_EQ(Act(g)->MainAttackTarget(), far);
}

TEST_F(AICtrlTest, ADeadMonsterGoesBackToItsPoolAndTheAutoPlayersDeathEndsTheBattle) {
    UsePool();
    int gameOvers = 0;
    AICtrl::Link().playerDied = [&] { ++gameOvers; };
    engine::Object* g = quor::StageManager::Instance()->CreateMonster(1001, glm::vec3(2, 0, 2));
    ASSERT_NE(g, nullptr);
    // The handle turns empty once its object is destroyed, which lets the test tell a parked
    // monster from a destroyed one.
    engine::Ref<engine::Object> ref = g;
    Step();
    Status(g)->Hp_ = 0;
    Act(g)->ChangeState(State::Died);
    // The AI switches itself off when the death has been played out, so this marks the end of the
    // death rather than its start.
    ASSERT_TRUE(StepUntil([&] { return !Ai(g)->enabled(); }, 300));
    EXPECT_FALSE(g->ActiveInHierarchy());  // parked in its pool, not destroyed
    EXPECT_TRUE(ref);
    EXPECT_EQ(gameOvers, 0);

    engine::Object* w = AutoWarrior({0, 0, 0});
    Step();
    // Marks the warrior as the player's own character before it dies; the goblin's death above,
    // without that mark, must not report the end of the battle.
    Act(w)->IS_MY_CONTROL(true);
    Status(w)->Hp_ = 0;
    Act(w)->ChangeState(State::Died);
    ASSERT_TRUE(StepUntil([&] { return !Ai(w)->enabled(); }, 300));
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(w->ActiveInHierarchy());  // the player's character stays
    // Further steps after the death show that the report is not repeated while the body stays in
    // the scene.
    Steps(20);
    EXPECT_EQ(gameOvers, 1);  // once
}

// The auto-played warrior against three weak goblins.
class AutoPlayTest : public AICtrlTest {
protected:
    // Returns the event log: every state change of every character, with its step and position.
    Strings Run(bool* cleared) {
        // Seeded before any character is made, so the draws during creation and in the battle both
        // follow the same sequence in each run.
        engine::SeedDefaultRandom(4242);
        engine::Object* w = AutoWarrior({0, 0, 0});
        Status(w)->MAX_HP(100000);
        // Skills for the skill motions its model has, beyond its MP: its attacks are the normal one.
        int index = 1;
        // The comma joins the mana cost and the increment into one statement, so both belong to
        // the loop body and the four skills get the names and indices 1 to 4.
        for (State s : {State::NormalSkill, State::Skill1, State::Skill2, State::Skill3})
            AddSkill(w, s, "Dear" + std::to_string(index), index)->UseMana = 1000, ++index;
        std::vector<engine::Object*> all{w};
        const glm::vec3 at[] = {{3.0f, 0, 0}, {-2.0f, 0, 2.5f}, {0.5f, 0, -3.5f}};
        for (int i = 0; i < 3; ++i) {
            engine::Object* g = Goblin(at[i], "G" + std::to_string(i));
            Status(g)->MAX_HP(10);
            all.push_back(g);
        }
        // Handles are kept instead of the raw pointers because goblins may be destroyed during the
        // battle, and a handle then yields null.
        std::vector<engine::Ref<engine::Object>> refs(all.begin(), all.end());
        // The negative values are markers outside the states: -1 means nothing logged yet, so the
        // starting state is recorded too, and -2 means the disappearance has been logged, so it
        // appears once.
        std::vector<int> last(all.size(), -1);
        Strings events;
        *cleared = false;
        for (int step = 0; step < 3000 && !*cleared; ++step) {
            Step();
            *cleared = true;
            for (std::size_t i = 0; i < refs.size(); ++i) {
                engine::Object* o = refs[i].Get();
                // Each step starts from cleared, and one goblin that exists and is not in Died
                // overturns it. Index 0 is the warrior and does not count.
                if (i > 0 && o && Act(o)->CurState() != State::Died) *cleared = false;
                if (!o) {
                    if (last[i] != -2)
                        events.push_back(std::to_string(step) + " #" + std::to_string(i) + " gone");
                    last[i] = -2;
                    continue;
                }
                const int s = static_cast<int>(Act(o)->CurState());
                if (s == last[i]) continue;
                last[i] = s;
                events.push_back(std::to_string(step) + " #" + std::to_string(i) + " " + std::to_string(s) +
                                 " " + Fmt("%.3f %.3f", o->Position().x, o->Position().z));
            }
        }
        // Whoever is left is removed, since the second run takes place in the same world and must
        // start without the first run's characters.
        for (auto& r : refs)
            if (engine::Object* o = r.Get()) world().Destroy(o);
        Steps(2);
        return events;
    }
};

// Both runs share one world and differ in nothing but the moment they start, so equal logs show
// that the battle depends on the seed and not on elapsed time or leftovers.
TEST_F(AutoPlayTest, TheAutoPlayedWarriorClearsAGroupOfGoblinsAndTheSameSeedRepeatsIt) {
    bool cleared = false;
    const Strings first = Run(&cleared);
    EXPECT_TRUE(cleared) << testing::PrintToString(first);
    bool again = false;
    const Strings second = Run(&again);
    EXPECT_TRUE(again);
    EXPECT_EQ(first, second);
    // Four starting entries and one end for each of three goblins already make seven, so more than
    // eight means that some fighting was logged in between.
    EXPECT_GT(first.size(), 8u);
}

}  // namespace
}  // namespace battletest
