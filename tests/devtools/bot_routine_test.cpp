// The play bot's two routines over small stand-in screens: the buttons it presses sit at the
// paths of the real screens and load the scenes the real ones load; the result popups are shown
// by the test. Offline and against a loopback game server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/text_log.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/mobile_item_data.h"
#include "devtools/bot_tester.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "support/app_fixture.h"
#include "support/online_client.h"
#include "support/state_test_util.h"
#include "support/test_paths.h"
#include "support/wire_frames.h"

namespace quor {
namespace {

using engine::Object;

// Fixture that closes the bot's loop without the real UI. Loading a scene runs its registered
// builder, which makes the objects under the paths the bot presses; some buttons load the next
// scene, so lobby and battle follow each other for as long as frames run. Every click made through
// Button() is appended to presses, and tests that set a run listener collect finished runs in
// runs. Nothing here ends a battle by itself: a test calls ShowResult() or ShowTowerResult(), then
// runs frames with Until().
class BotRoutine : public testsupport::AppFixture {
protected:
    // AppMgr is created here, with the config as it stands now. Derived constructors run later, so
    // they set their values in AppMgr's ConfigData() as well as in config.
    BotRoutine() {
        config.GameType = eGameType::ZyrQira2;
        config.ConnectServer = eServerType::None;
        AppMgr::Instance();
        // TowerLines has rows that leave TableStageLevel unset and rely on it being absent, so no
        // parameter from an earlier test may remain.
        UIParameter::Instance().ClearParameter();
        const auto& t = statetest::DataSet();
        GameInfo* info = GameInfo::Instance();
        info->SetTables(t.game, t.zyr, t.skill, t.effect);
        info->SetupOffline(eCLASS_TYPE::CLASS_Warrior);
        RegisterScenes();
    }

    // The object at the path, made with its parents where they are not there.
    Object* Make(const std::string& path) {
        // Walks the path one name at a time: the first is looked up in the world, each later one
        // under the object before it. Existing objects are reused, so "UI Root/A" followed by "UI
        // Root/B" gives one root with two children.
        Object* parent = nullptr;
        std::string rest = path;
        for (;;) {
            // On the last name find() gives npos, and substr(0, npos) is then the whole remainder;
            // the same npos ends the loop below.
            const auto slash = rest.find('/');
            const std::string name = rest.substr(0, slash);
            Object* next = parent ? parent->FindChild(name) : world().Find(name);
            if (!next) next = world().CreateObject(name, parent);
            parent = next;
            if (slash == std::string::npos) break;
            rest = rest.substr(slash + 1);
        }
        return parent;
    }
    // A button at the path (made with its parents), whose click is recorded and does `then`.
    Object* Button(const std::string& path, std::function<void()> then = {}) {
        Object* parent = Make(path);
        auto* b = parent->AddComponent<engine::ui::Button>();
        const std::string name = parent->name();
        // The name and the action are captured by value because the handler outlives this call.
        // The press is recorded before the action runs, so the order in presses holds even when
        // the action loads another scene.
        b->AddClickHandler([this, name, then] {
            presses.push_back(name);
            if (then) then();
        });
        return parent;
    }
    // The load is asynchronous, so callers run a Frame() or wait on ActiveSceneName() before
    // relying on the new scene.
    void Load(const std::string& scene) { world().scenes().LoadSceneAsync(scene); }

    void RegisterScenes() {
        // Of these buttons only the OKBtn under LoopKeyPopup leaves the lobby. The others just
        // record their press, so a test can compare the whole sequence that led to the battle.
        world().scenes().Register("Lobby", [this](engine::World&) {
            Button("UI Root/LobbyUIManager/LobbyMainPanel/RB/Root/TestDungeonCoin");
            Button("UI Root/LobbyUIManager/LobbyMainPanel/RB/Root/ExploreBtn");
            Button("UI Root/LobbyUIManager/CC/StageLevelSelectPopup/Main/SelectBtn");
            Button("UI Root/LobbyUIManager/CC/LoopKeyPopup/Main/OKBtn", [this] { Load("stage01"); });
            Button("UI Root/LobbyUIManager/LobbyMainPanel/R/Root/ExploreBtn3");
        });
        world().scenes().Register("stage01", [this](engine::World& w) {
            // The popup is made first and hidden, and the Button() calls below find it by path and
            // hang their views under it. Both views lead back to the lobby: Main/OKBtn after a
            // win, Img/Lose after a loss.
            Object* popup = w.CreateObject("GameRewardsResultPopup",
                                           w.CreateObject("GameUIManager", w.CreateObject("UI Root")));
            popup->SetActive(false);
            Button("UI Root/GameUIManager/GameRewardsResultPopup/Main/OKBtn", [this] { Load("Lobby"); });
            Button("UI Root/GameUIManager/GameRewardsResultPopup/Img/Lose", [this] { Load("Lobby"); });
        });
    }

