// The raid played end to end on the real client, offline: from the raid panel's attack button
// into "Raid_Stage", the player's character played automatically until the raid result opens.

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

class RaidPlay : public ::testing::Test {
protected:
    RaidPlay() : client("raid-play", Options()), ui(client.app().world()) {}
    static quor::AppOptions Options() {
        auto options = testsupport::ComposedClient::OfflineOptions();
        options.seed = 7;
        return options;
    }
    engine::World& world() { return client.app().world(); }
    // Frames until `done` holds, at most `frames`.
    template <class F>
    bool Until(F done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) client.RunFrames(1);
        return done();
    }
    bool InScene(const std::string& scene) {
        quor::AppMgr* app = quor::AppMgr::Instance();
        return app && !app->IsLoading() && world().scenes().ActiveSceneName() == scene;
    }
    // The test Warrior against the first stage's monster strength, in the lobby.
    void EnterLobby() {
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        quor::AppMgr::Instance()->ConfigData()->GameType = quor::eGameType::ZyrQira2;
        quor::GameInfo* info = quor::GameInfo::Instance();
        ASSERT_TRUE(info->TestAccountCharData(quor::eCLASS_TYPE::CLASS_Warrior));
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

    testsupport::ComposedClient client;
    testsupport::UiDriver ui;
};

TEST_F(RaidPlay, TheAttackButtonPlaysTheRaidToItsResultWhoseOkReturnsToTheLobby) {
    EnterLobby();
    if (HasFatalFailure()) return;
    std::vector<quor::BattleScreens::Result> shown;
    quor::BattleScreens::SetListener([&](const quor::BattleScreens::Result& r) { shown.push_back(r); });
    quor::LobbyUIManager::Instance()->ShowUI("RaidPanel", 0.0f);
    client.RunFrames(15);
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/RaidPanel/List/0/AttackBtn"));
    ASSERT_TRUE(Until([&] { return InScene(quor::RaidStage::kScene); }, 30 * 10));
    EXPECT_TRUE(quor::GameInfo::Instance()->RaidStage);
    quor::BattleAreaManager* manager = quor::BattleAreaManager::Current();
    ASSERT_NE(manager, nullptr) << "the raid's own battle-area manager is selected";

    bool autoPlay = false;
    Until(
        [&] {
            if (!autoPlay) {
                const auto* generator = world().FindComponent<quor::CharacterGeneratorCtrl>();
                if (engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr) {
                    quor::StageRun::TurnOnAutoPlay(*player);
                    autoPlay = true;
                }
            }
            return !shown.empty();
        },
        30 * 60 * 10);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().screen, quor::BattleScreens::kResultRaidPopup);
    quor::BattleScreens::SetListener(nullptr);
    quor::GameUIManager* game = quor::GameUIManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Until([&] { return game->IsActiveUI("ResultRaidPopup"); }, 30));
    EXPECT_FALSE(game->IsActiveUI("GameRewardsResultPopup"));
    const double pressed = world().clock().RealTimeSeconds();
    ASSERT_TRUE(ui.Press("UI Root/GameUIManager/ResultRaidPopup/Main/OKBtn"));
    EXPECT_TRUE(ui.IsActive("UI Root/GameUIManager/LoadingPopup"));
    EXPECT_TRUE(Until([&] { return InScene("Lobby"); }, 30 * 10));
    // The switch takes its minimum of 3.5 s.
    const double took = world().clock().RealTimeSeconds() - pressed;
    EXPECT_GE(took, 3.5);
    EXPECT_LT(took, 4.5);
    EXPECT_EQ(quor::AppMgr::Instance()->SceneType(), quor::SCENETYPE::LOBBY);
}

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
    quor::GameInfo::Instance()->SetStartGame(false);
    ASSERT_TRUE(ui.Press("UI Root/GameUIManager/RaidNotiPopup/BG"));
    EXPECT_TRUE(quor::GameInfo::Instance()->RaidStage);
    EXPECT_TRUE(ui.IsActive("UI Root/GameUIManager/LoadingPopup"));
    EXPECT_TRUE(quor::AppMgr::Instance()->IsLoading());
    EXPECT_TRUE(Until([&] { return InScene(quor::RaidStage::kScene) && quor::BattleAreaManager::Current(); },
                      30 * 10));
}

}  // namespace
