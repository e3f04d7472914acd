// The first stage fought online on the real client: the game server (a loopback fake peer) answers
// the dungeon enter request with the stage's monster strength as the data set's MonsterStat row
// gives it, the client loads the stage from that answer, the player's character is played
// automatically, and the battle is fought until it is decided.

#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "app/app_bootstrap.h"
#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/ui/ui_parameter.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"
#include "support/composed_client.h"
#include "support/online_client.h"

namespace {

using quor::PacketType;
using P = quor::UIParameter::EParamType;

constexpr std::int32_t C(PacketType t) { return static_cast<std::int32_t>(t); }

class OnlineStage : public ::testing::Test, protected testsupport::OnlineClient {
protected:
    OnlineStage() : OnlineClient([this] { client.RunFrames(1); }), client("online-stage", Options()) {}
    ~OnlineStage() override { StopServers(quor::NetManager::InstanceIfExists()); }

    // Online, with the main server at the fake main peer (which answers nothing).
    quor::AppOptions Options() const {
        return testsupport::ComposedClient::OnlineOptions(main.Host(), main.Port());
    }

    testsupport::ComposedClient client;
};

TEST_F(OnlineStage, TheFirstStageAgainstItsOwnMonsterStrengthIsFoughtToAWin) {
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::AppMgr* app = quor::AppMgr::Instance();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->ConfigData()->ConnectServer, quor::eServerType::None);
    app->ConfigData()->GameType = quor::eGameType::ZyrQira2;
    quor::GameInfo* info = quor::GameInfo::Instance();
    ASSERT_TRUE(info->TestAccountCharData(quor::eCLASS_TYPE::CLASS_Warrior));
    ConnectGame();
    ASSERT_FALSE(HasFatalFailure());

    // The server's answer: stage 1 with the factors of its MonsterStat row.
    const auto* stat = info->ZyrOnlineData()->FindMonsterStat(1);
    ASSERT_NE(stat, nullptr);
    const auto answer = DungeonEnterAnswer(1, 1);
    ASSERT_FALSE(answer.empty());
    game.Answer(C(PacketType::E_C_REQ_DUNGEON_ENTER), answer);

    auto* net = quor::NetManager::Instance();
    ASSERT_TRUE(net->Send_E_C_REQ_DUNGEON_ENTER(1));
    engine::World& world = client.app().world();
    ASSERT_TRUE(Pump([&] { return world.scenes().ActiveSceneName() == "stage01"; }));
    EXPECT_EQ(info->DungeonMonData.nMonHP, stat->HP);
    EXPECT_EQ(info->DungeonMonData.nDamageMax, stat->damagemax);

    // The fight, at most ten minutes of game time and a bounded wall time.
    auto& params = quor::UIParameter::Instance();
    engine::Object* player = nullptr;
    std::int32_t maxHp = 0, lowestHp = 0;
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool autoPlay = false;
    for (int i = 0; i < 30 * 60 * 10 && std::chrono::steady_clock::now() < wallLimit; ++i) {
        client.RunFrames(1);
        if (!player)
            if (const auto* generator = world.FindComponent<quor::CharacterGeneratorCtrl>())
                player = generator->SelfCtrl.Get();
        if (player && !autoPlay) {
            quor::StageRun::TurnOnAutoPlay(*player);
            autoPlay = true;
        }
        if (player)
            if (const auto* status = player->GetComponent<quor::CharacterStatus>()) {
                if (maxHp == 0) lowestHp = status->HP();
                maxHp = status->MAX_HP();
                lowestHp = std::min(lowestHp, status->HP());
            }
        // Online each cleared area but the last already counts as won: the stage is decided by
        // the last area's clear or by the player's death.
        if (params.Get<quor::eDungeonWin>(P::Dungeon_Win) == quor::eDungeonWin::Lose) break;
        if (const auto* m = quor::BattleAreaManager::Current())
            if (std::any_of(m->EventLog().begin(), m->EventLog().end(), [](const std::string& e) {
                    return e.find("cleared, last") != std::string::npos;
                }))
                break;
    }
    ASSERT_NE(player, nullptr);
    quor::BattleAreaManager* manager = quor::BattleAreaManager::Current();
    ASSERT_NE(manager, nullptr);
    const std::int32_t kills = quor::StageRun::CountKills(manager->EventLog());
    std::string log;
    for (const auto& e : manager->EventLog()) log += e + "\n";
    SCOPED_TRACE(log);
    EXPECT_EQ(params.Get<quor::eDungeonWin>(P::Dungeon_Win), quor::eDungeonWin::Win)
        << "kills " << kills << ", lowest hp " << lowestHp << " of " << maxHp;
    // Every monster that came was killed.
    const auto spawned =
        std::count_if(manager->EventLog().begin(), manager->EventLog().end(),
                      [](const std::string& e) { return e.find("spawn ") != std::string::npos; });
    EXPECT_GT(kills, 0);
    EXPECT_EQ(kills, spawned);
    EXPECT_GT(maxHp, 0);
    EXPECT_LT(lowestHp, maxHp) << "the monsters landed no hit";
    EXPECT_GT(lowestHp, 0);
    // Every area's clear went to the server, the last one's included, each as won.
    const std::size_t areas = manager->kBattleAreaList.size();
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_DUNGEON_FINISH, areas));
    const auto finishes = ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_FINISH);
    ASSERT_EQ(finishes.size(), areas);
    for (std::size_t i = 0; i < areas; ++i) {
        const auto msg = quor::NetUtil::PtrToStructure<quor::MSG_E_C_REQ_DUNGEON_FINISH>(finishes[i]);
        ASSERT_TRUE(msg.has_value());
        EXPECT_EQ(msg->btZoneIndex, i + 1);
        EXPECT_EQ(msg->btResult, 1);
    }
}

}  // namespace