    // The tower's lobby and battle scene; with `resultScreen` the result popup's object carries
    // its screen component, as the real one does.
    void RegisterTowerScenes(bool resultScreen = false) {
        // The base constructor has already registered a Lobby whose OKBtn loads stage01. This
        // later registration has to take its place, or the tower tests would never reach tower01.
        world().scenes().Register("Lobby", [this](engine::World&) {
            Button("UI Root/LobbyUIManager/LobbyMainPanel/R/Root/ExploreBtn3");
            Button("UI Root/LobbyUIManager/CC/LoopKeyPopup/Main/OKBtn", [this] { Load("tower01"); });
        });
        world().scenes().Register("tower01", [this, resultScreen](engine::World& w) {
            Object* popup =
                w.CreateObject("GameZyrQira3RewardPopup",
                               w.CreateObject("DivazudeDevudGameEffectUIManager", w.CreateObject("UI Root")));
            popup->SetActive(false);
            if (resultScreen) popup->AddComponent<UIGameZyrQira3RewardsResultPopup>();
            Button("UI Root/DivazudeDevudGameEffectUIManager/GameZyrQira3RewardPopup/WinUI/Result2/OKBtn",
                   [this] { Load("Lobby"); });
            Button("UI Root/DivazudeDevudGameEffectUIManager/GameZyrQira3RewardPopup/LoseUI/OKBtn",
                   [this] { Load("Lobby"); });
        });
    }
    void ShowTowerResult(bool win) {
        // The popup is still inactive at this point, so it is fetched as a child of its active
        // parent. The view is chosen before the popup is shown, so the bot can't see it with both
        // views on.
        Object* popup =
            world().Find("UI Root/DivazudeDevudGameEffectUIManager")->FindChild("GameZyrQira3RewardPopup");
        popup->FindChild("WinUI")->SetActive(win);
        popup->FindChild("LoseUI")->SetActive(!win);
        popup->SetActive(true);
    }

