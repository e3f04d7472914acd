/*
 * Drives the network manager against in-process fake servers and checks connecting, handing over
 * between the main and the game server, queueing, heartbeats and loss handling. Socket threads
 * fill one queue per server, and each Frame() drains them on the test's thread through a dispatch
 * function, where an empty entry stands for a lost connection. The fixtures replace the screens
 * with a recorder, so a test reads popups, labels and time scale instead of a real UI. Tests step
 * frames or simulated seconds themselves and poll with a limit wherever a socket thread has to act
 * first.
 */
#include "net/net_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <thread>

#include "core/app_mgr.h"
#include "core/global_timer.h"
#include "core/log_sink.h"
#include "core/ui/ui_parameter.h"
#include "data/game_info.h"
#include "engine/clock.h"
#include "engine/platform.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "net/frame_queue.h"
#include "net/net_screens.h"
#include "proto/msg_catalogue.h"
#include "support/app_fixture.h"
#include "support/fake_game_peer.h"

using testsupport::Bytes;
using testsupport::FakeGamePeer;
using namespace std::chrono_literals;

namespace {

using M = quor::NetScreens::Manager;
using NM = quor::NetManager;

// Records what the loss handling shows; popups are "active" once shown until hidden.
class RecordingScreens : public quor::NetScreens {
public:
    // One entry per popup shown, in order. Information popups leave label empty, and waiting
    // popups record quit as false, so both kinds fit one record.
    struct Shown {
        M manager;
        std::string name;
        int32_t text;
        bool quit;
        std::string label;
    };
    bool lobby = false, game = false;
    std::vector<Shown> shown;
    // Last label per popup name. Hide does not remove it, so a test that reuses the recorder must
    // clear the map or it may read the label of an earlier case.
    std::map<std::string, std::string> labels;
    std::set<std::string> active;
    int titleDisconnects = 0;
    int backToAccountList = 0;

    // Any manager other than Lobby is answered with the game flag, so a test selects the kind of
    // popup by setting lobby and game.
    bool HasManager(M m) override { return m == M::Lobby ? lobby : game; }
    bool IsActive(M, const std::string& name) override { return active.count(name) != 0; }
    void ShowInformation(M m, const std::string& name, int32_t textIndex, bool quitOnOk) override {
        shown.push_back({m, name, textIndex, quitOnOk, ""});
        active.insert(name);
    }
    void ShowWaiting(M m, const std::string& name, int32_t textIndex, const std::string& label) override {
        shown.push_back({m, name, textIndex, false, label});
        active.insert(name);
        labels[name] = label;
    }
    // Changes the label without adding to shown, so the size of shown counts popups and not label
    // updates.
    void SetLabel(M, const std::string& name, const std::string& label) override { labels[name] = label; }
    void Hide(M, const std::string& name) override { active.erase(name); }
    bool IsActiveUIEffectInventoryPopup() override { return false; }
    void HideInventoryScreens(bool) override {}
    void BackToAccountList() override { ++backToAccountList; }
    std::string Text(int32_t id) override {
        // The placeholders are out of order on purpose of the check: with arguments 5, 0, 5 the
        // text becomes "retry 0 of 5 / 5", so a formatter that ignored the indexes would give
        // "retry 5 of 0 / 5".
        return id == 5133 ? "retry {1} of {0} / {2}" : "text " + std::to_string(id);
    }
    void TitleDisConnect() override { ++titleDisconnects; }
};

class NetManagerTest : public testsupport::AppFixture {
protected:
    // Everything the manager reads from outside is put in place here, before any test connects.
    // The connect timeout of one second bounds how long a failing connect can hold up a test.
    NetManagerTest() {
        config.ConnectServer = quor::eServerType::SocketServer;
        quor::NetManager::SetConnectTimeoutSeconds(1.0f);
        screens_ = std::make_shared<RecordingScreens>();
        quor::NetManager::SetScreens(screens_);
        engine::SetCurrentSettings(&settings_);
        platform_ = std::make_unique<engine::ScopedPlatform>(platformData_);
        logListener_ = quor::LogSink::Instance().AddListener(
            [this](std::string_view t, quor::eLogLevel, quor::eSpecialLog) {
                // Lines can be logged from a socket thread while the test reads them, so both
                // sides take logMutex_.
                std::lock_guard lock(logMutex_);
                allLines_.emplace_back(t);
            });
    }
    ~NetManagerTest() override {
        // The listener captures this, so it has to go before the members it writes to are
        // destroyed. The screens and settings pointers are cleared for the same reason: they refer
        // to objects owned by this fixture.
        quor::LogSink::Instance().RemoveListener(logListener_);
        quor::NetManager::SetScreens(nullptr);
        engine::SetCurrentSettings(nullptr);
        quor::UIParameter::Instance().ClearParameter();
    }

    quor::AppMgr& App() { return *quor::AppMgr::Instance(); }
    NM& Net() { return *NM::Instance(); }

    // Frames until pred holds (each frame also gives the socket thread a moment), at most limit.
    bool FramesUntil(const std::function<bool()>& pred, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            // The condition is tested before each frame, so one that already holds costs no frame.
            // This matters to tests that look at the state right after a change.
            if (pred()) return true;
            Frame();
            std::this_thread::sleep_for(2ms);
        }
        // A last look after the final frame, so an effect of that frame still counts.
        return pred();
    }

