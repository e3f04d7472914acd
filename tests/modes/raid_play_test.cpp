// The raid played end to end on the real client, offline: from the raid panel's attack button
// into "Raid_Stage", the player's character played automatically until the raid result opens.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/character_generator_ctrl.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/ui/ui_parameter.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/raid_stage.h"
#include "support/composed_client.h"
#include "support/ui_driver.h"

namespace {

// The client offline at a seed, with the widget driver and the frame loops the raid tests share.
template <class Base>
class RaidClient : public Base {
protected:
    // `ui` is built from the world of `client`, so `client` has to exist first. The members are
    // declared in that order below, and C++ constructs them in declaration order whatever this
    // list says.
    explicit RaidClient(std::uint32_t seed) : client("raid-play", Options(seed)), ui(client.app().world()) {}
    static quor::AppOptions Options(std::uint32_t seed) {
        // Starts from the shared offline options and changes the seed alone, so two runs of a
        // fixture differ in their options only through it.
        auto options = testsupport::ComposedClient::OfflineOptions();
        options.seed = seed;
        return options;
    }
    engine::World& world() { return client.app().world(); }
    // Frames until `done` holds, at most `frames`.
    template <class F>
    bool Until(F done, int frames) {
        // `done` is tested before a frame is run, so a condition that already holds costs no
        // frame. It is called again for the return value, which lets the last frame still count;
        // the predicate therefore has to stand being asked twice in a row.
        for (int i = 0; i < frames && !done(); ++i) client.RunFrames(1);
        return done();
    }
    // A scene counts only once loading is over. This matters when the raid is entered from the
    // raid itself, where the active scene's name is the same before and after the switch.
    bool InScene(const std::string& scene) {
        quor::AppMgr* app = quor::AppMgr::Instance();
        return app && !app->IsLoading() && world().scenes().ActiveSceneName() == scene;
    }
    // Frames with the player's character played automatically once it is there, until `done`.
    template <class F>
    bool AutoPlayUntil(F done, int frames) {
        // Auto play is switched on once per call. The generator or its character may not exist in
        // the first frames after the scene opens, so the lookup is repeated on each check until a
        // player is found, and then skipped.
        bool autoPlay = false;
        return Until(
            [&] {
                if (!autoPlay) {
                    const auto* generator = world().template FindComponent<quor::CharacterGeneratorCtrl>();
                    if (engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr) {
                        quor::StageRun::TurnOnAutoPlay(*player);
                        autoPlay = true;
                    }
                }
                return done();
            },
            frames);
    }