    // Shows the result popup with its win view or its lose view.
    void ShowResult(bool win) {
        Object* popup = world().Find("UI Root/GameUIManager")->FindChild("GameRewardsResultPopup");
        popup->FindChild("Main")->SetActive(win);
        popup->FindChild("Img")->SetActive(!win);
        popup->SetActive(true);
    }
    // Checks the condition before each frame and once more after the last, so a condition already
    // true costs no frame. The condition may carry state: the offline enhancement test takes its
    // samples inside it, once per frame.
    bool Until(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    CharData& Char() { return *GameInfo::Instance()->CharData; }
    // Real time, not scaled game time: the stage test runs at time scale 2 and still measures the
    // bot's waits in unscaled seconds.
    float Now() { return world().clock().RealTimeSeconds(); }

    std::vector<std::string> presses;
    std::vector<BotTester::RunEnd> runs;
};

TEST_F(BotRoutine, StageRunsThroughTheScreensByPathAndKeepsItsBooks) {
    Char().StageEntranceTickets.fill(0);
    // Leaves a single open stage, so the first run has to start at stage 1.
    Char().StageEntranceTickets[0] = 1;  // only stage 1 open
    // With every key used the bot has to ask for a test key, which is why TestDungeonCoin heads
    // the expected presses.
    for (auto& key : Char().DungeonTicket) key.ticket_state = eDungeonTicketState::Used;
    for (const auto& r : Char().Inven) r->Use = 0;  // nothing to enhance
    Load("Lobby");
    Frame();
    BotTester* bot = BotTester::Instance();
    bot->SetRunListener([this](const BotTester::RunEnd& r) { runs.push_back(r); });
    // Zero for both stage arguments leaves the bot's stage range as it is; 2.0 is the time scale
    // it applies in the lobby.
    bot->Autoplay(2.0f, 0, 0);
    EXPECT_EQ(bot->State(), 1);  // the lobby check
    ASSERT_TRUE(Until([&] { return world().scenes().ActiveSceneName() == "stage01"; }));
    EXPECT_EQ(presses, (std::vector<std::string>{"TestDungeonCoin", "ExploreBtn", "SelectBtn", "OKBtn"}));
    EXPECT_EQ(world().clock().TimeScale(), 2.0f);  // set in the lobby
    EXPECT_EQ(bot->m_iCurrentStageNumber, 1u);
    EXPECT_EQ(bot->m_stStageComment, "스테이지공략");
    // rfind with position 0 can match only at the start of the string, so this is a prefix test;
    // the rest of the line varies with the character.
    EXPECT_EQ(bot->RecentLines().back().rfind("[미션시작]\t(미션번호)\t1\t(기본레벨)\t", 0), 0u);

    // No result yet: the bot waits in its battle step, pressing nothing.
    presses.clear();
    // Without a shown result the battle step must neither press nor move on, however many frames
    // pass.
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(bot->State(), 9);
    const float shown = Now();
    ShowResult(true);
    ASSERT_TRUE(Until([&] { return !runs.empty(); }));
    EXPECT_EQ(presses, (std::vector<std::string>{"OKBtn"}));
    // Seen within a battle step's 3 s, pressed 3 s later.
    EXPECT_GE(Now() - shown, 3.0f);
    // 3 s to notice the popup plus 3 s before the press make 6 s; the extra 0.1 s allows for whole
    // frames.
    EXPECT_LE(Now() - shown, 6.1f);
    EXPECT_TRUE(runs[0].win);
    EXPECT_EQ(runs[0].stage, 1u);
    EXPECT_EQ(bot->m_iSaftyBestStageNumber, 1u);
    EXPECT_EQ(bot->iSaftyPlayCount, 6);  // five from the start, one win

    // The next run: five and more wins in a row climb to stage 2; lost there.
    ASSERT_TRUE(Until([&] { return world().scenes().ActiveSceneName() == "stage01"; }));
    EXPECT_EQ(bot->m_iCurrentStageNumber, 2u);
    // A loss at stage 2 must leave the best safe stage at 1 and send the following run back there.
    ShowResult(false);
    ASSERT_TRUE(Until([&] { return runs.size() == 2; }));
    EXPECT_FALSE(runs[1].win);
    EXPECT_EQ(runs[1].stage, 2u);
    EXPECT_EQ(bot->m_iSaftyBestStageNumber, 1u);
    EXPECT_EQ(bot->RecentLines().back().rfind("[미션실패]\t(미션번호)\t2\t(소요시간)\t", 0), 0u);
    ASSERT_TRUE(Until([&] { return world().scenes().ActiveSceneName() == "stage01"; }));
    EXPECT_EQ(bot->m_iCurrentStageNumber, 1u);

    bot->Stopplay();
    EXPECT_EQ(bot->State(), -1);
    EXPECT_EQ(bot->RecentLines().back(), "[자동플레이정지]");
    EXPECT_EQ(world().clock().TimeScale(), 2.0f);  // left as the bot set it
    // Stopping again stops nothing more and writes the line again.
    bot->Stopplay();
    EXPECT_EQ(bot->RecentLines().back(), "[자동플레이정지]");
}

// The first worn item that has an enhancement row, with `count` of its material held.
struct Enhanceable {
    // Empty when the character has no suitable item, so callers assert on it before using the
    // other fields.
    std::shared_ptr<MobileItemData> item;
    int material = 0;
    int perStep = 0;
};
// Prepares the character for exactly `steps` enhancements of one item. The item need not be worn
// beforehand, since Use is set here. When no record fits, the character is left unchanged and the
// result has no item.
Enhanceable WornWithMaterial(CharData& c, int steps) {
    const GameTable* table = GameInfo::Instance()->GameTable();
    Enhanceable e;
    for (const auto& r : c.Inven) {
        if (!r || r->ItemType() == 17) continue;
        const auto* row = table->FindMobileItemEnchant([&](const GameTable::MobileItemEnchant::Param& p) {
            return p.Type == r->ItemType() && p.ItemIndex == r->ItemIndex() && p.Grade == r->Grade;
        });
        // Level 8 still qualifies and 9 does not. An item starting at 8 would end the three-step
        // offline test between 11 and 14.
        if (!row || r->ItemLevel > 8) continue;
        // Nothing else worn: the planner looks at this item only.
        for (const auto& other : c.Inven) other->Use = 0;
        r->Use = 1;
        e.item = r;
        e.material = GetItemNum(row->MaterialItemType, row->MaterialItemIndex);
        e.perStep = row->Count;
        // Old stacks are emptied first, so the amount added below is all there is. With 3 steps
        // and a Count of 10, a previous stack of 25 becomes 0 and 30 are added, enough for three
        // steps and no fourth.
        for (const auto& m : c.Inven)
            if (m->ItemNum == e.material) m->ItemCount = 0;
        // Adding a record may change the container the enclosing loop is walking, so the function
        // returns straight after this and does not touch the loop's reference again.
        c.AddInven(e.material, 0, steps * row->Count);
        return e;
    }
    return e;
}

// Sums over all records because one item number may sit in several of them, such as an emptied old
// stack beside the new one.
int Held(const CharData& c, int itemNum) {
    int n = 0;
    for (const auto& r : c.Inven)
        if (r->ItemNum == itemNum) n += r->ItemCount;
    return n;
}

TEST_F(BotRoutine, OfflineEnhancementsApplyOneASecondUntilTheMaterialIsSpent) {
    const Enhanceable e = WornWithMaterial(Char(), 3);
    ASSERT_TRUE(e.item) << "no worn item with an enhancement row in the test character";
    ASSERT_GT(e.perStep, 0);
    const int level = e.item->ItemLevel;
    Load("Lobby");
    Frame();
    BotTester* bot = BotTester::Instance();
    bot->Autoplay(1.0f, 0, 0);
    std::vector<float> times;
    int last = Held(Char(), e.material);
    // The condition doubles as the sampler: each frame it compares the material held with the
    // previous frame's and notes the time of a drop. It ends at state 3, when the bot has moved
    // past enhancing.
    ASSERT_TRUE(Until([&] {
        const int now = Held(Char(), e.material);
        if (now != last) times.push_back(Now());
        last = now;
        return bot->State() >= 3;
    }));
    ASSERT_EQ(times.size(), 3u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.0f, 0.05f);
    EXPECT_EQ(Held(Char(), e.material), 0);
    // Each enhancement may add one or two levels, so three of them take an item from level 4 to
    // somewhere between 7 and 10.
    EXPECT_GE(e.item->ItemLevel, level + 3);
    EXPECT_LE(e.item->ItemLevel, level + 6);
    bot->Stopplay();
}

// The routines against a loopback game server.
class OnlineBotRoutine : public BotRoutine, protected testsupport::OnlineClient {
protected:
    // BotRoutine is the first base and so is fully built before OnlineClient receives this frame
    // callback. Its constructor set the server type to None, which is why both copies of the
    // setting are changed here.
    OnlineBotRoutine() : OnlineClient([this] { Frame(); }) {
        config.ConnectServer = eServerType::SocketServer;
        AppMgr::Instance()->ConfigData()->ConnectServer = eServerType::SocketServer;
    }
    // Runs before either base is destroyed, so the servers stop while the fixture's world and the
    // client side still exist.
    ~OnlineBotRoutine() override { StopServers(NetManager::InstanceIfExists()); }

