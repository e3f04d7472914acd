// Stage and tower runs against a loopback game peer: the requests the battle and the result
// popups send, in order, and where the answers lead (the lobby, the next run).

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_bootstrap.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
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
#include "support/auto_play_hand_over.h"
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
// A frame the client sends after each frame of the test and the peer does not answer: its
// arrival tells that everything sent before it has arrived.
constexpr std::int32_t kMarker = 0x7E01;

// The network is settled after every frame: the fixture waits (bounded in wall time, a safety net
// only) until the peer has read everything the client sent during the frame, has answered it,
// and the client holds every answer (handled or queued for the next frame). An answer therefore
// comes the same number of frames after its request on every run, however loaded the machine,
// and the frame counts of the waits below are the test's real bounds.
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
        game.OnCode(kMarker, [this](std::span<const std::uint8_t>) {
            ++markersSeen;
            return std::vector<Bytes>{};
        });
        ConnectGame();
        quor::NetManager* net = quor::NetManager::Instance();
        net->SetDispatch([this, net](quor::NetManager::SERVER server, const quor::NetFrame& frame) {
            if (server == quor::NetManager::SERVER::Game) ++answersTaken;
            return server == quor::NetManager::SERVER::Game ? net->TranslateGameProtocol(frame)
                                                            : net->TranslateMainProtocol(frame);
        });
        // What the game peer answers.
        Answer(C(PacketType::E_C_REQ_DUNGEON_FINISH), [](std::span<const std::uint8_t> f) {
            const auto req = Read<quor::MSG_E_C_REQ_DUNGEON_FINISH>(Bytes(f.begin(), f.end()));
            auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_FINISH>();
            a.btResult = 1;
            a.btZoneIndex = req.btZoneIndex;
            a.wRemainLifePotionCount = a.wRemainManaPotionCount = 99;
            a.wRemainPowerScrollCount = a.wRemainDefenseScrollCount = 99;
            return std::vector<Bytes>{FrameOf(a)};
        });
        Answer(C(PacketType::E_C_REQ_DUNGEON_REWARD), [](std::span<const std::uint8_t>) {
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
        Answer(C(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD), [](std::span<const std::uint8_t>) {
            auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
            a.btResult = 0;  // no key records: only the follow-up step runs
            return std::vector<Bytes>{FrameOf(a)};
        });
        Answer(C(PacketType::E_C_REQ_DUNGEON_ENTER), [](std::span<const std::uint8_t> f) {
            const auto req = Read<quor::MSG_E_C_REQ_DUNGEON_ENTER>(Bytes(f.begin(), f.end()));
            auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_ENTER>();
            a.btResult = 1;
            a.btStageGrade = req.btDungeonGrade;
            a.nMonLevel = a.nMonHP = a.nDamageMin = a.nDamageMax = a.nDefense = 3;
            a.nAttackRating = 20;
            a.nSuccessfulBlocking = 2;
            return std::vector<Bytes>{FrameOf(a)};
        });
        Answer(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER), [](std::span<const std::uint8_t>) {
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
    // The peer answers a code by the script; the answers are counted.
    void Answer(std::int32_t code, testsupport::FakeGamePeer::Script script) {
        game.OnCode(code, [this, script = std::move(script)](std::span<const std::uint8_t> frame) {
            auto out = script(frame);
            answersSent += out.size();
            return out;
        });
    }
    // A frame the peer sends by itself.
    void SendToClient(const Bytes& frame) {
        ++answersSent;
        game.SendFrame(frame);
    }
    // The server's reward answer of a won run (10012) without rewards, sent by the peer itself.
    void SendWonRunReward() {
        auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_REWARD>();
        a.btResult = 1;
        std::array<quor::RewardItemInfo, 10> list{};
        for (auto& r : list) r.nRewardItemID = -1;
        SendToClient(FrameOf(a, list));
    }
    // Waits until the peer has read what the client sent so far and the client holds all the
    // peer's answers; an empty text, else what did not settle within the safety net.
    std::string Settle() {
        quor::NetManager* net = quor::NetManager::InstanceIfExists();
        if (!net || !net->isGameClientSocket()) return {};
        const std::size_t marker = ++markersSent;
        if (!net->Send(quor::NetManager::SERVER::Game, testsupport::FakeGamePeer::PlainFrame(kMarker, 8)))
            return "the marker was not sent";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto held = [&] { return answersTaken + net->GameQueueSize() >= answersSent.load(); };
        while (markersSeen.load() < marker || !held()) {
            if (std::chrono::steady_clock::now() > until)
                return "markers " + std::to_string(markersSeen.load()) + " of " + std::to_string(marker) +
                       ", answers taken " + std::to_string(answersTaken) + " queued " +
                       std::to_string(net->GameQueueSize()) + " of " + std::to_string(answersSent.load());
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return {};
    }
    // One frame, with the player's character played automatically, then the network settled.
    void Step() {
        client.RunFrames(1);
        if (const std::string why = unsettled ? std::string() : Settle(); !why.empty()) {
            unsettled = true;  // the later frames run unsettled: the test fails, and fast
            ADD_FAILURE() << "the loopback peer did not settle within 10 s: " << why;
        }
        autoPlay.Step(world());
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
                all[i] != C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_SYNC) && all[i] != kMarker)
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
    testsupport::AutoPlayHandOver autoPlay;
    std::atomic<std::size_t> markersSent{0};
    std::atomic<std::size_t> markersSeen{0};
    std::atomic<std::size_t> answersSent{0};
    std::size_t answersTaken = 0;
    bool unsettled = false;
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
    SendWonRunReward();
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

// A won floor: the finish answer's rewards on the reel, the pick by itself at the sixth tick, and
// two seconds later the next floor through the item info and the tower enter; on the series' last
// run the second view and its OK back to the lobby. Slot 3 of two rewards asks for nothing.
TEST_F(OnlineRuns, TowerFloorsPickTheirRewardAndClimbOrLeave) {
    Answer(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_FINISH),
           [](std::span<const std::uint8_t>) { return std::vector<Bytes>{TowerFinishAnswer(1)}; });
    LoadStage("tower01", quor::eGameType::DivazudeDevud);
    Params().SetParameter(P::LoopNum, 2);
    Params().SetParameter(P::LoopIndex, 1);
    auto endFloor = [&] {
        ASSERT_TRUE(Until(
            [] {
                auto* m = quor::BattleAreaManager::Current();
                return m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START;
            },
            30 * 60));
        Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
        quor::BattleAreaManager::Current()->EndBattle();
        ASSERT_TRUE(Until([&] { return ui.IsActive(std::string(kTower) + "/WinUI/Result1"); }, 30 * 20))
            << ::testing::PrintToString(Codes()) << " popup " << ui.IsActive(kTower) << " result2 "
            << ui.IsActive(std::string(kTower) + "/WinUI/Result2");
    };
    std::size_t before = game.ReceivedCodes().size();
    endFloor();
    if (HasFatalFailure()) return;
    auto* popup =
        quor::DivazudeDevudGameEffectUIManager::Instance()->GetUI<quor::UIGameZyrQira3RewardsResultPopup>(
            quor::UIGameZyrQira3RewardsResultPopup::kName);
    EXPECT_EQ(popup->DivazudeDevudRewardList.size(), 2u);
    // The reel, then the countdown 5 .. 1 on the time label and the pick of slot 1 by itself.
    const std::string label = std::string(kTower) + "/WinUI/Result1/TimeLabel";
    std::vector<std::string> shown;
    ASSERT_TRUE(Until(
        [&] {
            const std::string t = ui.Text(label).value_or("");
            // (the label is shown when the reel ends, and its first tick writes it the frame after)
            if (ui.IsActive(label) && !t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
            return ReceivedCode(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_REWARD);
        },
        30 * 40));
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    const float picked = world().clock().RealTimeSeconds();
    const std::size_t infos = ReceivedOf(game, PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD).size();
    EXPECT_EQ(Read<quor::MSG_E_C_REQ_INFINITE_TOWER_STAGE_REWARD>(
                  ReceivedOf(game, PacketType::E_C_REQ_INFINITE_TOWER_STAGE_REWARD).back())
                  .btRewardSelect,
              1);
    // Two seconds after the pick, the item info with LoopDungeon.
    ASSERT_TRUE(
        Until([&] { return ReceivedCode(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD, infos + 1); }, 30 * 4));
    EXPECT_NEAR(world().clock().RealTimeSeconds() - picked, 2.0f, 2.5f / 30.0f);
    EXPECT_EQ(Params().Get<quor::eVariableSendTime>(P::Variable_Item), quor::eVariableSendTime::LoopDungeon);
    ASSERT_TRUE(Until(
        [&] { return InScene("tower0") && App().IsLoading() == false && quor::BattleAreaManager::Current(); },
        30 * 40));
    ASSERT_TRUE(Until([&] { return ReceivedCode(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER); }, 30 * 40));
    ASSERT_TRUE(Until([&] { return !App().IsLoading() && Params().GetAsInt(P::LoopIndex) == 2; }, 300));
    EXPECT_EQ(Codes(before), (std::vector<std::int32_t>{10037, 10039, 10019, 10035}));
    EXPECT_EQ(Params().GetAsInt(P::Select_StageLevel), 2);  // floor index of the enter answer

    // The series' last floor, ended the same way: slot 3 of two rewards sends nothing; two
    // seconds on, clip 5 brings the second view, whose OK returns through the item info.
    before = game.ReceivedCodes().size();
    endFloor();
    if (HasFatalFailure()) return;
    popup = quor::DivazudeDevudGameEffectUIManager::Instance()->GetUI<quor::UIGameZyrQira3RewardsResultPopup>(
        quor::UIGameZyrQira3RewardsResultPopup::kName);
    ASSERT_TRUE(Until([&] { return popup->isPlayRouletteComplete; }, 30 * 20));
    ASSERT_TRUE(ui.Press(std::string(kTower) + "/WinUI/Result1/Slot3"));
    EXPECT_TRUE(popup->isClicked_);
    EXPECT_TRUE(popup->kSlot3FrameOn.Get()->ActiveSelf());
    ASSERT_TRUE(Until([&] { return ui.IsActive(std::string(kTower) + "/WinUI/Result2"); }, 30 * 20));
    EXPECT_EQ(Codes(before), (std::vector<std::int32_t>{10037}));
    ASSERT_TRUE(ui.Press(std::string(kTower) + "/WinUI/Result2/OKBtn"));
    ASSERT_TRUE(Until([&] { return InScene("Lobby"); }, 300));
    EXPECT_EQ(Codes(before), (std::vector<std::int32_t>{10037, 10019}));
    EXPECT_EQ(Params().Get<quor::eVariableSendTime>(P::Variable_Item),
              quor::eVariableSendTime::DungeonToLobby);
}

// A stage series of `runs` runs, left as the repeat count leaves it on OK (no run started yet):
// each won run replays by itself through the server while runs are left, each stage load counts
// one run, and the last run's result waits for OK, which goes back to the lobby.
class OnlineStageSeries : public OnlineRuns, public ::testing::WithParamInterface<int> {};

TEST_P(OnlineStageSeries, EveryRunReplaysByItselfAndTheLastWaitsForOk) {
    const int runs = GetParam();
    App().ConfigData()->GameType = quor::eGameType::ZyrQira2;
    Params().SetParameter(P::Select_StageLevel, 0);
    Params().SetParameter(P::LoopNum, runs);
    Params().SetParameter(P::LoopIndex, 0);
    ASSERT_TRUE(quor::NetManager::Instance()->Send_E_C_REQ_DUNGEON_ENTER(1));
    for (int k = 0; k < runs; ++k) {
        SCOPED_TRACE(::testing::Message() << "run " << k + 1 << " of " << runs);
        const auto n = static_cast<std::size_t>(k + 1);
        ASSERT_TRUE(Until([&] { return InScene("stage01") && quor::BattleAreaManager::Current(); }, 30 * 20));
        EXPECT_EQ(Params().GetAsInt(P::LoopIndex), k + 1) << "one run counted per stage load";
        EXPECT_EQ(ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_ENTER).size(), n);
        // The run won: the server's reward answer opens the result, which stops the game.
        Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
        SendWonRunReward();
        ASSERT_TRUE(Until([&] { return Result() != nullptr; }, 300));
        if (k + 1 == runs) break;
        ASSERT_TRUE(Until([&] { return ReceivedCode(PacketType::E_C_REQ_DUNGEON_ENTER, n + 1); }, 30 * 8))
            << ::testing::PrintToString(Codes()) << " loop " << Params().GetAsInt(P::LoopIndex).value_or(-1);
        ASSERT_TRUE(Until([&] { return App().IsLoading(); }, 300));
    }
    ASSERT_FALSE(HasFatalFailure());
    // No run left: the result counts on past the replay's tick and asks for nothing (its own OK
    // comes at the sixtieth tick).
    const std::size_t before = game.ReceivedCodes().size();
    Until([] { return false; }, 30 * 20);
    EXPECT_EQ(Codes(before), std::vector<std::int32_t>{});
    EXPECT_FALSE(App().IsLoading());
    ASSERT_NE(Result(), nullptr);
    EXPECT_FALSE(Result()->isClicked_);
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), runs);
    EXPECT_EQ(App().GET_REMAIN_LOOP_NUM(), 0);
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
    ASSERT_TRUE(Until([&] { return InScene("Lobby"); }, 300));
    EXPECT_EQ(Codes(before), (std::vector<std::int32_t>{10019}));
    EXPECT_EQ(ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_ENTER).size(), static_cast<std::size_t>(runs));
}

INSTANTIATE_TEST_SUITE_P(Runs, OnlineStageSeries, ::testing::Values(3, 10));

}  // namespace
}  // namespace modestest
