// Stage and tower runs against a loopback game peer: the requests the battle and the result
// popups send, in order, and where the answers lead (the lobby, the next run).

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_bootstrap.h"
#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/character_generator_ctrl.h"
#include "battle/self_ctrl.h"
#include "core/app_mgr.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_rewards_result_popup.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"
#include "net/net_manager.h"
#include "proto/msg_game.h"
#include "proto/packet_type.h"
#include "support/composed_client.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"
#include "support/ui_driver.h"
#include "support/wire_frames.h"

namespace modestest {
namespace {

using P = quor::UIParameter::EParamType;
using quor::PacketType;
using testsupport::FrameOf;
using testsupport::Msg;
using testsupport::Read;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t C(PacketType t) { return static_cast<std::int32_t>(t); }
constexpr const char* kResult = "UI Root/GameUIManager/GameRewardsResultPopup";
constexpr const char* kTower = "UI Root/DivazudeDevudGameEffectUIManager/GameZyrQira3RewardPopup";

class OnlineRuns : public ::testing::Test, protected testsupport::OnlineClient {
protected:
    OnlineRuns() : OnlineClient([this] { Step(); }), client("online-runs"), ui(client.app().world()) {}
    ~OnlineRuns() override { StopServers(quor::NetManager::InstanceIfExists()); }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        client.RunFrames(2);
        App().ConfigData()->ConnectServer = quor::eServerType::SocketServer;
        quor::GameInfo::Instance()->SetupOffline(quor::eCLASS_TYPE::CLASS_Warrior);
        ConnectGame();
        // What the game peer answers.
        game.OnCode(C(PacketType::E_C_REQ_DUNGEON_FINISH), [](std::span<const std::uint8_t> f) {
            const auto req = Read<quor::MSG_E_C_REQ_DUNGEON_FINISH>(Bytes(f.begin(), f.end()));
            auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_FINISH>();
            a.btResult = 1;
            a.btZoneIndex = req.btZoneIndex;
            a.wRemainLifePotionCount = a.wRemainManaPotionCount = 99;
            a.wRemainPowerScrollCount = a.wRemainDefenseScrollCount = 99;
            return std::vector<Bytes>{FrameOf(a)};
        });
        game.OnCode(C(PacketType::E_C_REQ_DUNGEON_REWARD), [](std::span<const std::uint8_t>) {
            auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_REWARD>();
            a.btResult = 1;
            a.nGetExp = 300;
            a.btBeforeLevel = 3;
            a.btAfterLevel = 4;
            std::array<quor::RewardItemInfo, 10> list{};
            for (auto& r : list) r.nRewardItemID = -1;
            list[0] = {quor::GetItemNum(17, 4), 2};
            list[3] = {quor::GetItemNum(17, 6), 1};
            return std::vector<Bytes>{FrameOf(a, list)};
        });
        game.OnCode(C(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD), [](std::span<const std::uint8_t>) {
            auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
            a.btResult = 0;  // no key records: only the follow-up step runs
            return std::vector<Bytes>{FrameOf(a)};
        });
        game.OnCode(C(PacketType::E_C_REQ_DUNGEON_ENTER), [](std::span<const std::uint8_t> f) {
            const auto req = Read<quor::MSG_E_C_REQ_DUNGEON_ENTER>(Bytes(f.begin(), f.end()));
            auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_ENTER>();
            a.btResult = 1;
            a.btStageGrade = req.btDungeonGrade;
            a.nMonLevel = a.nMonHP = a.nDamageMin = a.nDamageMax = a.nDefense = 3;
            a.nAttackRating = 20;
            a.nSuccessfulBlocking = 2;
            return std::vector<Bytes>{FrameOf(a)};
        });
        game.OnCode(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER), [](std::span<const std::uint8_t>) {
            auto a = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER>();
            a.btResult = 1;
            a.wStageIndex = 3;
            a.wTableStageIndex = 3;
            return std::vector<Bytes>{FrameOf(a)};
        });
    }

    engine::World& world() { return client.app().world(); }
    quor::UIParameter& Params() { return quor::UIParameter::Instance(); }
    quor::AppMgr& App() { return *quor::AppMgr::Instance(); }
    // One frame, with the player's character played automatically; the peer answers on its own
    // thread, so each frame leaves it a moment.
    void Step() {
        client.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto* generator = world().FindComponent<quor::CharacterGeneratorCtrl>();
        engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr;
        if (!player || player == autoPlayed) return;
        if (auto* self = player->GetComponent<quor::SelfCtrl>()) self->SetEnabled(false);
        if (auto* ai = player->GetComponent<quor::AICtrl>()) {
            ai->SetEnabled(true);
            ai->AIMODE(quor::AICtrl::AIMode::Mission);
        }
        autoPlayed = player;
    }
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool InScene(const std::string& prefix) {
        return world().scenes().ActiveSceneName().rfind(prefix, 0) == 0 && !App().IsLoading();
    }
    void LoadStage(const std::string& scene, quor::eGameType type) {
        App().ConfigData()->GameType = type;
        Params().SetParameter(P::Select_StageLevel, 0);
        quor::GameInfo::Instance()->CopyMonsterStat(1);
        App().LoadScene(scene, quor::SCENETYPE::GAME, 0.0f);
        ASSERT_TRUE(Until([&] { return InScene(scene); }, 300));
    }
    // The codes the peer received from `from` on, without the heartbeat and the tower's sync.
    std::vector<std::int32_t> Codes(std::size_t from = 0) {
        std::vector<std::int32_t> out;
        const auto all = game.ReceivedCodes();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i] != C(PacketType::E_C_NOTIFY_HEARTBEAT) &&
                all[i] != C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_SYNC))
                out.push_back(all[i]);
        return out;
    }
    bool ReceivedCode(PacketType code, std::size_t count = 1) {
        return ReceivedOf(game, code).size() >= count;
    }
    quor::UIGameRewardsResultPopup* Result() {
        quor::GameUIManager* m = quor::GameUIManager::Instance();
        return m ? m->GetActiveUI<quor::UIGameRewardsResultPopup>(quor::UIGameRewardsResultPopup::kName)
                 : nullptr;
    }

    testsupport::ComposedClient client;
    testsupport::UiDriver ui;
    engine::Object* autoPlayed = nullptr;
};