    // Frames one at a time until `done`, waiting a little wall time between them, at most 5 s.
    bool Settle(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // The loopback server answers in wall time, while frames advance the client's own
            // clock as fast as they run. Without this pause the bot could pass through seconds of
            // its time before an answer arrived.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return true;
    }
    // Counts what the server has received, not what the bot has sent, so a request may show up
    // here a moment after the bot's action.
    std::size_t Count(PacketType code) const { return ReceivedOf(game, code).size(); }
};

TEST_F(OnlineBotRoutine, EnhancementsAreSentOneASecondUntilNonePossible) {
    const Enhanceable e = WornWithMaterial(Char(), 3);
    ASSERT_TRUE(e.item);
    // The server takes the material and raises the item, as its notices tell the client.
    struct Server {
        int slot, itemNum, level, material, materialSlot, held, perStep;
    };
    // The emptied stacks share the material's item number, so only a record with a positive count
    // will do: its slot is the one the server's notices must name. Both returns have to be the
    // same shared_ptr type for the lambda's return type to be deduced.
    auto materialRecord = [&] {
        for (const auto& r : Char().Inven)
            if (r->ItemNum == e.material && r->ItemCount > 0) return r;
        return std::shared_ptr<MobileItemData>();
    };
    const auto m = materialRecord();
    ASSERT_TRUE(m);
    // The handler stored in the server outlives this test body's locals, so it shares ownership of
    // its state and keeps its own tally of level and material.
    auto server = std::make_shared<Server>(Server{e.item->InvenNum, e.item->ItemNum, e.item->ItemLevel,
                                                  e.material, m->InvenNum, m->ItemCount, e.perStep});
    game.OnCode(
        static_cast<int32_t>(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT),
        [server](std::span<const std::uint8_t>) {
            server->level += 1;
            server->held -= server->perStep;
            auto head = testsupport::Msg<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE>();
            std::vector<MobileItemPacketData> item = {{static_cast<std::uint16_t>(server->slot),
                                                       static_cast<std::uint16_t>(server->itemNum),
                                                       static_cast<std::uint8_t>(server->level), 1, 1}};
            // The remaining count is sent in a single byte. The largest value sent is the one
            // after the first request, 2 * perStep, so that must not exceed 255.
            std::vector<MobileItemPacketData> material = {{static_cast<std::uint16_t>(server->materialSlot),
                                                           static_cast<std::uint16_t>(server->material), 0,
                                                           static_cast<std::uint8_t>(server->held), 0}};
            return std::vector<testsupport::Bytes>{testsupport::FrameOf(head, item),
                                                   testsupport::FrameOf(head, material)};
        });
    ConnectGame();
    // A fatal assertion inside a helper returns only from the helper, so the test has to look for
    // it here to stop.
    ASSERT_FALSE(HasFatalFailure());
    Load("Lobby");
    Frame();
    BotTester* bot = BotTester::Instance();
    bot->Autoplay(1.0f, 0, 0);
    // Each request is timed when the bot sends it; the test then lets the server's answer arrive
    // (in wall time, no frames run) and be applied before the bot's next look a second later.
    std::vector<float> sent;
    for (int k = 1; k <= 3; ++k) {
        // Taken before any frame runs, so the loop below stops on the very frame in which the bot
        // acts and the time noted is that of the sending.
        const std::uint64_t before = bot->Actions();
        ASSERT_TRUE(Until([&] { return bot->Actions() != before; }, 120));
        sent.push_back(Now());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Count(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT) < static_cast<std::size_t>(k) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(Count(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT), static_cast<std::size_t>(k));
        // The client must hold the server's new count before the bot looks again, or it would plan
        // with material already spent. For k = 1, 2, 3 the amounts are two, one and zero steps'
        // worth.
        ASSERT_TRUE(Settle([&] { return Held(Char(), e.material) == (3 - k) * e.perStep; }));
    }
    ASSERT_TRUE(Until([&] { return bot->State() >= 3; }));
    // Checked again after the bot has moved on, to show that no fourth request followed once the
    // material was gone.
    EXPECT_EQ(Count(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT), 3u);
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_NEAR(sent[i] - sent[i - 1], 1.0f, 0.05f);
    const auto request = testsupport::Read<MSG_E_C_REQ_MOBILE_ITEM_ENCHANT>(
        ReceivedOf(game, PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT)[0]);
    EXPECT_EQ(request.wItemSlotIndex, e.item->InvenNum);
    bot->Stopplay();
}

// The tower routine with the server connected. The game type is switched after the base
// constructors have run, and the result popup is built without its screen component, which these
// tests don't need.
class OnlineTowerRoutine : public OnlineBotRoutine {
protected:
    OnlineTowerRoutine() {
        config.GameType = eGameType::DivazudeDevud;
        AppMgr::Instance()->ConfigData()->GameType = eGameType::DivazudeDevud;
        RegisterTowerScenes();
    }
};

TEST_F(OnlineTowerRoutine, OutOfKeysAsksForTestKeysOncePerLobbyVisit) {
    Char().DungeonTicketCount_Free = 0;
    Char().DungeonTicketCount_Pay = 0;
    for (const auto& r : Char().Inven) r->Use = 0;  // nothing to enhance
    ConnectGame();
    ASSERT_FALSE(HasFatalFailure());
    Load("Lobby");
    Frame();
    BotTester* bot = BotTester::Instance();
    bot->SetRunListener([this](const BotTester::RunEnd& r) { runs.push_back(r); });
    bot->Autoplay(1.0f, 0, 0);
    for (int visit = 1; visit <= 2; ++visit) {
        // Waits with Settle() rather than Until() so that the loopback server gets wall time while
        // the bot crosses the lobby.
        ASSERT_TRUE(Settle([&] { return world().scenes().ActiveSceneName() == "tower01"; }))
            << visit << " state " << bot->State() << " presses " << presses.size() << " scene "
            << world().scenes().ActiveSceneName();
        // The request went out in the lobby; let the server's side see it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Count(PacketType::E_C_REQ_TEST_CHEAT_MSG) < static_cast<std::size_t>(visit) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // An exact count: one request after the first visit, two after the second. A bot that
        // repeated its request within a visit would fail here.
        EXPECT_EQ(Count(PacketType::E_C_REQ_TEST_CHEAT_MSG), static_cast<std::size_t>(visit));
        EXPECT_EQ(bot->m_iUsedKey, static_cast<std::uint32_t>(visit));
        // The first run is won and the second lost, so both views of the popup end a run. The
        // win's OKBtn also brings the bot back to the lobby for the second visit.
        ShowTowerResult(visit == 1);
        ASSERT_TRUE(Until([&] { return runs.size() == static_cast<std::size_t>(visit); }));
        EXPECT_EQ(runs.back().win, visit == 1);
    }
    const auto frames = ReceivedOf(game, PacketType::E_C_REQ_TEST_CHEAT_MSG);
    for (const auto& f : frames)
        EXPECT_EQ(testsupport::Read<MSG_E_C_REQ_TEST_CHEAT_MSG>(f).Msg.DisplayUtf8(), "getticket 50 10000");
    bot->Stopplay();
}

// ---------------------------------------------------------------- the rules of the steps

TEST_F(BotRoutine, TheTestKeyIsAskedForOnlyWithoutAUsableKey) {
    Char().StageEntranceTickets.fill(0);
    Char().StageEntranceTickets[0] = 1;
    for (const auto& r : Char().Inven) r->Use = 0;
    ASSERT_GE(Char().DungeonTicket.size(), 2u);
    BotTester* bot = BotTester::Instance();
    for (const bool usable : {false, true}) {
        SCOPED_TRACE(usable ? "a usable key" : "no usable key");
        for (auto& key : Char().DungeonTicket) key.ticket_state = eDungeonTicketState::Used;
        // The usable key is deliberately the second one, so a check of the first key alone would
        // not pass; hence the size requirement above.
        if (usable) Char().DungeonTicket[1].ticket_state = eDungeonTicketState::Use;
        // In the second round stage01 is still active from the first. The lobby has to replace it
        // before the wait below, which would otherwise end at once with nothing pressed.
        Load("Lobby");
        Frame();
        presses.clear();
        bot->Autoplay(1.0f, 0, 0);
        ASSERT_TRUE(Until([&] { return world().scenes().ActiveSceneName() == "stage01"; }));
        std::vector<std::string> expected = {"ExploreBtn", "SelectBtn", "OKBtn"};
        if (!usable) expected.insert(expected.begin(), "TestDungeonCoin");
        EXPECT_EQ(presses, expected);
        bot->Stopplay();
    }
}

// Calls BuffStep() directly with no routine running, so each press comes from that single step.
// The icon and the button with the same index belong together: an active icon means that button's
// buff is running.
TEST_F(BotRoutine, TheBuffScrollIsPressedOnlyWithMoreThanOneAndNoBuffRunning) {
    const char* const kIcons[] = {"BuffSpr_00", "BuffSpr_01"};
    const char* const kButtons[] = {"ItemBtnUnit_02", "ItemBtnUnit_03"};
    const std::string panel = "UI Root/GameUIManager/GameMainPanel/";
    Object* icons[2];
    engine::ui::Label* labels[2];
    for (int i = 0; i < 2; ++i) {
        Object* button = Button(panel + "RB/Root/" + kButtons[i]);
        labels[i] = world().CreateObject("Label", button)->AddComponent<engine::ui::Label>();
        icons[i] = Make(panel + "CB/Root/" + kIcons[i]);
    }
    struct Case {
        const char* what;
        bool buffRunning;
        const char* count;
        bool pressed;
    };
    const Case cases[] = {
        {"two held", false, "2", true},       {"one held", false, "1", false},
        {"none held", false, "0", false},     {"many held, its buff running", true, "9", false},
        {"no count shown", false, "", false},
    };
    BotTester* bot = BotTester::Instance();
    for (int pair = 0; pair < 2; ++pair)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kButtons[pair]) + ": " + c.what);
            for (int i = 0; i < 2; ++i) {
                icons[i]->SetActive(i == pair && c.buffRunning);
                // The other pair always shows "0" with its icon off, so a press on the wrong
                // button can't pass. For the second pair with "2", the expected list is just
                // ItemBtnUnit_03.
                labels[i]->SetText(i == pair ? c.count : "0");
            }
            presses.clear();
            bot->BuffStep();
            EXPECT_EQ(presses,
                      c.pressed ? std::vector<std::string>{kButtons[pair]} : std::vector<std::string>{});
        }
}