    // Declared before `ui`, which drives this client's world; being destroyed in reverse order,
    // `ui` goes first.
    testsupport::ComposedClient client;
    testsupport::UiDriver ui;
};

class RaidPlay : public RaidClient<::testing::Test> {
protected:
    // One fixed seed for both tests of this fixture; the spread over seeds is left to `RaidEnd`.
    RaidPlay() : RaidClient(7) {}
    // The test Warrior against the first stage's monster strength, in the lobby.
    void EnterLobby() {
        // An ASSERT in a helper returns from the helper only, so a caller has to ask
        // HasFatalFailure() before it goes on.
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        quor::AppMgr::Instance()->ConfigData()->GameType = quor::eGameType::ZyrQira2;
        quor::GameInfo* info = quor::GameInfo::Instance();
        ASSERT_TRUE(info->TestAccountCharData(quor::eCLASS_TYPE::CLASS_Warrior));
        // Row 1 is put into the account state before the lobby loads, so the raid starts from a
        // strength other than a fresh start's.
        const auto* stat = info->ZyrOnlineData()->FindMonsterStat(1);
        ASSERT_NE(stat, nullptr);
        quor::DungeonMonsterCorrectData& d = info->DungeonMonData;
        d.nMonLevel = stat->Level;
        d.nMonHP = stat->HP;
        d.nDamageMin = stat->damagemin;
        d.nDamageMax = stat->damagemax;
        d.nDefense = stat->defence;
        d.nAttackRating = stat->attackrating;
        d.nSuccessfulBlocking = stat->successfulbloking;
        // A stage chosen before does not decide the raid's battle.
        quor::UIParameter::Instance().SetParameter(quor::UIParameter::EParamType::Select_StageLevel, 2);
        ASSERT_TRUE(quor::AppMgr::Instance()->LoadScene("Lobby", quor::SCENETYPE::LOBBY, 0.0f));
        ASSERT_TRUE(Until([&] { return InScene("Lobby") && quor::LobbyUIManager::Instance(); }, 30 * 10));
    }
};

TEST_F(RaidPlay, TheAttackButtonPlaysTheRaidToItsResultWhoseOkReturnsToTheLobby) {
    EnterLobby();
    // Without this stop a failed setup would run on into LobbyUIManager::Instance(), which may be
    // null.
    if (HasFatalFailure()) return;
    std::vector<quor::BattleScreens::Result> shown;
    quor::BattleScreens::SetListener([&](const quor::BattleScreens::Result& r) { shown.push_back(r); });
    quor::LobbyUIManager::Instance()->ShowUI("RaidPanel", 0.0f);
    // Gives the panel 15 frames to open before a button in its first row is pressed.
    client.RunFrames(15);
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/RaidPanel/List/0/AttackBtn"));
    ASSERT_TRUE(Until([&] { return InScene(quor::RaidStage::kScene); }, 30 * 10));
    EXPECT_TRUE(quor::GameInfo::Instance()->RaidStage);
    quor::BattleAreaManager* manager = quor::BattleAreaManager::Current();
    ASSERT_NE(manager, nullptr) << "the raid's own battle-area manager is selected";

    // The return value is not needed: after a timeout `shown` is empty and the size check below
    // fails. Two results reported in the same frame would fail it as well.
    AutoPlayUntil([&] { return !shown.empty(); }, 30 * 60 * 10);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().screen, quor::BattleScreens::kResultRaidPopup);
    // Unhooks the listener, which captured the local `shown` by reference.
    quor::BattleScreens::SetListener(nullptr);
    quor::GameUIManager* game = quor::GameUIManager::Instance();
    ASSERT_NE(game, nullptr);
    // The listener hears of the result apart from the popup becoming active, so the popup gets up
    // to 30 frames to appear.
    ASSERT_TRUE(Until([&] { return game->IsActiveUI("ResultRaidPopup"); }, 30));
    EXPECT_FALSE(game->IsActiveUI("GameRewardsResultPopup"));
    // Read before the press, so that the measured time covers the whole switch, from the button to
    // the lobby being ready.
    const double pressed = world().clock().RealTimeSeconds();
    ASSERT_TRUE(ui.Press("UI Root/GameUIManager/ResultRaidPopup/Main/OKBtn"));
    EXPECT_TRUE(ui.IsActive("UI Root/GameUIManager/LoadingPopup"));
    EXPECT_TRUE(Until([&] { return InScene("Lobby"); }, 30 * 10));
    // The switch takes its minimum of 3.5 s.
    const double took = world().clock().RealTimeSeconds() - pressed;
    EXPECT_GE(took, 3.5);
    // The upper bound leaves one second over the minimum for the loading itself and for the frame
    // steps of the wait.
    EXPECT_LT(took, 4.5);
    EXPECT_EQ(quor::AppMgr::Instance()->SceneType(), quor::SCENETYPE::LOBBY);
}