TEST_F(OnlineRuns, AWonStageAsksForItsRewardAndOkReturnsThroughTheItemInfo) {
    LoadStage("stage01", quor::eGameType::ZyrQira2);
    const std::size_t start = game.ReceivedCodes().size();
    ASSERT_TRUE(Until([&] { return Result() != nullptr; }, 30 * 240));
    EXPECT_EQ(Codes(start), (std::vector<std::int32_t>{10009, 10009, 10011}));
    const auto finishes = ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_FINISH);
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(Read<quor::MSG_E_C_REQ_DUNGEON_FINISH>(finishes[1]).btZoneIndex, 2);
    EXPECT_EQ(Read<quor::MSG_E_C_REQ_DUNGEON_FINISH>(finishes[1]).btResult, 1);
    EXPECT_EQ(Result()->RewardList.size(), 2u);
    EXPECT_EQ(world().clock().TimeScale(), 0.0f);
    const std::size_t before = game.ReceivedCodes().size();
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
    ASSERT_TRUE(Until([&] { return InScene("Lobby"); }, 300));
    EXPECT_EQ(Codes(before), (std::vector<std::int32_t>{10019}));
    EXPECT_EQ(Params().Get<quor::eVariableSendTime>(P::Variable_Item),
              quor::eVariableSendTime::DungeonToLobby);
}

// A lost run reported as left (zone 255) with what was used: 10 potions held, 7 left on the button.
TEST_F(OnlineRuns, ALostRunReportsZone255WithTheUsedConsumables) {
    LoadStage("stage01", quor::eGameType::ZyrQira2);
    quor::CharData& c = *quor::GameInfo::Instance()->CharData;
    const int potion = quor::GetItemNum(17, 4);
    c.RemoveItemCount(potion, 1000);
    c.AddInven(potion, 0, 10);
    ASSERT_EQ(c.GetMobileDatasInvenItemCount(quor::eConsumeItem::LifePotion), 10);
    quor::BattleScreens::hooks().consumeCount = [](quor::eConsumeItem kind) -> std::optional<std::int32_t> {
        return kind == quor::eConsumeItem::LifePotion ? 7 : 99;
    };
    Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Lose);
    quor::BattleScreens::Result lost;
    lost.screen = quor::BattleScreens::kRewardsResultPopup;
    lost.dungeonWin = quor::eDungeonWin::Lose;
    ASSERT_TRUE(quor::BattleScreens::ShowResult(lost));
    const std::size_t before = game.ReceivedCodes().size();
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Img/Lose"));
    ASSERT_TRUE(Until([&] { return InScene("Lobby"); }, 300));
    EXPECT_EQ(Codes(before), (std::vector<std::int32_t>{10009, 10019}));
    const auto finish =
        Read<quor::MSG_E_C_REQ_DUNGEON_FINISH>(ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_FINISH).back());
    EXPECT_EQ(finish.btZoneIndex, 255);
    EXPECT_EQ(finish.btResult, 0);
    EXPECT_EQ(finish.btUseHealPotion, 3);
    EXPECT_EQ(finish.btUseManaPotion, 0);
}

TEST_F(OnlineRuns, AWonRunWithRunsLeftEntersTheNextThroughTheServer) {
    LoadStage("stage01", quor::eGameType::ZyrQira2);
    Params().SetParameter(P::LoopNum, 2);
    Params().SetParameter(P::LoopIndex, 1);
    Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
    const std::size_t before = game.ReceivedCodes().size();
    auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_REWARD>();
    a.btResult = 1;
    std::array<quor::RewardItemInfo, 10> list{};
    for (auto& r : list) r.nRewardItemID = -1;
    game.SendFrame(FrameOf(a, list));
    ASSERT_TRUE(Until([&] { return Result() != nullptr; }, 300));
    ASSERT_TRUE(Until([&] { return ReceivedCode(PacketType::E_C_REQ_DUNGEON_ENTER); }, 30 * 8));
    ASSERT_TRUE(Until([&] { return App().IsLoading(); }, 300));
    ASSERT_TRUE(Until([&] { return InScene("stage01"); }, 300));
    EXPECT_EQ(Codes(before), (std::vector<std::int32_t>{10019, 10007}));
    EXPECT_EQ(
        Read<quor::MSG_E_C_REQ_DUNGEON_ENTER>(ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_ENTER).back())
            .btDungeonGrade,
        1);
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 2);
}

}  // namespace
}  // namespace modestest