TEST_F(BotRoutine, TheLowestStageIsClampedToTheHighest) {
    AppMgr::Instance()->ConfigData()->GameType = static_cast<eGameType>(0);  // no routine starts
    struct Case {
        std::uint32_t start, end, lowest, highest, current;
    };
    // A zero end keeps the highest stage at 45 and a zero start keeps the lowest at 1. Start 50
    // with end 0 is therefore lowered to 45, and 10 with 5 to 5. The current stage becomes the
    // highest, except when both arguments are zero, where it is 0.
    const Case cases[] = {
        {10, 5, 5, 5, 5}, {3, 8, 3, 8, 8}, {50, 0, 45, 45, 45},
        {0, 0, 1, 45, 0}, {0, 4, 1, 4, 4}, {7, 7, 7, 7, 7},
    };
    BotTester* bot = BotTester::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        // The bot is one shared instance and Autoplay() narrows its range in place, so each case
        // starts again from the full 1 to 45.
        bot->m_iMinStageNumber = 1;
        bot->m_iMaxStageNumber = 45;
        bot->Autoplay(1.0f, c.start, c.end);
        EXPECT_EQ(bot->m_iMinStageNumber, c.lowest);
        EXPECT_EQ(bot->m_iMaxStageNumber, c.highest);
        EXPECT_EQ(bot->m_iCurrentStageNumber, c.current);
        EXPECT_EQ(bot->State(), -1);
    }
}