// Enters the raid twice: first by the attack button, then from inside the raid by tapping the
// notice's background, so the second switch loads the scene that is already active.
TEST_F(RaidPlay, ATapOnTheRaidNoticeEntersTheRaid) {
    EnterLobby();
    if (HasFatalFailure()) return;
    quor::LobbyUIManager::Instance()->ShowUI("RaidPanel", 0.0f);
    client.RunFrames(15);
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/RaidPanel/List/0/AttackBtn"));
    ASSERT_TRUE(Until([&] { return InScene(quor::RaidStage::kScene); }, 30 * 10));
    quor::GameUIManager* game = quor::GameUIManager::Instance();
    ASSERT_NE(game, nullptr);
    game->ShowUI("RaidNotiPopup", 0.0f, true);
    client.RunFrames(15);
    // The start flag is put back to false because this second entry does not pass through a new
    // lobby.
    quor::GameInfo::Instance()->SetStartGame(false);
    ASSERT_TRUE(ui.Press("UI Root/GameUIManager/RaidNotiPopup/BG"));
    EXPECT_TRUE(quor::GameInfo::Instance()->RaidStage);
    EXPECT_TRUE(ui.IsActive("UI Root/GameUIManager/LoadingPopup"));
    // The wait below cannot tell the old raid scene from the new one by name. Seeing the load
    // under way first proves that a switch began, and InScene() then stays false until it has
    // finished.
    EXPECT_TRUE(quor::AppMgr::Instance()->IsLoading());
    EXPECT_TRUE(Until([&] { return InScene(quor::RaidStage::kScene) && quor::BattleAreaManager::Current(); },
                      30 * 10));
}

// Every raid played offline ends with its result: in either game type, whatever monster strength
// the account state held before (the placeholders of a fresh start, the zeros of a broken answer,
// the strength of a stage played last) and over seeds. The raid is fought by its scene's own wave
// at the strength of row 3 of the monster strength table; in the tower game type it is no tower
// floor (no floor built into its area, no tower result awaited).

using quor::DungeonMonsterCorrectData;
using quor::eGameType;

// FreshStart has no branch in the test: it leaves the strength as client start and account setup
// made it. The other two overwrite it before the lobby loads.
enum class Before { FreshStart, Zeros, Stage5 };

// Cases() fills this by position, so the member order has to match its {type, before, seed}.
struct Case {
    eGameType type;
    Before before;
    std::uint32_t seed;
};

// GoogleTest wants unique names of letters, digits and underscores, so the parts are joined
// without separators: ZyrQira2 with Stage5 and seed 7 gives "StageStage5Seed7".
std::string Name(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    std::string name = c.type == eGameType::ZyrQira2 ? "Stage" : "Tower";
    name += c.before == Before::FreshStart ? "Fresh" : c.before == Before::Zeros ? "Zeros" : "Stage5";
    return name + "Seed" + std::to_string(c.seed);
}

// The full product: 2 game types, 3 earlier strengths and 7 seeds make 42 cases, each a whole raid
// played to its end.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (eGameType type : {eGameType::ZyrQira2, eGameType::DivazudeDevud})
        for (Before before : {Before::FreshStart, Before::Zeros, Before::Stage5})
            for (std::uint32_t seed : {1u, 2u, 3u, 5u, 7u, 11u, 13u}) cases.push_back({type, before, seed});
    return cases;
}

// Used both to plant row 5 as the earlier strength and to build the expected row 3, so the two go
// through the same field mapping.
void Copy(DungeonMonsterCorrectData& d, const quor::ZyrOnlineDataTable::MonsterStat::Param& s) {
    d.nMonLevel = s.Level;
    d.nMonHP = s.HP;
    d.nDamageMin = s.damagemin;
    d.nDamageMax = s.damagemax;
    d.nDefense = s.defence;
    d.nAttackRating = s.attackrating;
    d.nSuccessfulBlocking = s.successfulbloking;
}

class RaidEnd : public RaidClient<::testing::TestWithParam<Case>> {
protected:
    // GetParam() may be used here because GoogleTest sets the parameter before it constructs the
    // fixture.
    RaidEnd() : RaidClient(GetParam().seed) {}
};