    // The account slot the reconnection and the hand-over read.
    void SelectSlot(const FakeGamePeer& peer, int slot = 0) {
        quor::GameInfo* info = quor::GameInfo::Instance();
        quor::ZyrAccountData* a = info->GetZyrAccountData(slot);
        // A fatal assertion in a helper returns from the helper only. The calling test goes on,
        // with the failure recorded.
        ASSERT_NE(a, nullptr);
        a->AccountID = "acc1";
        a->MainCharName = "hero";
        a->ServerIP = peer.Host();
        a->Port = peer.Port();
        info->SetZyrAccountIndex(slot);
        // The slot number is set in two places, the game info and the UI parameters. The
        // destructor clears the UI parameter so that it does not reach the next test.
        quor::UIParameter::Instance().SetParameter(quor::UIParameter::EParamType::Select_AccountSlot, slot);
    }

    // Every line stored in the debug log since the fixture started (from any thread).
    std::vector<std::string> LogLines() {
        std::lock_guard lock(logMutex_);
        // Returns a copy made under the lock, so callers can iterate while other threads keep
        // logging.
        return allLines_;
    }
    std::mutex logMutex_;
    std::vector<std::string> allLines_;
    int logListener_ = 0;

    engine::Settings settings_;
    // Tests change this object after platform_ was built from it and expect the manager to see the
    // change. It is declared before platform_, so it is also destroyed after it.
    engine::Platform platformData_;
    std::unique_ptr<engine::ScopedPlatform> platform_;
    std::shared_ptr<RecordingScreens> screens_;
};

template <class T>
T Read(const Bytes& frame) {
    // A frame that does not convert records a failure but does not stop the test. The caller then
    // gets a default-constructed message, whose fields usually fail the following checks too.
    auto r = quor::NetUtil::PtrToStructure<T>(frame);
    EXPECT_TRUE(r.has_value());
    return r.value_or(T{});
}

// ------------------------------------------------------------------ device key