TEST_F(BotRoutine, StoppingWithNoRoutineWritesTheStopLineAndForgetsTheLogFile) {
    // Gives the log a file name first, so that finding it empty afterwards shows that stopping
    // cleared it.
    TextLog::SetFileName((testsupport::FreshDir("bot-stop-log") / "autoplay.txt").string());
    BotTester* bot = BotTester::Instance();
    bot->Stopplay();
    EXPECT_EQ(bot->RecentLines().back(), "[자동플레이정지]");
    EXPECT_EQ(TextLog::FileName(), "");
}

// The tower routine offline.
class TowerRoutine : public BotRoutine {
protected:
    // The screen component is present by default here, the opposite of RegisterTowerScenes(),
    // because the win and failure lines depend on it.
    explicit TowerRoutine(bool resultScreen = true) {
        config.GameType = eGameType::DivazudeDevud;
        AppMgr::Instance()->ConfigData()->GameType = eGameType::DivazudeDevud;
        for (const auto& r : Char().Inven) r->Use = 0;  // nothing to enhance
        RegisterTowerScenes(resultScreen);
    }
    // The lines the bot wrote after the first `from` of RecentLines.
    std::vector<std::string> LinesSince(std::size_t from) {
        const auto& recent = BotTester::Instance()->RecentLines();
        // The start is capped at the list's size, so a `from` of 12 against 10 lines gives an
        // empty result instead of an iterator past the end.
        return {recent.begin() + static_cast<std::ptrdiff_t>(std::min(from, recent.size())), recent.end()};
    }
};