TEST_P(RaidEnd, TheRaidIsFoughtByItsOwnWaveAtRowThreeAndEndsWithTheRaidResult) {
    const Case c = GetParam();
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::AppMgr::Instance()->ConfigData()->GameType = c.type;
    quor::GameInfo* info = quor::GameInfo::Instance();
    ASSERT_TRUE(info->TestAccountCharData(quor::eCLASS_TYPE::CLASS_Warrior));
    const auto* row3 = info->ZyrOnlineData()->FindMonsterStat(3);
    const auto* row5 = info->ZyrOnlineData()->FindMonsterStat(5);
    ASSERT_TRUE(row3 && row5);
    // Done after TestAccountCharData(), so the account setup cannot replace the planted values.
    if (c.before == Before::Zeros) info->DungeonMonData = DungeonMonsterCorrectData{0, 0, 0, 0, 0, 0, 0};
    if (c.before == Before::Stage5) Copy(info->DungeonMonData, *row5);
    ASSERT_TRUE(quor::AppMgr::Instance()->LoadScene("Lobby", quor::SCENETYPE::LOBBY, 0.0f));
    ASSERT_TRUE(Until([&] { return InScene("Lobby") && quor::LobbyUIManager::Instance(); }, 30 * 10));

    std::vector<std::string> shown;
    quor::BattleScreens::SetListener(
        [&](const quor::BattleScreens::Result& r) { shown.push_back(r.screen); });
    quor::LobbyUIManager::Instance()->ShowUI("RaidPanel", 0.0f);
    client.RunFrames(15);
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/RaidPanel/List/0/AttackBtn"));
    DungeonMonsterCorrectData expected;
    Copy(expected, *row3);
    // A reference to the live state, compared right after the press and before the wait for the
    // scene. With Stage5, an attack that wrote nothing would leave row 5 here and fail wherever
    // the two rows differ.
    const DungeonMonsterCorrectData& d = info->DungeonMonData;
    EXPECT_EQ(d.nMonLevel, expected.nMonLevel);
    EXPECT_EQ(d.nMonHP, expected.nMonHP);
    EXPECT_EQ(d.nDamageMin, expected.nDamageMin);
    EXPECT_EQ(d.nDamageMax, expected.nDamageMax);
    EXPECT_EQ(d.nDefense, expected.nDefense);
    EXPECT_EQ(d.nAttackRating, expected.nAttackRating);
    EXPECT_EQ(d.nSuccessfulBlocking, expected.nSuccessfulBlocking);
    ASSERT_TRUE(Until([&] { return InScene(quor::RaidStage::kScene); }, 30 * 10));

    // At most 9000 frames; as above, a raid without an end shows up as an empty `shown`.
    AutoPlayUntil([&] { return !shown.empty(); }, 30 * 60 * 5);
    quor::BattleScreens::SetListener(nullptr);
    const quor::BattleAreaManager* manager = quor::BattleAreaManager::Current();
    ASSERT_NE(manager, nullptr);
    std::string log;
    for (const std::string& line : manager->EventLog()) log += line + "\n";
    // Comparing whole vectors checks the number of results and the screen at once, so a tower
    // result or a second screen fails too. The event log is printed to show how far the battle
    // got.
    ASSERT_EQ(shown, std::vector<std::string>{quor::BattleScreens::kResultRaidPopup}) << log;
    // The scene's one wave of five, its last monster's death clearing the raid's one area.
    const auto& events = manager->EventLog();
    // Counts entries rather than searching the joined text, so a second wave would be noticed; the
    // search below then pins which wave it was and its five slots.
    const auto waves = std::count_if(events.begin(), events.end(), [](const std::string& e) {
        return e.find(" wave ") != std::string::npos;
    });
    EXPECT_EQ(waves, 1) << log;
    EXPECT_NE(log.find("wave 0.0 slots 5"), std::string::npos) << log;
    EXPECT_NE(log.find("area 0 cleared, last"), std::string::npos) << log;

    quor::GameUIManager* game = quor::GameUIManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Until([&] { return game->IsActiveUI("ResultRaidPopup"); }, 30));
    ASSERT_TRUE(ui.Press("UI Root/GameUIManager/ResultRaidPopup/Main/OKBtn"));
    EXPECT_TRUE(Until([&] { return InScene("Lobby"); }, 30 * 10));
}

// Name() is passed as the name generator, so a failing case can be picked out by type, earlier
// strength and seed.
INSTANTIATE_TEST_SUITE_P(TypesStrengthsSeeds, RaidEnd, ::testing::ValuesIn(Cases()), Name);

}  // namespace