TEST_F(NetManagerTest, DeviceKeyIsMadeOnceStoredAndSentWithTheFirstConnectFlag) {
    struct Case {
        const char* what;
        std::string platformId;
        bool resetKey;
    } cases[] = {
        {"platform id", "device-42", false}, {"no platform id", "", false}, {"reset every run", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no stored key, so run 0 has to make one and run 1 shows whether it
        // was kept.
        settings_.DeleteAll();
        platformData_.set_device_unique_identifier(c.platformId);
        App().ConfigData()->resetKey = c.resetKey;
        std::string firstKey;
        for (int run = 0; run < 2; ++run) {
            FakeGamePeer main;
            Net().ConnectToMainServer(main.Host(), main.Port());
            // Checked straight after the call, with no frame in between: ConnectToMainServer has
            // its result by the time it returns.
            EXPECT_EQ(Net().MAIN_SERVER_STATE(), NM::eConnectState::Success);
            ASSERT_TRUE(main.WaitReceived(1));
            Bytes f = main.Received()[0];
            ASSERT_EQ(FakeGamePeer::CodeOf(f), 1007);
            auto msg = Read<quor::MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER>(f);
            std::string key = msg.key.DisplayUtf8();
            // FirstConnect is 1 whenever a key is newly made. With resetKey false the two runs
            // send 1 then 0; with resetKey true they send 1 and 1.
            const bool firstRun = run == 0 || c.resetKey;
            EXPECT_EQ(msg.FirstConnect, firstRun ? 1 : 0) << "run " << run;
            // The default of -1 tells a missing entry from a stored 0.
            EXPECT_EQ(settings_.GetInt("KeyType", -1), 0);
            EXPECT_EQ(settings_.GetString("KeyID"), key);
            if (!c.platformId.empty()) {
                EXPECT_EQ(key, c.platformId);
            } else {
                // Without a platform identifier the key is generated, in the form of 32 lower-case
                // hexadecimal digits.
                EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{32}"))) << key;
            }
            if (run == 0) firstKey = key;
            // When resetKey is set, the platform identifier is empty too, so the second key may
            // differ from the first and is not compared.
            if (!c.resetKey) {
                EXPECT_EQ(key, firstKey) << "the stored key is used again";
            }
            auto lines = LogLines();
            // The key must not appear in any log line. Requiring more than three lines first keeps
            // the search below from passing on an empty log.
            EXPECT_GT(lines.size(), 3u);
            for (auto& line : lines) EXPECT_EQ(line.find(key), std::string::npos) << line;
            // Ends the connection so that run 1 connects from the start, with the settings as the
            // only thing carried over.
            Net().ForceStopMainServer();
        }
    }
}

TEST_F(NetManagerTest, MainConnectFailureInTheTitleRunsTheTitleHandling) {
    App().SetSceneType(quor::SCENETYPE::TITLE);
    // The peer lives only inside the block below. Its port number outlives it, which gives a port
    // where nothing listens and the connect fails.
    uint16_t deadPort;
    {
        FakeGamePeer p;
        deadPort = p.Port();
    }
    Net().ConnectToMainServer("127.0.0.1", deadPort);
    EXPECT_EQ(Net().MAIN_SERVER_STATE(), NM::eConnectState::Failed);
    EXPECT_EQ(screens_->titleDisconnects, 1);
}

// ------------------------------------------------------------------ hand-over

TEST_F(NetManagerTest, HandOverFromTheMainToTheGameServer) {
    FakeGamePeer main, game;
    App().SetSceneType(quor::SCENETYPE::LOBBY);
    Net().ConnectToMainServer(main.Host(), main.Port());
    ASSERT_TRUE(main.WaitReceived(1));
    // Must come before the routine starts, because the address of the game server is taken from
    // the selected slot and is not passed in.
    SelectSlot(game);

    Net().StopMainServer();
    // The hold marks the loss as intended. LossHandlingByCase has the same rule in its "leaving on
    // purpose" case, where Disconnect shows no popup while BackButton is held.
    Net().set_hold(NM::eHoldClose::BackButton);
    Net().StartDisconnectRoutine(NM::SERVER::Main, NM::DisconnedAfterAction::GotoMainLobbyConnectGameServer);
    // The hand-over is spread over frames, so the test waits for what the game server receives
    // instead of checking after the call.
    ASSERT_TRUE(FramesUntil([&] { return game.Received().size() >= 1; }));
    EXPECT_EQ(Net().GAME_SERVER_STATE(), NM::eConnectState::Success);
    EXPECT_TRUE(Net().isGameClientSocket());
    EXPECT_FALSE(Net().isMainClientSocket());
    auto req = Read<quor::MSG_E_C_REQ_CHARACTER>(game.Received()[0]);
    EXPECT_EQ(FakeGamePeer::CodeOf(game.Received()[0]), 10005);
    EXPECT_EQ(req.accountname.DisplayUtf8(), "acc1");
    EXPECT_EQ(req.charName.DisplayUtf8(), "hero");
    EXPECT_EQ(req.Key.DisplayUtf8(), Net().keyId());
    // The main server's loss while leaving it on purpose shows nothing.
    FramesUntil([&] { return Net().MainQueueSize() == 0; }, 20);
    // The frames before this let the main queue run empty, so an entry for the closed main
    // connection would have been handled and any popup it caused recorded.
    EXPECT_TRUE(screens_->shown.empty());
}

TEST_F(NetManagerTest, HandOverToAnUnreachableGameServerShowsTheNotice) {
    FakeGamePeer main;
    uint16_t deadPort;
    {
        FakeGamePeer p;
        deadPort = p.Port();
        SelectSlot(p);
    }
    quor::GameInfo::Instance()->GetZyrAccountData(0)->Port = deadPort;
    App().SetSceneType(quor::SCENETYPE::LOBBY);
    Net().ConnectToMainServer(main.Host(), main.Port());
    // The main connection is left in the same way as in the successful hand-over; only the slot's
    // port differs. The failure therefore comes from the game server's side alone.
    Net().StopMainServer();
    Net().set_hold(NM::eHoldClose::BackButton);
    Net().StartDisconnectRoutine(NM::SERVER::Main, NM::DisconnedAfterAction::GotoMainLobbyConnectGameServer);
    ASSERT_TRUE(FramesUntil([&] { return !screens_->shown.empty(); }));
    EXPECT_EQ(Net().GAME_SERVER_STATE(), NM::eConnectState::Failed);
    EXPECT_EQ(screens_->shown[0].name, "InformationPopup");
    EXPECT_EQ(screens_->shown[0].text, 5044);
}

// Leaving the game server ends on a screen the player can act on: the account list when the
// main server takes the client back, the title when there is none to go back to or it refuses.
TEST_F(NetManagerTest, LeavingTheGameServerEndsOnTheAccountListOrTheTitle) {
    // An empty scene under this name gives the manager something to switch to when it returns to
    // the title.
    world().scenes().Register("Title", [](engine::World&) {});
    FakeGamePeer live;
    uint16_t deadPort;
    {
        FakeGamePeer gone;
        deadPort = gone.Port();
    }
    // The port is the one configured for the main server. Port 0 goes with the socket server case,
    // where no main server can be reached, and deadPort belongs to a peer that is already gone.
    struct Case {
        const char* what;
        quor::eServerType server;
        uint16_t port;
        bool title;
    };
    for (const Case& c :
         {Case{"no main server with the socket server", quor::eServerType::SocketServer, 0, true},
          Case{"the main server refuses", quor::eServerType::AlphaMOPIServer, deadPort, true},
          Case{"the main server takes us back", quor::eServerType::AlphaMOPIServer, live.Port(), false}}) {
        SCOPED_TRACE(c.what);
        quor::Config* cfg = App().ConfigData();
        cfg->ConnectServer = c.server;
        // All four entries get the same address and port, so the outcome does not depend on which
        // entry is picked.
        cfg->AlphaAddr.assign(4, live.Host());
        cfg->AlphaPort.assign(4, c.port);
        App().SetSceneType(quor::SCENETYPE::LOBBY);
        screens_->backToAccountList = 0;
        Net().StartDisconnectRoutine(NM::SERVER::Game,
                                     NM::DisconnedAfterAction::BackToAccountListConnectMainServer);
        // In the case that should not reach the title, this runs all 150 frames before it returns
        // false, so a late switch to the title would be noticed.
        const bool title = FramesUntil([&] { return App().SceneType() == quor::SCENETYPE::TITLE; }, 150);
        EXPECT_EQ(title, c.title);
        // Expected in all three cases: the account list is asked for once even when the failed
        // connect then leads on to the title.
        EXPECT_EQ(screens_->backToAccountList, 1);
        if (!c.title) {
            EXPECT_TRUE(live.WaitReceived(1));  // the login on the main server, towards the account list
            EXPECT_TRUE(Net().isMainClientSocket());
        }
        Net().ForceStopMainServer();
        // The condition never holds, so this simply runs ten frames, letting the effects of the
        // stop settle before the next case.
        FramesUntil([&] { return false; }, 10);
    }
}

// ------------------------------------------------------------------ queues and drain

class NetManagerDrainTest : public NetManagerTest {
protected:
    void SetUp() override {
        App().SetSceneType(quor::SCENETYPE::LOBBY);
        Net().ConnectToMainServer(main_.Host(), main_.Port());
        SelectSlot(game_);
        Net().ConnectToGameServer(game_.Host(), game_.Port(), "acc1", "hero");
        // Waiting for both login requests shows that both connections work before a test sends its
        // own frames.
        ASSERT_TRUE(main_.WaitReceived(1) && game_.WaitReceived(1));
        Net().SetDispatch([this](NM::SERVER s, const quor::NetFrame& f) {
            // The entry is recorded before onHandle_ runs, so a handler that fails or throws still
            // leaves its frame in handled_. An empty entry is written as -1.
            handled_.push_back({s, f ? FakeGamePeer::CodeOf(*f) : -1});
            if (onHandle_) return onHandle_(s, f);
            return true;
        });
    }
    // Waits until the socket threads queued n entries in all.
    bool WaitQueued(std::size_t n) {
        for (int i = 0; i < 300; ++i) {
            // Counts both queues together and runs no frame, so nothing is drained while waiting.
            // With one main and three game frames sent, WaitQueued(4) returns once all are in,
            // whichever came first.
            if (Net().MainQueueSize() + Net().GameQueueSize() >= n) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    FakeGamePeer main_, game_;
    std::vector<std::pair<NM::SERVER, int32_t>> handled_;
    // Optional per-test behaviour. While it is empty, each entry counts as handled successfully.
    std::function<bool(NM::SERVER, const quor::NetFrame&)> onHandle_;
};

TEST_F(NetManagerDrainTest, GameQueueFirstAndLateArrivalsWaitForTheNextFrame) {
    // The main frame is sent and queued before the game frames. If arrival order decided, 1008
    // would come first, so seeing it last shows that the game queue has priority.
    main_.SendFrame(FakeGamePeer::PlainFrame(1008, 9));
    ASSERT_TRUE(WaitQueued(1));
    game_.SendFrame(FakeGamePeer::PlainFrame(10020, 37));
    game_.SendFrame(FakeGamePeer::PlainFrame(10021, 80));
    ASSERT_TRUE(WaitQueued(3));
    // A frame that arrives while the game queue drains is handled next frame, after this
    // frame's main queue.
    onHandle_ = [&](NM::SERVER s, const quor::NetFrame&) {
        // The size is 1 only while the first game entry is handled, because the dispatch records
        // before calling this. The extra frame is therefore sent once.
        if (s == NM::SERVER::Game && handled_.size() == 1) {
            game_.SendFrame(FakeGamePeer::PlainFrame(10022, 10));
            game_.Flush();
            std::this_thread::sleep_for(20ms);  // it reaches the socket thread, which waits for the lock
        }
        return true;
    };
    Frame();
    // Two game frames and one main frame. Frame 10022 was sent during the drain and must not be
    // among them, otherwise a steady sender could keep the main queue waiting.
    ASSERT_EQ(handled_.size(), 3u);
    EXPECT_EQ(handled_[0], std::make_pair(NM::SERVER::Game, 10020));
    EXPECT_EQ(handled_[1], std::make_pair(NM::SERVER::Game, 10021));
    EXPECT_EQ(handled_[2], std::make_pair(NM::SERVER::Main, 1008));
    ASSERT_TRUE(WaitQueued(1));
    Frame();
    ASSERT_EQ(handled_.size(), 4u);
    EXPECT_EQ(handled_[3], std::make_pair(NM::SERVER::Game, 10022));
}

TEST_F(NetManagerDrainTest, AFailingHandlerEndsTheFrameAndReleasesTheLock) {
    struct Case {
        const char* what;
        bool throws;
    } cases[] = {{"returns false", false}, {"throws", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        handled_.clear();
        // Three game frames and one main frame make four entries. The handler fails on the second,
        // which leaves 10022 in the game queue and 1008 in the main queue.
        for (int code : {10020, 10021, 10022}) game_.SendFrame(FakeGamePeer::PlainFrame(code, 40));
        main_.SendFrame(FakeGamePeer::PlainFrame(1008, 9));
        ASSERT_TRUE(WaitQueued(4));
        onHandle_ = [&](NM::SERVER, const quor::NetFrame& f) {
            if (f && FakeGamePeer::CodeOf(*f) == 10021) {
                // Frame() is called below without a catch, so the manager has to contain the
                // exception and treat it like a false return.
                if (c.throws) throw std::runtime_error("short frame");
                return false;
            }
            return true;
        };
        Frame();
        // The failing frame counts as handled: 10020 and 10021 are gone and are not offered again.
        // The next frame starts at 10022.
        ASSERT_EQ(handled_.size(), 2u);
        EXPECT_EQ(Net().GameQueueSize(), 1u) << "the rest stays queued";
        EXPECT_EQ(Net().MainQueueSize(), 1u) << "the main queue waits too";
        // The lock is free: the socket thread can still queue.
        game_.SendFrame(FakeGamePeer::PlainFrame(10023, 8));
        // Three entries are now queued: 10022 and 1008 left from before, plus the new 10023.
        ASSERT_TRUE(WaitQueued(3));
        Frame();
        ASSERT_EQ(handled_.size(), 5u);
        EXPECT_EQ(handled_[2].second, 10022);
        EXPECT_EQ(handled_[3].second, 10023);
        EXPECT_EQ(handled_[4].second, 1008);
    }
}

TEST_F(NetManagerDrainTest, AnAnswerIsHandledFromTheFrameAfterItsRequestOn) {
    // The peer answers at once; in frame the answer is waited for before the frame's drain, as a
    // quick peer and a slow main thread would have it.
    game_.Answer(10011, {FakeGamePeer::PlainFrame(10012, 12)});
    // The rule under test is that a frame handles what was queued before it began. An answer that
    // arrives during the input stage waits for the next frame although the drain has not started
    // yet.
    struct Case {
        const char* what;
        bool inFrame;  // sent before the frame's drain, else between frames
        bool earlier;  // a frame arrived before the request
        // Codes expected in the first frame. With an earlier arrival and a request sent inside the
        // frame, 10020 is handled and 10012 stays for the second frame.
        std::vector<int32_t> firstFrame;
    } cases[] = {
        {"in the frame", true, false, {}},
        {"in the frame, after an earlier arrival", true, true, {10020}},
        {"between frames", false, false, {10012}},
        {"between frames, after an earlier arrival", false, true, {10020, 10012}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        handled_.clear();
        // The answer alone, or the answer behind the earlier 10020, which is still queued when the
        // request goes out.
        const std::size_t queued = c.earlier ? 2 : 1;
        if (c.earlier) {
            game_.SendFrame(FakeGamePeer::PlainFrame(10020, 37));
            ASSERT_TRUE(WaitQueued(1));
        }
        bool sent = false, answered = false;
        auto request = [&] {
            sent = Net().Send(NM::SERVER::Game, FakeGamePeer::PlainFrame(10011, 16));
            // Waiting here, inside the hook when inFrame is set, makes sure that the answer is
            // queued before the drain. Without it the empty first frame could be due to a slow
            // peer.
            answered = WaitQueued(queued);
        };
        const int hook = c.inFrame ? world().AddStageHook(engine::FrameStage::kInput, request) : 0;
        if (!c.inFrame) request();
        Frame();
        if (hook) world().RemoveStageHook(hook);
        ASSERT_TRUE(sent && answered);
        std::vector<int32_t> codes;
        for (const auto& h : handled_) codes.push_back(h.second);
        EXPECT_EQ(codes, c.firstFrame);
        // The second frame picks up an answer held back by the first. In the cases sent between
        // frames it adds nothing, and 10012 is still the last entry.
        Frame();
        ASSERT_FALSE(handled_.empty());
        EXPECT_EQ(handled_.back().second, 10012);
        EXPECT_EQ(Net().GameQueueSize(), 0u);
    }
}

TEST_F(NetManagerDrainTest, OversizeFrameAndPeerCloseEachQueueOneEmptyEntry) {
    game_.SendRaw(game_.Obfuscate(FakeGamePeer::PlainFrame(10006, 8, 9000)));
    main_.CloseClient();
    ASSERT_TRUE(WaitQueued(2));
    // WaitQueued returns as soon as two entries exist. The pause gives a wrongly repeated entry
    // time to arrive before the counts are checked.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(Net().GameQueueSize(), 1u);
    EXPECT_EQ(Net().MainQueueSize(), 1u);
    onHandle_ = [](NM::SERVER, const quor::NetFrame&) { return true; };
    Frame();
    ASSERT_EQ(handled_.size(), 2u);
    // Both kinds of loss reach the dispatch in the same form, an entry without a frame, and the
    // game server's comes first as for ordinary frames.
    EXPECT_EQ(handled_[0], std::make_pair(NM::SERVER::Game, -1));
    EXPECT_EQ(handled_[1], std::make_pair(NM::SERVER::Main, -1));
    EXPECT_FALSE(Net().isGameClientSocket());
    EXPECT_FALSE(Net().isMainClientSocket());
}

TEST_F(NetManagerDrainTest, HundredThousandFramesThroughTheQueueInOrder) {
    constexpr int kFrames = 100000;
    Bytes stream;
    for (int i = 0; i < kFrames; ++i) {
        Bytes f = FakeGamePeer::PlainFrame(10021, 12);
        // The frame number goes into bytes 8 to 11, lowest byte first. For i = 258 these are 2, 1,
        // 0, 0, and the handler below puts them together again.
        for (int b = 0; b < 4; ++b) f[8 + b] = static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * b));
        Bytes o = game_.Obfuscate(f);
        stream.insert(stream.end(), o.begin(), o.end());
    }
    uint32_t next = 0;
    bool inOrder = true;
    onHandle_ = [&](NM::SERVER, const quor::NetFrame& f) {
        uint32_t seq = 0;
        for (int b = 0; b < 4; ++b) seq |= static_cast<uint32_t>((*f)[8 + b]) << (8 * b);
        // One missing, repeated or swapped frame makes the number differ from the count. The flag
        // then stays false, and next goes on counting so that the total is checked separately.
        if (seq != next) inOrder = false;
        ++next;
        return true;
    };
    // The whole stream is sent in one call, so frame boundaries need not match the pieces the
    // socket delivers. The receiver has to cut the frames itself.
    game_.SendRaw(stream);
    // The limit on frames ends the loop if some never arrive. The count check after it then
    // reports the loss instead of the test hanging.
    for (int i = 0; i < 2000 && next < kFrames; ++i) {
        Frame();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(next, static_cast<uint32_t>(kFrames));
    EXPECT_TRUE(inOrder);
}

// ------------------------------------------------------------------ heartbeat and watchdog

TEST_F(NetManagerTest, HeartbeatEverySixtySecondsAndOneWatchdogPairOnly) {
    FakeGamePeer main;
    App().SetSceneType(quor::SCENETYPE::LOBBY);
    Net().ConnectToMainServer(main.Host(), main.Port());
    ASSERT_TRUE(main.WaitReceived(1));  // the login request
    int checks = 0;
    int listener =
        quor::LogSink::Instance().AddListener([&](std::string_view t, quor::eLogLevel, quor::eSpecialLog) {
            // Matches lines that begin with "main:", which the count takes as one watchdog check
            // each.
            if (t.rfind("main:", 0) == 0) ++checks;
        });
    auto heartbeats = [&] {
        int n = 0;
        // Code 3 is the heartbeat. The comparison adds 1 or 0, so the login request and other
        // codes are left out.
        for (int c : main.ReceivedCodes()) n += c == 3;
        return n;
    };
    Frame();  // first frame: OnBegin runs both routines at once
    // Calling OnBegin again must not start a second pair of routines. If it did, the counts below
    // would be two or three times as high.
    Net().OnBegin();
    Net().OnBegin();
    ASSERT_TRUE(main.WaitReceived(2));
    EXPECT_EQ(heartbeats(), 1);
    EXPECT_EQ(checks, 1);
    // Stops just short of 60 seconds. The short sleep afterwards lets a heartbeat sent too early
    // reach the peer, so that the unchanged count means something.
    RunSeconds(59.9);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(heartbeats(), 1);
    EXPECT_EQ(checks, 30);  // at 0, 2, ... 58 (each wait starts at the frame it resumed in)
    // Crosses the 60-second mark, so the peer now has three messages: the login and two
    // heartbeats.
    RunSeconds(0.2);
    ASSERT_TRUE(main.WaitReceived(3));
    EXPECT_EQ(heartbeats(), 2);
    RunSeconds(2.0);
    EXPECT_EQ(checks, 31);
    EXPECT_EQ(heartbeats(), 2);
    // The lambda refers to the local counter, so it must not outlive the test.
    quor::LogSink::Instance().RemoveListener(listener);
}

// ------------------------------------------------------------------ reconnection

class NetManagerReconnectTest : public NetManagerTest {
protected:
    // Sets the scene, the matching popup manager and the time scale before connecting, so a later
    // loss finds the state the test asked for. Each call makes a new peer and points the slot at
    // it, since the reconnection reads its address there.
    void Enter(quor::SCENETYPE scene, float timeScale) {
        App().SetSceneType(scene);
        screens_->lobby = scene == quor::SCENETYPE::LOBBY;
        screens_->game = scene == quor::SCENETYPE::GAME;
        world().clock().SetTimeScale(timeScale);
        game_ = std::make_unique<FakeGamePeer>();
        SelectSlot(*game_);
        Net().ConnectToGameServer(game_->Host(), game_->Port(), "acc1", "hero");
        ASSERT_TRUE(game_->WaitReceived(1));
        // Stands in for the game's message handling with the two entries that matter here. An
        // empty entry starts the loss handling, and code 5 passes on the byte after the 8-byte
        // header as the result.
        Net().SetDispatch([this](NM::SERVER, const quor::NetFrame& f) {
            if (!f) {
                Net().Disconnect(false);
            } else if (FakeGamePeer::CodeOf(*f) == 5) {
                Net().ReConnectAnswer((*f)[8]);
            }
            return true;
        });
    }
    std::string WaitingName() const {
        return screens_->game ? "GameInfoNotButtonPopup" : "InfoNotButtonPopup";
    }
    // A name without a label yet reads as an empty string, so a test can poll this before the
    // popup exists.
    std::string Label() { return screens_->labels[WaitingName()]; }
    int ReconnectRequests() {
        int n = 0;
        for (int c : game_->ReceivedCodes()) n += c == 4;
        return n;
    }
    std::unique_ptr<FakeGamePeer> game_;
};

TEST_F(NetManagerReconnectTest, GivesUpAfterTheFifthTry) {
    Enter(quor::SCENETYPE::GAME, 1.0f);
    const uint16_t port = game_->Port();
    game_->Stop();  // nothing listens any more: every attempt is refused
    const int64_t lostAt = world().clock().RealTimeMicros();
    ASSERT_TRUE(FramesUntil([&] { return !screens_->shown.empty(); }));
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 0.01f);
    EXPECT_EQ(screens_->shown[0].name, "GameInfoNotButtonPopup");
    EXPECT_EQ(screens_->shown[0].text, 5133);
    EXPECT_EQ(Label(), "retry 0 of 5 / 5");
    std::vector<std::string> labels;
    std::vector<int64_t> tickMicros;  // real time of each tick, from the loss
    // Runs until the final notice appears, with a limit on frames in case it never does.
    for (int i = 0; i < 30 * 60 && screens_->active.count("GameInformationPopup") == 0; ++i) {
        Frame();
        // Only changes are stored, so labels becomes the list of distinct steps and tickMicros the
        // time at which each was first seen.
        if (labels.empty() || labels.back() != Label()) {
            labels.push_back(Label());
            tickMicros.push_back(world().clock().RealTimeMicros() - lostAt);
        }
    }
    // The timer counts real time but is looked at in physics steps only, which at the waiting time
    // scale of 0.01 come every 2 s of real time: each tick falls at the first step after its 4.5 s,
    // so the ticks come 6 s apart (the sixth 36 s after the loss, not 27 s).
    ASSERT_EQ(tickMicros.size(), 7u);
    // Starts at 2 because entry 0 is the popup appearing and not a tick. Entries 1 to 6 are the
    // ticks, which gives five gaps to compare.
    for (std::size_t i = 2; i < tickMicros.size(); ++i)
        EXPECT_NEAR(static_cast<double>(tickMicros[i] - tickMicros[i - 1]), 6'000'000.0, 40'000.0) << i;
    (void)port;
    int attempts = 0;
    for (auto& l : LogLines()) attempts += l.rfind("ReConnect ip:", 0) == 0;
    // Six ticks but five attempts: the sixth finds the tries used up and gives up without
    // connecting. That is why the label list ends with "retry 6 of 5 / 5".
    EXPECT_EQ(attempts, 5);
    ASSERT_EQ(screens_->active.count("GameInformationPopup"), 1u);
    // Six waits of 4.5 s make 27 s, the least time that may pass before giving up.
    EXPECT_GE(world().clock().RealTimeMicros() - lostAt, 27'000'000);
    EXPECT_EQ(labels, (std::vector<std::string>{"retry 0 of 5 / 5", "retry 1 of 5 / 5", "retry 2 of 5 / 5",
                                                "retry 3 of 5 / 5", "retry 4 of 5 / 5", "retry 5 of 5 / 5",
                                                "retry 6 of 5 / 5"}));
    // The waiting popup is replaced by the notice and not left beneath it.
    EXPECT_EQ(screens_->active.count("GameInfoNotButtonPopup"), 0u);
    EXPECT_EQ(screens_->shown.back().text, 5131);
    EXPECT_TRUE(screens_->shown.back().quit);
    EXPECT_EQ(Net().reconnectTimerId(), -1);
    // Giving up does not restore the time scale. The game stays slowed behind a notice whose only
    // way on is to quit.
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 0.01f);
}

TEST_F(NetManagerReconnectTest, RestoresAfterASuccessfulReconnect) {
    struct Case {
        quor::SCENETYPE scene;
        float before;
        // A saved scale of 0 is not put back as it was: the game scene stays at 0.01 and the lobby
        // goes to 1. A saved scale of 1 is restored unchanged.
        float after;
    } cases[] = {{quor::SCENETYPE::GAME, 1.0f, 1.0f},
                 {quor::SCENETYPE::GAME, 0.0f, 0.01f},
                 {quor::SCENETYPE::LOBBY, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        SCOPED_TRACE(c.before);
        // The recorder is shared by all cases, and FramesUntil below waits for shown to fill, so
        // entries of the previous case would end that wait at once.
        screens_->shown.clear();
        screens_->active.clear();
        screens_->labels.clear();
        Enter(c.scene, c.before);
        auto answer = quor::NetUtil::NewMessage<quor::MSG_E_S_ANS_RECONNECT>();
        answer.btResult = 1;
        // The peer answers code 4, the reconnection request, with this message. That lets the test
        // run from the loss to the restored state without further steps.
        game_->Answer(4, {*quor::NetUtil::BuildFrame(answer)});
        game_->CloseClient();
        ASSERT_TRUE(FramesUntil([&] { return !screens_->shown.empty(); }));
        EXPECT_FLOAT_EQ(world().clock().TimeScale(), 0.01f);
        EXPECT_EQ(Label(), "retry 0 of 5 / 5");
        // The first tick connects again; the label then reads "waiting".
        ASSERT_TRUE(FramesUntil([&] { return Label() == "waiting"; }, 400));
        // The peer counts the connection on its own thread, which may run after the client sees it.
        EXPECT_TRUE(game_->WaitAccepted(2));
        // The first connection from Enter and one reconnect. A third would mean that the timer
        // went on trying after it had succeeded.
        EXPECT_EQ(game_->Accepted(), 2u);
        EXPECT_EQ(Net().GAME_SERVER_STATE(), NM::eConnectState::Success);
        const int64_t connectedAt = world().clock().RealTimeMicros();
        // The reconnection request goes out 0.03 s of game time (3 s real) later.
        RunSeconds(2.5);
        std::this_thread::sleep_for(30ms);
        // At a scale of 0.01 the 2.5 real seconds are 0.025 s of game time, still short of 0.03,
        // so no request may have been sent.
        EXPECT_EQ(ReconnectRequests(), 0);
        ASSERT_TRUE(FramesUntil([&] { return ReconnectRequests() == 1; }, 100));
        // The bound is 0.1 s below the nominal 3 s to allow for the step at which the wait began
        // and ended.
        EXPECT_GE(world().clock().RealTimeMicros() - connectedAt, 2'900'000);
        auto req = Read<quor::MSG_E_C_REQ_RECONNECT>(game_->Received().back());
        EXPECT_EQ(req.szAccountName.DisplayUtf8(), "acc1");
        EXPECT_EQ(req.szCharacterName.DisplayUtf8(), "hero");
        // Its answer ends the wait.
        ASSERT_TRUE(FramesUntil([&] { return screens_->active.count(WaitingName()) == 0; }));
        std::string shownNames;
        for (auto& sh : screens_->shown) shownNames += sh.name + ":" + std::to_string(sh.text) + " ";
        EXPECT_FLOAT_EQ(world().clock().TimeScale(), c.after) << shownNames << Net().beforeTimeRate();
        EXPECT_EQ(Net().reconnectTimerId(), -1);
        // The manager closes its side before the peer is destroyed, so the end of the peer is not
        // reported as a new loss in the next case.
        Net().ForceStopGameServer();
        game_.reset();
    }
}

TEST_F(NetManagerTest, ASecondReportOfTheSameLossKeepsTheSavedTimeScale) {
    App().SetSceneType(quor::SCENETYPE::GAME);
    screens_->game = true;
    world().clock().SetTimeScale(1.0f);
    Net().Disconnect(false);  // the watchdog
    const int32_t timer = Net().reconnectTimerId();
    // The first report saved 1 and set the scale to 0.01. Saving again here would store 0.01, and
    // the game would stay slow after the reconnect.
    Net().Disconnect(false);  // the empty entry of the same connection
    EXPECT_EQ(screens_->shown.size(), 1u);
    EXPECT_EQ(Net().reconnectTimerId(), timer);
    EXPECT_FLOAT_EQ(Net().beforeTimeRate(), 1.0f);
    Net().ReConnectAnswer(1);
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
}

TEST_F(NetManagerTest, LossHandlingByCase) {
    // Each case sets one reason for the loss handling to differ. A main server in state Success or
    // a forced loss gives the final notice; otherwise only a lobby without a hold, among these
    // cases, starts the reconnect wait.
    struct Case {
        const char* what;
        quor::SCENETYPE scene;
        bool mainSuccess;
        bool hold;
        bool force;
        const char* popup;  // nullptr: nothing shown
        int text;
    } cases[] = {
        {"main lost", quor::SCENETYPE::LOBBY, true, false, false, "InformationPopup", 5131},
        {"forced", quor::SCENETYPE::GAME, false, false, true, "GameInformationPopup", 5131},
        {"leaving on purpose", quor::SCENETYPE::LOBBY, false, true, false, nullptr, 0},
        {"title", quor::SCENETYPE::TITLE, false, false, false, nullptr, 0},
        {"inventory", quor::SCENETYPE::INVENTORY, false, false, false, nullptr, 0},
        {"lobby", quor::SCENETYPE::LOBBY, false, false, false, "InfoNotButtonPopup", 5133},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screens_->shown.clear();
        screens_->active.clear();
        screens_->lobby = c.scene == quor::SCENETYPE::LOBBY;
        screens_->game = c.scene == quor::SCENETYPE::GAME;
        App().SetSceneType(c.scene);
        world().clock().SetTimeScale(1.0f);
        // State and hold are written in each case, also when they are None, because Disconnect
        // reads both and the values of the previous case would still be there.
        Net().MAIN_SERVER_STATE(c.mainSuccess ? NM::eConnectState::Success : NM::eConnectState::None);
        Net().set_hold(c.hold ? NM::eHoldClose::BackButton : NM::eHoldClose::None);
        Net().Disconnect(c.force);
        if (!c.popup) {
            EXPECT_TRUE(screens_->shown.empty());
            // No popup also means no slowdown: a loss that is ignored must leave the game running
            // at its normal speed.
            EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
            continue;
        }
        ASSERT_EQ(screens_->shown.size(), 1u);
        EXPECT_EQ(screens_->shown[0].name, c.popup);
        EXPECT_EQ(screens_->shown[0].text, c.text);
        EXPECT_EQ(screens_->shown[0].quit, c.text == 5131);
        // Only the reconnect wait (5133) slows the clock. The final notice (5131) leaves it at 1
        // unless a wait came before it, as in GivesUpAfterTheFifthTry.
        EXPECT_FLOAT_EQ(world().clock().TimeScale(), c.text == 5133 ? 0.01f : 1.0f);
        Net().ForceStopGameServer();
    }
}

// A server that floods heartbeat frames faster than the client handles them (here the main thread
// handles nothing until the flood is over): the queue stays within its bound, the connection is
// lost, and the next frame takes the loss as for any lost connection.
TEST_F(NetManagerTest, AFloodingServerIsALostConnectionAndTheQueueStaysBounded) {
    struct Case {
        const char* what;
        NM::SERVER server;
        const char* popup;
        int text;
    } cases[] = {
        {"game server in the lobby: the reconnect wait", NM::SERVER::Game, "InfoNotButtonPopup", 5133},
        {"main server: the notice", NM::SERVER::Main, "InformationPopup", 5131},
    };
    // Eight bytes is a frame with nothing after its header, so the bound is met with as many
    // entries as possible.
    const Bytes heartbeat = FakeGamePeer::PlainFrame(3, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screens_->shown.clear();
        screens_->active.clear();
        screens_->lobby = true;
        App().SetSceneType(quor::SCENETYPE::LOBBY);
        FakeGamePeer peer;
        const bool game = c.server == NM::SERVER::Game;
        if (game) {
            SelectSlot(peer);
            Net().ConnectToGameServer(peer.Host(), peer.Port(), "acc1", "hero");
        } else {
            Net().ConnectToMainServer(peer.Host(), peer.Port());
        }
        ASSERT_TRUE(peer.WaitReceived(1));
        // Reads the socket state of whichever server the case uses, so the flood and its checks
        // are written once.
        auto connected = [&] { return game ? Net().isGameClientSocket() : Net().isMainClientSocket(); };
        ASSERT_TRUE(connected());
        // Four times the bound in 8-byte frames, in blocks of 1 MiB.
        const Bytes one = peer.Obfuscate(heartbeat);
        Bytes block;
        for (std::size_t i = 0; i < (std::size_t(1) << 20) / one.size(); ++i)
            block.insert(block.end(), one.begin(), one.end());
        std::size_t held = 0;
        // Stops as soon as the connection is gone, or after four times the bound, so a missing
        // limit fails the test instead of filling memory.
        for (std::size_t sent = 0; sent < 4 * quor::FrameQueue::kMaxHeldBytes && connected();
             sent += block.size()) {
            peer.SendRaw(block);
            peer.Flush();
            // Sampled after each block. No frame runs during the flood, so nothing is drained, and
            // held keeps the highest value seen.
            held = std::max(held, Net().QueueHeldBytes(c.server));
        }
        // The socket thread may still be working through data already sent, so it gets up to five
        // seconds to reach the bound.
        for (int i = 0; i < 500 && connected(); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_FALSE(connected()) << "the flood lost the connection";
        held = std::max(held, Net().QueueHeldBytes(c.server));
        EXPECT_LE(held, quor::FrameQueue::kMaxHeldBytes);
        auto queued = [&] { return game ? Net().GameQueueSize() : Net().MainQueueSize(); };
        // What the flood left is dropped; the lost connection's entry (queued just after the
        // socket closed) waits, and the next frame takes it.
        for (int i = 0; i < 200 && queued() == 0; ++i) std::this_thread::sleep_for(5ms);
        EXPECT_EQ(queued(), 1u);
        bool full = false;
        for (const auto& line : LogLines()) full = full || line.rfind("receive queue full", 0) == 0;
        EXPECT_TRUE(full) << "lost by the bound, not otherwise";
        // This test sets no dispatch of its own, so the manager's own handling takes the empty
        // entry and shows the popup.
        Frame();
        ASSERT_EQ(screens_->shown.size(), 1u);
        EXPECT_EQ(screens_->shown[0].name, c.popup);
        EXPECT_EQ(screens_->shown[0].text, c.text);
        EXPECT_EQ(queued(), 0u);
        Net().ForceStopGameServer();
        Net().ForceStopMainServer();
        // A main state left at Success turns a later loss into the final notice, as the "main
        // lost" case of LossHandlingByCase shows.
        Net().MAIN_SERVER_STATE(NM::eConnectState::None);
        world().clock().SetTimeScale(1.0f);
    }
}

}  // namespace
