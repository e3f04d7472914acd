/*
 * Drives CharacterEffectShow, which shows effects when a figure's animator reaches set points of a
 * motion. Records, pushed by a test or loaded at the figure's first frame, are gathered into
 * composers, each with a list of groups. A reported state entry wakes the composers whose tag,
 * condition and controller match and arms their groups; in later frames an armed group fires once
 * the animator is in a state with the tag and its normalized time has reached startDelayRate.
 * Pooled effects come from the shared ObjectPoolMgr and return to it when their time is over. A
 * test usually calls Figure, Record, Enter and then Step, in that order.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <sqlite3.h>

#include "core/app_mgr.h"
#include "core/ui/f_component.h"
#include "data/sqlite_test.h"
#include "effects_fixture.h"
#include "lobby/lobby_ui_manager.h"
#include "support/test_paths.h"

namespace effectstest {
namespace {

using quor::CharacterEffectShow;

class CharacterEffectShowTest : public EffectsFixture {};

TEST_F(CharacterEffectShowTest, RecordsGroupByTagClipConditionAndAnimatorAndPoolOneCopyEach) {
    Figure();
    Record("Attack1", 0.2f);
    Record("Attack1", 0.6f);
    Record("Attack1", 0.1f, glm::vec3(0.0f), 1, "Other_Clip");
    // The first two records agree in all grouping fields and share a composer; the third differs
    // in its clip alone and gets its own.
    ASSERT_EQ(show->Composers().size(), 2u);
    EXPECT_EQ(show->Composers()[0].attackEffectList.size(), 2u);
    EXPECT_EQ(show->Composers()[1].animationName_, "Other_Clip");
    // The pool counts one copy per record, not per composer: three records, three copies.
    EXPECT_EQ(quor::ObjectPoolMgr::Instance()->GetPushObjectNum("skill", quor::eUnitType::CharacterEffect, 1),
              3);
    // The extra motions make fresh copies: nothing is pooled for them.
    Record("ani_00", 0.0f, glm::vec3(0.0f), 5);
    EXPECT_EQ(quor::ObjectPoolMgr::Instance()->GetPushObjectNum("skill", quor::eUnitType::CharacterEffect, 5),
              0);

    // Both composers of the tag start; each group fires once at its own time.
    Enter("Attack1", Anim::Attack1);
    EXPECT_TRUE(show->Composers()[0].IsWake() && show->Composers()[1].IsWake());
    // The 0.1 record of the second composer fires first, so a count of two marks the 0.2 group and
    // a count of three the 0.6 group. The first effect is still showing at that point, so the
    // count does reach three.
    int shownAt02 = -1, shownAt06 = -1;
    for (int i = 0; i < 60; ++i) {
        Step();
        const float t = animator->GetCurrentStateInfo(0).normalized_time;
        const std::size_t n = Shown().size();
        if (n == 2 && shownAt02 < 0) shownAt02 = i;
        if (n == 3 && shownAt06 < 0) {
            shownAt06 = i;
            // Ten steps make 0.2 of this motion, so one step is 0.02 and the slack is just over
            // one frame.
            EXPECT_GE(t, 0.6f - 0.021f);
        }
    }
    EXPECT_GE(shownAt02, 0);
    EXPECT_GT(shownAt06, shownAt02);
    Steps(3);
    EXPECT_FALSE(show->Composers()[0].IsWake()) << "asleep once every group fired";
}

TEST_F(CharacterEffectShowTest, StatesWithoutTagsConditionsAndOtherControllersStartNothing) {
    struct Case {
        const char* what;
        Anim motion;
        int condition;
        const char* animatorName;
    };
    // Each row breaks one condition for starting: the first two report a motion that has no tag,
    // the third has a record with a condition other than 0, and the fourth names a controller the
    // figure does not use.
    const Case cases[] = {{"Skill3 has no tag", Anim::Skill3, 0, "Fig"},
                          {"Waiting has no tag", Anim::Waiting, 0, "Fig"},
                          {"a condition other than 0", Anim::Attack1, 1, "Fig"},
                          {"another controller's record", Anim::Attack1, 0, "Fig_Other"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object* f = Figure();
        Record(c.motion == Anim::Attack1 ? "Attack1" : "Skill3", 0.0f, glm::vec3(0.0f), 1, "Fig_Attack",
               c.condition, c.animatorName);
        // The animator is put in Attack1 in all four cases, so a missing effect cannot be blamed
        // on the animator being in an untagged state.
        Enter("Attack1", c.motion);
        Steps(30);
        EXPECT_FALSE(show->Composers().front().IsWake());
        EXPECT_TRUE(Shown().empty());
        world().Destroy(f);
        Step();
    }
}

TEST_F(CharacterEffectShowTest, WithWingsWornTheMovesUseWingTagsButTheAttacksKeepTheirs) {
    Figure(glm::vec3(0.0f), 0.0f, true);
    // All the weight moves to layer 1 before any entry is reported, because the composer looks for
    // the layer of full weight when it wakes.
    animator->SetLayerWeight(0, 0.0f);
    animator->SetLayerWeight(1, 1.0f);
    Record("Attack1", 0.0f);
    Record("Idle", 0.0f, glm::vec3(0.0f), 1, "Fig_Idle");
    Record("Idle_Wing", 0.0f, glm::vec3(0.0f), 1, "Fig_WingIdle");
    // The entry is reported directly, without playing a state, so the wing layer stays in its
    // idle.
    show->OnAnimStateEnter(Anim::Attack1);
    EXPECT_TRUE(show->Composers()[0].IsWake());
    // The composer watches the layer of full weight: the wing layer.
    EXPECT_EQ(show->Composers()[0].currentLayer_, 1);
    show->OnAnimStateEnter(Anim::Idle);
    // With wings worn, Idle is looked up as Idle_Wing: the plain record sleeps and the wing record
    // wakes.
    EXPECT_FALSE(show->Composers()[1].IsWake());
    EXPECT_TRUE(show->Composers()[2].IsWake());
    Step();
    // The Attack1 composer is awake with a delay of 0 as well, but the layer it watches is in a
    // state without its tag, so it holds back.
    EXPECT_EQ(Shown().size(), 1u) << "only the wing layer's idle fires; its state carries Idle_Wing";
}

TEST_F(CharacterEffectShowTest, EffectsStandWhereTheyWerePlacedAndLiveForTheirDuration) {
    // An offset of one unit along the record's x: in front of the figure whatever its yaw; for
    // an extra motion along the figure's own right.
    struct Case {
        float yaw;
        const char* tag;
        const char* state;
        Anim motion;
        glm::vec3 expected;
    };
    // The offset (1, 0.5, 0) is the same in all three rows. For an attack, the record's x becomes
    // the figure's forward: world +z at yaw 0 and +x at yaw 90. For the extra motion x stays the
    // figure's right, which is +x at yaw 0.
    const Case cases[] = {{0.0f, "Attack1", "Attack1", Anim::Attack1, {0.0f, 0.5f, 1.0f}},
                          {90.0f, "Attack1", "Attack1", Anim::Attack1, {1.0f, 0.5f, 0.0f}},
                          {0.0f, "ani_00", "Dance", Anim::ani_00, {1.0f, 0.5f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at yaw " + std::to_string(c.yaw));
        const glm::vec3 at(3.0f, 0.0f, 3.0f);
        engine::Object* f = Figure(at, c.yaw);
        const bool extra = std::string(c.tag) == "ani_00";
        Record(c.tag, 0.0f, glm::vec3(1.0f, 0.5f, 0.0f), extra ? 5 : 1, extra ? "Fig_Dance" : "Fig_Attack");
        // Outside bundles the resource manager loads no template: the test gives it.
        if (extra)
            show->EffectComposers().front().attackEffectList.front().effectTemplateObject =
                Tpl("skill/effect/Fx_Goblin_Dust.tpl");
        Enter(c.state, c.motion);
        Step();
        // The extra motion's effect is a fresh copy and not a pooled one, so it is looked up by
        // name.
        engine::Object* fx =
            extra ? world().Find("Fx_Goblin_Dust") : (Shown().empty() ? nullptr : Shown().front());
        ASSERT_NE(fx, nullptr);
        const glm::vec3 placed = fx->Position();
        EXPECT_NEAR(glm::distance(placed, at + c.expected), 0.0f, 1e-4f);
        EXPECT_EQ(fx->Parent(), nullptr) << "not attached to the figure";
        // The figure walks on; the effect stays and ends after its duration: the particle
        // system's 0.6 s for the slash, the record's 2 s for the dust without particles.
        f->SetPosition(at + glm::vec3(5.0f, 0.0f, 0.0f));
        const float born = Now();
        const float life = extra ? 2.0f : 0.6f;
        // At its end the effect may be destroyed or merely switched off; the Ref reads as null in
        // the first case, so the final check can accept either.
        const engine::Ref<engine::Object> ref = fx;
        // The loop stops 0.05 s short of the end, where the effect must still be there, and the
        // five steps after it cross the end.
        while (Now() - born < life - 0.05f) {
            Step();
            ASSERT_TRUE(ref.Get() && ref->ActiveInHierarchy()) << "gone early at " << Now() - born;
            EXPECT_EQ(ref->Position(), placed);
        }
        Steps(5);
        EXPECT_TRUE(!ref.Get() || !ref->ActiveInHierarchy()) << "ends with its duration";
        world().Destroy(f);
        Step();
    }
}

TEST_F(CharacterEffectShowTest, ArmedGroupsStayArmedAfterTheMotionIsLeftAndFireWhenItComesBack) {
    Figure();
    Record("Attack1", 0.5f);
    Enter("Attack1", Anim::Attack1);
    Steps(10);  // 0.2 of the motion
    // Play changes the animator alone and reports no entry, so the composer is not told that the
    // motion was left at 0.2, before the delay of 0.5.
    animator->Play("Idle", 0, 0.0f);
    Steps(40);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(show->Composers().front().IsWake()) << "still armed";
    // The composer's wake state and the group's own flag are separate; both must hold for the
    // group to fire later.
    EXPECT_TRUE(show->Composers().front().attackEffectList.front().bWake);
    // Back in a state with the tag (no new entry reported) at or past the delay: it fires.
    animator->Play("Attack1", 0, 0.6f);
    // The motion resumes at 0.6, already past the delay of 0.5, so the group is due at once.
    Steps(2);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(CharacterEffectShowTest, DelaysCountWholeLoopsAndZeroFiresOnTheFirstFrame) {
    Figure();
    Record("Attack1", 0.0f);
    // Normalized time keeps counting over loops, so 1.2 means 0.2 into the second pass. The other
    // effect index lets Shown(5) see this record apart from the first.
    Record("Attack1", 1.2f, glm::vec3(0.0f), 5);
    Enter("Attack1", Anim::Attack1);
    Step();
    EXPECT_EQ(Shown().size(), 1u) << "delay 0: the first frame in the state";
    EXPECT_TRUE(Shown(5).empty());
    ASSERT_TRUE(StepUntil([&] { return Shown(5).size() == 1; }, 100));
    EXPECT_GE(animator->GetCurrentStateInfo(0).normalized_time, 1.2f) << "during the second loop";
    // The upper bound shows that the effect comes soon after 1.2 and does not wait for the loop to
    // finish.
    EXPECT_LT(animator->GetCurrentStateInfo(0).normalized_time, 1.3f);
}

TEST_F(CharacterEffectShowTest, ReEnteringAStateRearmsEveryGroup) {
    Figure();
    Record("Attack1", 0.0f);
    Enter("Attack1", Anim::Attack1);
    Step();
    ASSERT_EQ(Shown().size(), 1u);
    Enter("Attack1", Anim::Attack1);
    Step();
    // The first effect is only one frame old and still showing, so the single pooled copy is taken
    // and a second one has to be made.
    EXPECT_EQ(Shown().size(), 2u) << "the pool grows by itself when its copies are in use";
}

TEST_F(CharacterEffectShowTest, AReleaseTimerOfAnEarlierLifeDoesNotEndTheEffectsNextLife) {
    Figure();
    Record("Attack1", 0.0f);
    Enter("Attack1", Anim::Attack1);
    Step();
    ASSERT_EQ(Shown().size(), 1u);
    engine::Object* fx = Shown().front();
    // Given back early, then handed out again before the first life's 0.6 s are over.
    quor::ObjectPoolMgr::Instance()->ReturnObject(quor::eUnitType::CharacterEffect, fx);
    // Five steps pass between the two lives, so with frames of 0.02 s the first life's release
    // would fall about 0.48 s into the second, inside the loop below that runs to 0.55 s.
    Steps(5);
    Enter("Attack1", Anim::Attack1);
    Step();
    ASSERT_EQ(Shown().size(), 1u);
    // The test needs the very same object: a timer left from the first life could do nothing to a
    // different copy.
    ASSERT_EQ(Shown().front(), fx) << "the same object, a new life";
    const float reborn = Now();
    while (Now() - reborn < 0.55f) {
        Step();
        ASSERT_EQ(Shown().size(), 1u) << "ended by the old life's timer at " << Now() - reborn;
    }
    // The new life still has to end at its own 0.6 s, so the old timer must not have been dropped
    // together with the new one.
    Steps(5);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CharacterEffectShowTest, RecordsLoadedFromOutsideStillPlayAfterThePoolHandsTheFigureOutAgain) {
    engine::Object* f = Figure();
    f->MarkLifeDomain();
    Record("Attack1", 0.0f);  // set-up code outside the figure
    f->BeginNewLife();        // as the pool does when it hands the figure out again
    Enter("Attack1", Anim::Attack1);
    Step();
    // The composer was set up in the figure's earlier life. If it took the figure for gone after
    // BeginNewLife, nothing would show.
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(CharacterEffectShowTest, TheBattleFiguresPlayTheirClassRecordsAtTheirMotions) {
    // The warrior of the fixture loads the records of its class at its first frame.
    Step();
    auto* effects = caster->GetComponent<CharacterEffectShow>();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->RecordKey(), "Warrior");
    // One composer per record here: the controller with the warrior's weapon, and the other one.
    ASSERT_EQ(effects->Composers().size(), 3u);
    EXPECT_EQ(effects->Composers()[0].animationTag_, "Attack1");
    EXPECT_EQ(Bridge(caster)->animator()->ControllerName(), "Warrior_A");
    const glm::vec3 at = caster->Position();
    // The attack goes through the character's own actions instead of Enter, so the state entry has
    // to reach CharacterEffectShow by the path used in battle.
    Act(caster)->pushAction(battletest::State::Attacking);
    ASSERT_TRUE(StepUntil([&] { return !Shown().empty(); }, 60)) << "the attack motion's effect";
    engine::Object* fx = Shown().front();
    // One unit in front of the warrior (facing +z), one up; the record's delay is 0.3 of the
    // 0.8 s motion.
    EXPECT_NEAR(glm::distance(fx->Position(), at + glm::vec3(0.0f, 1.0f, 1.0f)), 0.0f, 0.05f);
    // The tolerance of 0.05 of a 0.8 s motion is 0.04 s, or two frames of 0.02 s.
    EXPECT_NEAR(Bridge(caster)->animator()->GetCurrentStateInfo(0).normalized_time, 0.3f, 0.05f);
}

TEST_F(CharacterEffectShowTest, FiguresWithoutRecordsOrAnimatorPlayNothing) {
    engine::Object* plain = world().CreateObject("Plain");
    auto* noAnimator = plain->AddComponent<quor::CharacterEffectShow>();
    noAnimator->PushEffect(1, "skill/effect", "Fx_Warrior_Slash", "Fig_Attack", "Attack1", 1.0f, 0.0f,
                           glm::vec3(0.0f), glm::vec3(0.0f), 0, "Fig", "", -1);
    // The record is kept even without an animator, but its composer has no figure, so the entry
    // reported next must pass without effect.
    EXPECT_EQ(noAnimator->Composers().front().ParentObject(), nullptr);
    noAnimator->OnAnimStateEnter(Anim::Attack1);
    Steps(5);
    EXPECT_TRUE(Shown().empty());
    // A monster's name with no rows: nothing is loaded.
    engine::Object* g = Enemy({5, 0, 5}, "Nobody");
    Step();
    // The component is there but stays empty: a name without rows is no error.
    EXPECT_TRUE(g->GetComponent<quor::CharacterEffectShow>()->Composers().empty());
}

TEST_F(CharacterEffectShowTest, WithUseSqliteTheFigureLoadsItsRowsOfTheDatabaseUntilACellIsNoNumber) {
    const auto dir = testsupport::FreshDir("effects-chr-effect-db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "chrEffect.db").string().c_str(), &db), SQLITE_OK);
    // Four rows in load order: a good one for Figure, one for another character, one for Figure
    // whose tableId 'one' is no number, and a good one for Figure. The last is there to prove that
    // the bad cell ends the load and does not merely skip its own row, since it would otherwise
    // add a second composer.
    const char* sql =
        "CREATE TABLE CHR_EFFECT_SHOW (tableId TEXT, character TEXT, clipname TEXT, tag TEXT, effectIndex "
        "TEXT,"
        " condition TEXT, path TEXT, effectName TEXT, effectLifeTime TEXT, startDelayRate TEXT,"
        " animatorName TEXT, posX TEXT, posY TEXT, posZ TEXT, rotX TEXT, rotY TEXT, rotZ TEXT, attachBone "
        "TEXT,"
        " extra TEXT);"
        "INSERT INTO CHR_EFFECT_SHOW VALUES ('1', 'Figure', 'Fig_Attack', 'Attack1', '7', '0', "
        "'skill/effect',"
        " 'Fx_Warrior_Slash', '2', '0.25', 'Fig', '1', '0.5', '0', '0', '90', '0', 'Hand_R', 'x');"
        "INSERT INTO CHR_EFFECT_SHOW VALUES ('1', 'Other', 'Fig_Attack', 'Attack1', '7', '0', 'skill/effect',"
        " 'Fx_Warrior_Slash', '2', '0.5', 'Fig', '0', '0', '0', '0', '0', '0', '', '');"
        "INSERT INTO CHR_EFFECT_SHOW VALUES ('one', 'Figure', 'Fig_Idle', 'Idle', '7', '0', 'skill/effect',"
        " 'Fx_Warrior_Slash', '2', '0.5', 'Fig', '0', '0', '0', '0', '0', '0', '', '');"
        "INSERT INTO CHR_EFFECT_SHOW VALUES ('1', 'Figure', 'Fig_Dance', 'ani_00', '7', '0', 'skill/effect',"
        " 'Fx_Warrior_Slash', '2', '0.5', 'Fig', '0', '0', '0', '0', '0', '0', '', '');";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // A database opened earlier is closed before the folder changes, and CopyDB comes last, when
    // both the folder and UseSqlite are set.
    quor::SqliteTest::Close();
    quor::SqliteTest::SetDatabaseFolder(dir);
    quor::AppMgr::Instance()->ConfigData()->UseSqlite = true;
    quor::SqliteTest::CopyDB();

    Figure();
    Step();  // the first frame loads
    // The rows are in the composers by now, so the database can be closed before the checks.
    quor::SqliteTest::Close();
    quor::SqliteTest::SetDatabaseFolder({});
    ASSERT_EQ(show->Composers().size(), 1u)
        << "the row of another figure is not taken; the bad cell ends the load";
    const auto& g = show->Composers().front().attackEffectList.at(0);
    EXPECT_FLOAT_EQ(g.startDelayRate, 0.25f);
    EXPECT_EQ(g.position, glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(g.effectLifeTime, 2.0f);
    Enter("Attack1", Anim::Attack1);
    // The loaded delay of 0.25 falls due after about 13 steps, well within the 30 allowed.
    EXPECT_TRUE(StepUntil([&] { return !Shown().empty(); }, 30));
}

// A screen without behaviour of its own; the test only switches its panel on and off.
class PlainScreen : public quor::FComponent {};

TEST_F(CharacterEffectShowTest, InTheLobbyEffectsWaitForTheRouletteScreen) {
    engine::Object* m = world().CreateObject("LobbyManager");
    auto* lobby = m->AddComponent<quor::LobbyUIManager>();
    engine::Object* panel = world().CreateObject("RoulettePanel", m);
    panel->AddComponent<PlainScreen>();
    // The panel and its screen are already in place under the manager when the screens are
    // registered.
    lobby->RegisterScreens();
    panel->SetActive(false);
    // The wait for the roulette screen applies in the lobby scene, so the scene type must be set
    // before any effect falls due.
    quor::AppMgr::Instance()->SetSceneType(quor::SCENETYPE::LOBBY);

    // On the ground layer, as the roulette's figure asks.
    const int ground = 8;
    Figure();
    // PushEffect is called directly because the layer for the effect is its last argument.
    show->PushEffect(1, "skill/effect", "Fx_Warrior_Slash", "Fig_Attack", "Attack1", 2.0f, 0.3f,
                     glm::vec3(0.0f), glm::vec3(0.0f), 0, "Fig", "", ground);
    Enter("Attack1", Anim::Attack1);
    // Thirty steps take the motion to about 0.6, well past the delay of 0.3, so only the hidden
    // screen holds the effect back.
    Steps(30);
    EXPECT_TRUE(Shown().empty()) << "the roulette screen is hidden";
    EXPECT_TRUE(show->Composers().front().attackEffectList.front().bWake) << "still armed";
    panel->SetActive(true);
    Step();
    ASSERT_EQ(Shown().size(), 1u) << "fires at once: the state still carries the tag, the delay has passed";
    EXPECT_EQ(Shown().front()->layer(), ground);
    // The layer has to reach the children too, not just the effect's root object.
    for (engine::Object* child : Shown().front()->Children()) EXPECT_EQ(child->layer(), ground);
    // AppMgr is shared between tests, so the scene type is put back; otherwise later tests would
    // find their effects held as in the lobby.
    quor::AppMgr::Instance()->SetSceneType(quor::SCENETYPE::NONE);
}

TEST(CharacterEffectShowTables, TagsColumnsAndLookups) {
    using Col = CharacterEffectShow::EffectShowColumn;
    // Having no entry in the table is what keeps a state from starting effects, so absence is
    // checked here rather than an empty tag.
    EXPECT_EQ(CharacterEffectShow::aniStateToNormalTag().count(Anim::Skill3), 0u);
    EXPECT_EQ(CharacterEffectShow::aniStateToWingTag().count(Anim::Waiting), 0u);
    // Attacks and extra motions keep their plain tag with wings worn, while NormalSkill gets the
    // _Wing form.
    EXPECT_EQ(CharacterEffectShow::aniStateToWingTag().at(Anim::Attack2), "Attack2");
    EXPECT_EQ(CharacterEffectShow::aniStateToWingTag().at(Anim::NormalSkill), "NormalSkill_Wing");
    EXPECT_EQ(CharacterEffectShow::aniStateToWingTag().at(Anim::ani_10), "ani_10");
    // The lookup goes from column name to key and is case-sensitive: "StartDelayRate" finds
    // nothing and yields Max, which stands for no match.
    EXPECT_EQ(CharacterEffectShow::FindKeyByValue(CharacterEffectShow::effectShowToStr(), "startDelayRate"),
              Col::startDelayRate);
    EXPECT_EQ(CharacterEffectShow::FindKeyByValue(CharacterEffectShow::effectShowToStr(), "StartDelayRate"),
              Col::Max);
    // The CSV heading carries the value type in braces behind the column name, unlike the plain
    // name used for the database.
    EXPECT_EQ(CharacterEffectShow::effectShowToCSVStr().at(Col::posX), "posX{double}");
}

}  // namespace
}  // namespace effectstest