TEST_F(TowerRoutine, KeysAreAskedForOnlyWhenBothKindsAreSpent) {
    struct Case {
        int free, pay;
        bool asked;
    };
    // The two kinds are judged together: one key of either kind is enough to prevent the request.
    // A count of -1 is treated as none left.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}, {2, 3, false}, {-1, 0, true}};
    BotTester* bot = BotTester::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.free) + " free, " + std::to_string(c.pay) + " paid");
        Char().DungeonTicketCount_Free = c.free;
        Char().DungeonTicketCount_Pay = c.pay;
        Load("Lobby");
        Frame();
        const std::size_t from = bot->RecentLines().size();
        bot->Autoplay(1.0f, 0, 0);
        // By state 3 the lobby check, where the keys are looked at, is over, so the line has been
        // written if it is going to be.
        ASSERT_TRUE(Until([&] { return bot->State() >= 3; }));
        const auto lines = LinesSince(from);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[열쇠생성]\t50"), c.asked ? 1 : 0);
        bot->Stopplay();
    }
}

// The tower's win and failure lines: written only when the result popup's object carries its
// screen, the failure line only with the table row of the tower floor the server sent.
struct TowerLineCase {
    // Also used as the name of the test instance, so it must be unique and hold only characters
    // googletest accepts in names.
    const char* what;
    bool resultScreen;
    std::optional<int> floor;  // TableStageLevel; absent reads as floor 1
    bool win;
    bool written;
};

// Googletest finds this through the type's namespace and prints the case by its name instead of as
// raw bytes.
void PrintTo(const TowerLineCase& c, std::ostream* os) { *os << c.what; }

class TowerLines : public TowerRoutine, public ::testing::WithParamInterface<TowerLineCase> {
protected:
    // Googletest sets the parameter before it constructs the fixture, so GetParam() can already
    // decide how the scenes are registered.
    TowerLines() : TowerRoutine(GetParam().resultScreen) {}
};

TEST_P(TowerLines, AreWrittenOnlyWithThePopupsScreenAndTheFloorsRow) {
    const TowerLineCase& c = GetParam();
    const GameTable* table = GameInfo::Instance()->GameTable();
    // The cases rest on these two facts about the table: floor 1 has a row and floor 9999 has
    // none.
    ASSERT_NE(table->FindInfiniteStage(1), nullptr);
    ASSERT_EQ(table->FindInfiniteStage(9999), nullptr);
    if (c.floor) UIParameter::Instance().SetParameter(UIParameter::EParamType::TableStageLevel, *c.floor);
    Load("Lobby");
    Frame();
    BotTester* bot = BotTester::Instance();
    bot->SetRunListener([this](const BotTester::RunEnd& r) { runs.push_back(r); });
    bot->Autoplay(1.0f, 0, 0);
    ASSERT_TRUE(Until([&] { return world().scenes().ActiveSceneName() == "tower01"; }));
    // Marked only after the battle scene is reached, so lines from the lobby and the start of the
    // run are not counted.
    const std::size_t from = bot->RecentLines().size();
    ShowTowerResult(c.win);
    ASSERT_TRUE(Until([&] { return !runs.empty(); }));
    // The run's end is reported in every case, including those where no line may be written.
    EXPECT_EQ(runs[0].win, c.win);
    const std::string result = c.win ? "[미션결과]\t성공\t" : "[미션결과]\t실패\t";
    int written = 0;
    for (const std::string& line : LinesSince(from))
        if (line.rfind("[스테이지]\t", 0) == 0 && line.find(result) != std::string::npos) ++written;
    EXPECT_EQ(written, c.written ? 1 : 0);
    bot->Stopplay();
}

// A win needs only the screen, so its rows leave the floor unset. A loss needs the screen and a
// row, so the rows cover an unset floor, floor 1, floor 9999 and a missing screen.
INSTANTIATE_TEST_SUITE_P(
    Bot, TowerLines,
    ::testing::Values(TowerLineCase{"WonWithTheScreen", true, std::nullopt, true, true},
                      TowerLineCase{"WonWithoutTheScreen", false, std::nullopt, true, false},
                      TowerLineCase{"LostOnTheFirstFloorUnsent", true, std::nullopt, false, true},
                      TowerLineCase{"LostOnAFloorWithItsRow", true, 1, false, true},
                      TowerLineCase{"LostOnAFloorWithoutARow", true, 9999, false, false},
                      TowerLineCase{"LostWithoutTheScreen", false, 1, false, false}),
    [](const ::testing::TestParamInfo<TowerLineCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace quor
