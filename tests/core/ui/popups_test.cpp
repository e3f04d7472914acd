#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/localize_string.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_message_popup.h"
#include "core/ui/ui_yes_no_popup.h"
#include "engine/ui/label.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "screen_fixture.h"
#include "support/test_paths.h"

namespace quor::testing_ui {
namespace {

using P = UIParameter::EParamType;
using TYPE = FComponent::TYPE;

constexpr const char* kLobby = "UI Root/LobbyUIManager/";
constexpr const char* kInventory = "UI Root/InventoryUIManager/";
constexpr const char* kGame = "UI Root/GameUIManager/";

class PopupTest : public ScreenFixture {
protected:
    PopupTest() {
        // The text table of the fixture's UIText source. An id that is absent here, such as
        // 424242, has no text, and one test relies on that.
        texts = {{1, "확인"},
                 {1036, "알림"},
                 {1911, "게임을 종료하시겠습니까?"},
                 {1947, "강화에 실패했습니다."},
                 {5001, "룰렛을 돌리시겠습니까?"}};
        // Stand-ins for the screens of later subsystems, made by name like theirs.
        for (const char* n :
             {"AccountListPopup", "AccountCharListPopup", "AccountSignupPopup", "StageLevelSelectPopup",
              "RoulettePanel", "LobbyMainPanel", "DeleteConfirmPopup", "InventoryPopup"})
            StandIn(n, {});
        StandIn("ExplorePanel", {{"Open", 0.2f}, {"Close", 0.5f}});
        for (const char* n : {"Lobby", "tower01", "tower02", "tower03"})
            world().scenes().Register(n, [this, n](engine::World& w) {
                // Records which scene was really built, not just requested. As a set it keeps a
                // scene once however often it loads.
                loaded.insert(n);
                w.CreateObject(std::string("scene:") + n);
            });
    }

    // Registers a template whose factory runs when a manager makes the screen. Until then standIns
    // has no entry for the name, and reading it with operator[] would add a null pointer, so a
    // test must show the screen before it uses standIns.
    void StandIn(const std::string& name, std::vector<Clip> clips) {
        world().templates().Register(name, [this, name, clips](engine::World& w, const nlohmann::json&) {
            engine::Object* o = w.CreateObject(name);
            // Kept off until the clip player and the screen component are both added, so that
            // activation finds a complete object.
            o->SetActive(false);
            if (!clips.empty()) {
                auto* ani = o->AddComponent<engine::ClipPlayer>();
                for (auto& c : clips) ani->AddClip({c.name, c.length, engine::AnimationClip::Wrap::Once, {}});
            }
            // A second object made from the same template replaces the first in the map, so the
            // pointer is that of the latest one.
            standIns[name] = o->AddComponent<CountingScreen>(TYPE::Panel);
            o->SetActive(true);
            return o;
        });
    }

    LobbyUIManager* Lobby() {
        // Built on first use, so a test that never touches the lobby has no lobby manager in its
        // world. Later calls return the same manager and run no frame.
        if (!lobby_) {
            lobby_ = MakeManager<LobbyUIManager>(
                "LobbyUIManager",
                {"YesNoPopup", "InformationPopup", "InfoNotButtonPopup", "MessagePopup", "NetPopup",
                 "LoadingPopup", "AccountListPopup", "AccountCharListPopup", "AccountSignupPopup",
                 "StageLevelSelectPopup", "RoulettePanel", "ExplorePanel", "LobbyMainPanel"});
            // The manager is registered at the next frame, so this frame must pass before the
            // caller uses ShowUI on the returned pointer.
            Frame();
        }
        return lobby_;
    }
    InventoryUIManager* Inventory() {
        if (!inventory_) {
            // Has its own YesNoPopup, separate from the lobby's, which is why button paths in the
            // inventory tests start with kInventory.
            inventory_ = MakeManager<InventoryUIManager>(
                "InventoryUIManager", {"YesNoPopup", "DeleteConfirmPopup", "InventoryPopup"});
            Frame();
        }
        return inventory_;
    }
    GameUIManager* Game() {
        if (!game_) {
            // The game manager's popups carry a Game prefix in their names, except LoadingPopup,
            // which both it and the lobby list.
            game_ = MakeManager<GameUIManager>("GameUIManager",
                                               {"GameYesNoPopup", "GameInformationPopup", "LoadingPopup"});
            Frame();
        }
        return game_;
    }

    // Shows a yes/no popup through a manager, as a caller does: text, then the OK action.
    template <class M>
    UIYesNoPopup* AskYesNo(M* m, const std::string& name, int32_t textId, BackState s) {
        auto* p = dynamic_cast<UIYesNoPopup*>(m->ShowUI(name, 0.0f, true));
        // EXPECT with an explicit return, because gtest's ASSERT macros work only in functions
        // that return void. A caller that uses the pointer has to check it for null itself.
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->SetText(UIText::GetOrEmpty(textId));
        // Set after ShowUI, since the action belongs to one show only: a popup shown again without
        // this call has BackState::None and its OK button runs nothing.
        p->OKBUTTON_BACKSTATE(s);
        return p;
    }
    UIInformationPopup* Inform(FManager* m, const std::string& name, int32_t textId, BackState s) {
        auto* p = dynamic_cast<UIInformationPopup*>(m->ShowUI(name, 0.0f, true));
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        // Takes the id itself, unlike the yes/no popup, which is handed a text already looked up.
        // The popup keeps the id even when it has no text.
        p->TEXT_INDEX(textId);
        p->OKBUTTON_BACKSTATE(s);
        return p;
    }

    void RunLoad() {
        // Steps until the load is over, but for 300 frames at most. A load that hangs shows up in
        // the checks after the call, not in this helper.
        for (int i = 0; i < 300 && AppMgr::Instance()->IsLoading(); ++i) Frame();
    }

    std::map<std::string, CountingScreen*> standIns;
    std::set<std::string> loaded;
    // What the service hooks were called with, in order. Tests compare the whole vector, so an
    // extra call or a wrong order fails as well.
    std::vector<std::string> calls;

private:
    LobbyUIManager* lobby_ = nullptr;
    InventoryUIManager* inventory_ = nullptr;
    GameUIManager* game_ = nullptr;
};

TEST_F(PopupTest, YesNoShowsItsTitleAndTextByIdAndCloses) {
    UIYesNoPopup* p = AskYesNo(Lobby(), "YesNoPopup", 1911, BackState::Title);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ui.Text(std::string(kLobby) + "YesNoPopup/Title"), "알림");
    EXPECT_EQ(ui.Text(std::string(kLobby) + "YesNoPopup/Text"), "게임을 종료하시겠습니까?");
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "YesNoPopup/BtnOK"));
    // The popup closes over time, so it is checked only after 0.3 s and not right after the press.
    RunSeconds(0.3);
    EXPECT_FALSE(ui.IsActive(std::string(kLobby) + "YesNoPopup"));
}

TEST_F(PopupTest, TextsComeFromTheLocalisedTableByDefault) {
    LocalizeString::SetTableLoader(
        [](const std::string&, const std::string& path) -> std::optional<std::string> {
            // Keeps only the file name of the asked path and reads it from the source tree. For
            // "a/b.txt" rfind gives 1 and substr(2) is "b.txt"; without a slash npos + 1 wraps to
            // 0 and the whole path is kept.
            std::ifstream in(testsupport::SourceDir() / "assets/bundles/system" /
                             (path.substr(path.rfind('/') + 1)));
            if (!in) return std::nullopt;
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        });
    // An instance made earlier may hold a table read without this loader. Releasing it makes the
    // next use load the table anew.
    if (LocalizeString::Exists()) LocalizeString::Instance().Release();
    // The fixture's small table would otherwise answer first. Without a source the lookup falls
    // through to LocalizeString, the default under test.
    UIText::SetSource(nullptr);
    AskYesNo(Lobby(), "YesNoPopup", 1970, BackState::GameExit);
    EXPECT_EQ(ui.Text(std::string(kLobby) + "YesNoPopup/Title"), "알림");
    EXPECT_EQ(ui.Text(std::string(kLobby) + "YesNoPopup/Text"), "전투를 포기하고 로비로 돌아가시겠습니까?");
    Inform(Lobby(), "InformationPopup", UIInformationPopup::kDefaultTextIndex, BackState::None);
    EXPECT_EQ(ui.Text(std::string(kLobby) + "InformationPopup/Text"), "던전 열쇠가 부족합니다.");
    // Both are global state. The loader goes first and the instance after it, so no later test
    // sees the real table.
    LocalizeString::SetTableLoader(nullptr);
    LocalizeString::Instance().Release();
}

TEST_F(PopupTest, InformationTextByIdAndAnIdWithoutText) {
    UIInformationPopup* p = Inform(Lobby(), "InformationPopup", 1947, BackState::None);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ui.Text(std::string(kLobby) + "InformationPopup/Text"), "강화에 실패했습니다.");
    // An id without text empties the label instead of leaving the former text there, while the
    // getter still returns the id that was set.
    p->TEXT_INDEX(424242);
    EXPECT_EQ(p->TEXT_INDEX(), 424242);
    EXPECT_EQ(ui.Text(std::string(kLobby) + "InformationPopup/Text"), "");
    // The popup without a button is the same notice.
    auto* bare = Inform(Lobby(), "InfoNotButtonPopup", 1, BackState::None);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(ui.Text(std::string(kLobby) + "InfoNotButtonPopup/Text"), "확인");
    EXPECT_FALSE(ui.Exists(std::string(kLobby) + "InfoNotButtonPopup/BtnOK"));
}

TEST_F(PopupTest, OkActsOnceAndAShowWithoutABackStateRunsNothing) {
    AskYesNo(Lobby(), "YesNoPopup", 1911, BackState::ApplicationQuit);
    const std::string ok = std::string(kLobby) + "YesNoPopup/BtnOK";
    ASSERT_TRUE(ui.Press(ok));
    // The press is still accepted, because the popup stays active while it closes. The count of
    // one quit request shows that the action is spent by the first tap.
    ASSERT_TRUE(ui.Press(ok));  // a second tap while it closes
    EXPECT_EQ(platform.quit_requests(), 1);
    RunSeconds(0.3);

    // The next caller shows the popup and sets no OK action: the previous caller's is gone.
    Lobby()->ShowUI("YesNoPopup", 0.0f);
    // Asked of the same popup after a plain ShowUI: the ApplicationQuit of the earlier caller must
    // not be left behind, or the next OK would quit again.
    EXPECT_EQ(dynamic_cast<UIYesNoPopup*>(Lobby()->GetUI("YesNoPopup"))->OKBUTTON_BACKSTATE(),
              BackState::None);
    ASSERT_TRUE(ui.Press(ok));
    EXPECT_EQ(platform.quit_requests(), 1);

    // The same for the information popup.
    PopupServices::Get().sendExit = [this] { calls.push_back("exit"); };
    Inform(Lobby(), "InformationPopup", 1, BackState::BackCharacterSelect);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "InformationPopup/BtnOK"));
    RunSeconds(0.3);
    Lobby()->ShowUI("InformationPopup", 0.0f);
    // The hook is still installed, so a kept BackState would add a second "exit" to calls.
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "InformationPopup/BtnOK"));
    EXPECT_EQ(calls, (std::vector<std::string>{"exit"}));
}

TEST_F(PopupTest, CharacterSelectClosesTheAccountScreensAndRefreshesTheList) {
    // Both popup kinds have their own OK handling, so the same expectations run once for each.
    for (auto kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "yes/no" : "information");
        for (const char* n : {"AccountListPopup", "AccountCharListPopup", "AccountSignupPopup"})
            Lobby()->ShowUI(n, 0.0f);
        CountingScreen* list = standIns["AccountListPopup"];
        // Read after the screens are shown, so that redraws caused by the showing are not counted
        // and the press alone accounts for the + 1.
        const int before = list->renewalsWithChildren;
        if (kind == 0) {
            AskYesNo(Lobby(), "YesNoPopup", 1, BackState::CharacterSelect);
            ASSERT_TRUE(ui.Press(std::string(kLobby) + "YesNoPopup/BtnOK"));
        } else {
            Inform(Lobby(), "InformationPopup", 1, BackState::CharacterSelect);
            ASSERT_TRUE(ui.Press(std::string(kLobby) + "InformationPopup/BtnOK"));
        }
        EXPECT_FALSE(ui.IsActive(std::string(kLobby) + "AccountCharListPopup"));
        EXPECT_FALSE(ui.IsActive(std::string(kLobby) + "AccountSignupPopup"));
        EXPECT_TRUE(ui.IsActive(std::string(kLobby) + "AccountListPopup"));
        EXPECT_EQ(list->renewalsWithChildren, before + 1);
        // Lets the first round's popup finish closing before the second round opens the screens
        // again.
        RunSeconds(0.3);
    }
}

TEST_F(PopupTest, GameExitOfflineGoesBackToTheLobbyBehindTheLoadingPopup) {
    AppMgr* app = AppMgr::Instance();
    app->SetSceneType(SCENETYPE::LOBBY);
    app->SetSceneType(SCENETYPE::GAME);
    app->FreeMode = true;
    UIParameter::Instance().SetParameter(P::Dungeon_Win, eDungeonWin::Win);
    // Stands for a battle that is paused. The exit has to set the scale back to 1, which is
    // checked right after the press, before a frame has run.
    world().clock().SetTimeScale(0.0f);
    AskYesNo(Game(), "GameYesNoPopup", 1911, BackState::GameExit);
    ASSERT_TRUE(ui.Press(std::string(kGame) + "GameYesNoPopup/BtnOK"));

    EXPECT_EQ(UIParameter::Instance().Get<eDungeonWin>(P::Dungeon_Win), eDungeonWin::None);
    EXPECT_EQ(app->BeForeSceneType(), SCENETYPE::NONE);
    EXPECT_EQ(world().clock().TimeScale(), 1.0f);
    EXPECT_TRUE(ui.IsActive(std::string(kGame) + "LoadingPopup"));
    ASSERT_TRUE(app->IsLoading());
    // At 3.0 s the 3.5 s hold is not over, so the load must still be pending. RunLoad then takes
    // it to the end.
    RunSeconds(3.0);
    EXPECT_TRUE(app->IsLoading());  // held for 3.5 s
    RunLoad();
    EXPECT_EQ(loaded, (std::set<std::string>{"Lobby"}));
    EXPECT_EQ(app->SceneType(), SCENETYPE::LOBBY);
}

// One row for the online exit: the state before the press, the hook calls expected in order, and
// whether a load starts at once without waiting for the server.
struct OnlineExitCase {
    const char* name;
    eGameType type;
    bool freeMode;
    std::vector<std::string> calls;
    bool loadsLobby;
};

class GameExitOnlineTest : public PopupTest, public ::testing::WithParamInterface<OnlineExitCase> {};

TEST_P(GameExitOnlineTest, OnlineTheExitRequestIsSentAndTheAnswerLeadsBack) {
    const auto& c = GetParam();
    // Must be set before the app manager is destroyed below, since the new one is built from this
    // configuration.
    config.ConnectServer = eServerType::SocketServer;
    config.GameType = c.type;
    auto& svc = PopupServices::Get();
    // No row expects a "sync" entry, so a call to this hook would break the comparison with the
    // expected calls.
    svc.sendTowerSync = [this](engine::Component*, int32_t kills) {
        calls.push_back("sync" + std::to_string(kills));
    };
    svc.sendTowerExit = [this] { calls.push_back("towerExit"); };
    svc.sendDungeonExit = [this] { calls.push_back("dungeonExit"); };
    // A fresh app manager with this configuration.
    world().Destroy(&AppMgr::Instance()->object());
    Frame();
    AppMgr* app = AppMgr::Instance();
    app->SetSceneType(SCENETYPE::GAME);
    app->FreeMode = c.freeMode;
    AskYesNo(Game(), "GameYesNoPopup", 1911, BackState::GameExit);
    ASSERT_TRUE(ui.Press(std::string(kGame) + "GameYesNoPopup/BtnOK"));
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(app->IsLoading(), c.loadsLobby);
}

// The row's name becomes the end of the test name, as in "/Tower". Gtest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Exit, GameExitOnlineTest,
    ::testing::Values(OnlineExitCase{"Tower", eGameType::DivazudeDevud, false, {"towerExit"}, false},
                      OnlineExitCase{"Dungeon", eGameType::ZyrQira2, false, {"dungeonExit"}, false},
                      OnlineExitCase{"FreeModeLeavesLocally", eGameType::ZyrQira2, true, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, CancelRestoresTheTimeScaleOnlyForTheExitQuestion) {
    AppMgr::Instance()->SetSceneType(SCENETYPE::GAME);
    world().clock().SetTimeScale(0.0f);
    // Any question other than the exit one: cancelling it must leave the paused game paused, so
    // the scale stays 0. The GameExit question below takes the scale from 0 to 1, still without
    // starting a load.
    AskYesNo(Game(), "GameYesNoPopup", 1911, BackState::Roulette);
    ASSERT_TRUE(ui.Press(std::string(kGame) + "GameYesNoPopup/BtnCancel"));
    EXPECT_EQ(world().clock().TimeScale(), 0.0f);
    RunSeconds(0.3);
    AskYesNo(Game(), "GameYesNoPopup", 1911, BackState::GameExit);
    ASSERT_TRUE(ui.Press(std::string(kGame) + "GameYesNoPopup/BtnCancel"));
    EXPECT_EQ(world().clock().TimeScale(), 1.0f);
    EXPECT_FALSE(AppMgr::Instance()->IsLoading());
}

TEST_F(PopupTest, FreeModeWhileTheStageSelectionIsOpenOnlyRunsItsBack) {
    PopupServices::Get().stageLevelSelectBack = [this](FComponent* s) {
        calls.push_back("back:" + s->object().name());
    };
    // Installed only to show that it is not called: with the stage selection open the action stops
    // after its back step, so calls has one entry and FreeMode stays false.
    PopupServices::Get().freeModeAccountCharData = [this] { calls.push_back("freeChar"); };
    Lobby()->ShowUI("StageLevelSelectPopup", 0.0f);
    AskYesNo(Lobby(), "YesNoPopup", 11011, BackState::FreeMode);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "YesNoPopup/BtnOK"));
    EXPECT_EQ(calls, (std::vector<std::string>{"back:StageLevelSelectPopup"}));
    EXPECT_FALSE(AppMgr::Instance()->FreeMode);
}

TEST_F(PopupTest, FreeModeInTheDungeonGameOpensTheStageSelection) {
    config.GameType = eGameType::ZyrQira2;
    // The game type is changed above, so the app manager is replaced before the popup acts on it.
    world().Destroy(&AppMgr::Instance()->object());
    Frame();
    PopupServices::Get().freeModeAccountCharData = [this] { calls.push_back("freeChar"); };
    Lobby()->ShowUI("AccountListPopup", 0.0f);
    AskYesNo(Lobby(), "YesNoPopup", 11011, BackState::FreeMode);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "YesNoPopup/BtnOK"));
    EXPECT_TRUE(AppMgr::Instance()->FreeMode);
    EXPECT_EQ(calls, (std::vector<std::string>{"freeChar"}));
    // The dungeon starts from level 1, whereas the tower test below expects 0 for the same
    // parameter.
    EXPECT_EQ(UIParameter::Instance().Get<int32_t>(P::Before_Select_StageLevel), 1);
    EXPECT_TRUE(ui.IsActive(std::string(kLobby) + "StageLevelSelectPopup"));
    EXPECT_FALSE(ui.IsActive(std::string(kLobby) + "AccountListPopup"));
}

TEST_F(PopupTest, FreeModeInTheTowerLoadsOneOfTheTowerScenes) {
    auto& svc = PopupServices::Get();
    svc.clearRaidStage = [this] { calls.push_back("raidOff"); };
    svc.copyMonsterCorrection = [this](int32_t key) { calls.push_back("monster" + std::to_string(key)); };
    AskYesNo(Lobby(), "YesNoPopup", 11011, BackState::FreeMode);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "YesNoPopup/BtnOK"));
    EXPECT_TRUE(AppMgr::Instance()->FreeMode);
    // The raid stage is cleared before the monster correction is copied, and the vector comparison
    // fixes that order.
    EXPECT_EQ(calls, (std::vector<std::string>{"raidOff", "monster3"}));
    auto& bag = UIParameter::Instance();
    EXPECT_EQ(bag.Get<int32_t>(P::LoopIndex), 0);
    EXPECT_EQ(bag.Get<int32_t>(P::Before_Select_StageLevel), 0);
    EXPECT_EQ(bag.Get<int32_t>(P::Select_StageLevel), 0);
    EXPECT_TRUE(ui.IsActive(std::string(kLobby) + "LoadingPopup"));
    RunLoad();
    // Which tower is loaded is not fixed, so the check is that exactly one scene was built and
    // that it is one of the three.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(*loaded.begin() == "tower01" || *loaded.begin() == "tower02" || *loaded.begin() == "tower03");
    EXPECT_EQ(AppMgr::Instance()->SceneType(), SCENETYPE::GAME);
}

TEST_F(PopupTest, RouletteGamblesLocallyOrAsksTheServer) {
    std::vector<std::string> got;
    auto& svc = PopupServices::Get();
    svc.recieveGambleData = [&](FComponent* p, int32_t id, bool random) {
        got.push_back("local:" + p->object().name() + ":" + std::to_string(id) + (random ? ":random" : ""));
    };
    svc.sendGambleStart = [&](FComponent* p) { got.push_back("request:" + p->object().name()); };

    // No roulette panel yet: the action does nothing (the popup has closed).
    AskYesNo(Lobby(), "YesNoPopup", 5001, BackState::Roulette);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "YesNoPopup/BtnOK"));
    // Neither hook may run without a panel to hand over, since both take the panel as their
    // argument.
    EXPECT_TRUE(got.empty());
    RunSeconds(0.3);

    Lobby()->ShowUI("RoulettePanel", 0.0f);
    AskYesNo(Lobby(), "YesNoPopup", 5001, BackState::Roulette);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "YesNoPopup/BtnOK"));
    // With the configuration left alone the gamble is local, with id 0 and the random flag set. A
    // server request would appear as a "request:" entry and fail the comparison.
    EXPECT_EQ(got, (std::vector<std::string>{"local:RoulettePanel:0:random"}));
}

TEST_F(PopupTest, InventoryDeleteSendsOneRequestForTwoTaps) {
    config.ConnectServer = eServerType::AlphaMOPIServer;
    world().Destroy(&AppMgr::Instance()->object());
    Frame();
    int requests = 0;
    PopupServices::Get().sendItemDestroy = [&](FComponent* p) {
        EXPECT_EQ(p->object().name(), "DeleteConfirmPopup");
        ++requests;
    };
    // The delete popup has to be open first: the request hook receives that popup, not the yes/no
    // one, and checks its name.
    Inventory()->ShowUI("DeleteConfirmPopup", 0.0f);
    AskYesNo(Inventory(), "YesNoPopup", 1, BackState::InventoryDeletePopup);
    const std::string ok = std::string(kInventory) + "YesNoPopup/BtnOK";
    ASSERT_TRUE(ui.Press(ok));
    // The second tap arrives before the popup has closed. Without the one-shot action it would
    // send a second destroy request.
    ASSERT_TRUE(ui.Press(ok));
    EXPECT_EQ(requests, 1);
}

TEST_F(PopupTest, InventoryDeleteOfflineRemovesTheItemsAndRedrawsBothScreens) {
    PopupServices::Get().removeDeleteList = [this](FComponent*) { calls.push_back("remove"); };
    Inventory()->ShowUI("DeleteConfirmPopup", 0.0f);
    CountingScreen* del = standIns["DeleteConfirmPopup"];
    Inventory()->GetUI("InventoryPopup");  // not made yet: its redraw is skipped
    AskYesNo(Inventory(), "YesNoPopup", 1, BackState::InventoryDeletePopup);
    // Taken after both popups are shown, so only the redraw that follows the removal counts.
    const int before = del->renewalsWithChildren;
    ASSERT_TRUE(ui.Press(std::string(kInventory) + "YesNoPopup/BtnOK"));
    EXPECT_EQ(calls, (std::vector<std::string>{"remove"}));
    EXPECT_EQ(del->renewalsWithChildren, before + 1);
}

TEST_F(PopupTest, EnchantAllReachesOnlyAnOpenInventory) {
    PopupServices::Get().enchantItemAll = [this](FComponent* p) {
        calls.push_back("enchant:" + p->object().name());
    };
    Inventory()->ShowUI("InventoryPopup", 0.0f);
    // Shown and then hidden, so the inventory exists but is closed. The action must look at
    // whether the screen is open; finding the object alone would enchant here.
    Inventory()->HideUI("InventoryPopup");
    AskYesNo(Inventory(), "YesNoPopup", 1, BackState::EnchantItemAll);
    ASSERT_TRUE(ui.Press(std::string(kInventory) + "YesNoPopup/BtnOK"));
    EXPECT_TRUE(calls.empty());
    RunSeconds(0.3);
    Inventory()->ShowUI("InventoryPopup", 0.0f);
    AskYesNo(Inventory(), "YesNoPopup", 1, BackState::EnchantItemAll);
    ASSERT_TRUE(ui.Press(std::string(kInventory) + "YesNoPopup/BtnOK"));
    EXPECT_EQ(calls, (std::vector<std::string>{"enchant:InventoryPopup"}));
}

TEST_F(PopupTest, FinalNoticeFreezesTheGameAndQuitsAfterStoppingTheConnections) {
    auto& svc = PopupServices::Get();
    svc.forceStopGameServer = [this] { calls.push_back("stopGame"); };
    svc.forceStopMainServer = [this] { calls.push_back("stopMain"); };
    // This BackState turns the notice into a final one: merely showing it stops the game clock,
    // before any button is pressed.
    Inform(Lobby(), "InformationPopup", 1, BackState::ApplicationQuit);
    Frame();
    EXPECT_EQ(world().clock().TimeScale(), 0.0f);
    // Something else sets the clock going again. The next frame must bring it back to 0, so the
    // freeze is applied on every frame and not just once at the show.
    world().clock().SetTimeScale(1.0f);
    Frame();
    EXPECT_EQ(world().clock().TimeScale(), 0.0f);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "InformationPopup/BtnOK"));
    // The game connection is stopped before the main one, and both hooks have run by the time the
    // press returns.
    EXPECT_EQ(calls, (std::vector<std::string>{"stopGame", "stopMain"}));
    EXPECT_EQ(platform.quit_requests(), 1);
    EXPECT_TRUE(Logged("OKBUTTON_BACKSTATE:ApplicationQuit"));
}

TEST_F(PopupTest, InformationFreeModeEndsATowerRunOnly) {
    Inform(Lobby(), "InformationPopup", 1, BackState::FreeMode);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "InformationPopup/BtnOK"));
    EXPECT_FALSE(AppMgr::Instance()->IsLoading());  // not in a battle scene: nothing

    // The same BackState now acts, because the scene is a battle: the loading popup opens and the
    // Lobby is loaded.
    AppMgr::Instance()->SetSceneType(SCENETYPE::GAME);
    Inform(Game(), "GameInformationPopup", 1, BackState::FreeMode);
    ASSERT_TRUE(ui.Press(std::string(kGame) + "GameInformationPopup/BtnOK"));
    EXPECT_TRUE(ui.IsActive(std::string(kGame) + "LoadingPopup"));
    EXPECT_EQ(AppMgr::Instance()->BeForeSceneType(), SCENETYPE::NONE);
    RunLoad();
    EXPECT_EQ(loaded, (std::set<std::string>{"Lobby"}));
}

TEST_F(PopupTest, MessagesWaitForTheOneShownAndKeepTheirOwnCallbacks) {
    auto* popup = Lobby()->GetUI<UIMessagePopup>("MessagePopup");
    EXPECT_EQ(popup, nullptr);  // made on first show only
    // There is no popup object yet, so this message is dropped, not stored. If it were kept,
    // "first" would appear twice in calls later on.
    MessagePopup::OK(1036, 1947, [this] { calls.push_back("first"); });
    EXPECT_EQ(Lobby()->GetUI("MessagePopup"), nullptr);  // MessagePopup.OK finds it, it never makes it

    Lobby()->ShowUI("MessagePopup", 0.0f);
    // Showing makes the object and hiding leaves it idle, so the next message is shown at once
    // instead of waiting in the queue.
    Lobby()->HideAll(TYPE::Popup);
    popup = Lobby()->GetUI<UIMessagePopup>("MessagePopup");
    ASSERT_NE(popup, nullptr);
    MessagePopup::OK(1036, 1947, [this] { calls.push_back("first"); });
    popup->InitMessagePopupYN(
        "질문", "계속할까요?", "예", "아니오", [this] { calls.push_back("yes"); },
        [this] { calls.push_back("no"); });
    const std::string base = std::string(kLobby) + "MessagePopup/";
    EXPECT_EQ(ui.Text(base + "Title"), "알림");
    EXPECT_EQ(ui.Text(base + "Text"), "강화에 실패했습니다.");
    EXPECT_EQ(ui.Text(base + "BtnOK/Label"), "확인");
    EXPECT_FALSE(ui.IsActive(base + "BtnYes"));
    // The OK message is on screen and has left the list, so only the question is still waiting. It
    // becomes 0 when the question is shown.
    EXPECT_EQ(popup->PopupList.size(), 1u);

    ASSERT_TRUE(ui.Press(base + "BtnOK"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    RunSeconds(0.3);  // closed: the queued question shows
    EXPECT_TRUE(ui.IsActive(base + "BtnYes"));
    EXPECT_TRUE(ui.IsActive(base + "BtnNo"));
    EXPECT_FALSE(ui.IsActive(base + "BtnOK"));
    EXPECT_EQ(ui.Text(base + "Text"), "계속할까요?");
    EXPECT_EQ(ui.Text(base + "BtnNo/Label"), "아니오");
    EXPECT_TRUE(popup->PopupList.empty());
    ASSERT_TRUE(ui.Press(base + "BtnNo"));
    // Each message runs its own callback: neither "yes" nor a second "first" may turn up here.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "no"}));
    RunSeconds(0.3);
    EXPECT_FALSE(ui.IsActive(std::string(kLobby) + "MessagePopup"));
}

TEST_F(PopupTest, NetPopupBackgroundReturnsToTheMainPanelAfterTheExploreClose) {
    Lobby()->ShowUI("ExplorePanel", 0.0f);
    Lobby()->ShowUI("InformationPopup", 0.0f);
    Lobby()->ShowUI("NetPopup", 0.0f);
    // Longer than the 0.2 s Open clip, so the explore panel is fully open when the background is
    // pressed.
    RunSeconds(0.4);
    ASSERT_TRUE(ui.Press(std::string(kLobby) + "NetPopup/BG"));
    // IsPreActive changes at once with the request to open or close, while the object's own active
    // state follows after the clips. The checks below rely on that difference.
    EXPECT_FALSE(Lobby()->GetUI("InformationPopup")->IsPreActive);
    EXPECT_FALSE(Lobby()->GetUI("ExplorePanel")->IsPreActive);
    FComponent* main = Lobby()->GetUI("LobbyMainPanel");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsPreActive);
    EXPECT_FALSE(main->object().ActiveSelf());  // waits the explore panel's 0.5 s close
    // Longer than the 0.5 s Close clip. Only then may the two panels have changed places.
    RunSeconds(0.6);
    EXPECT_TRUE(main->object().ActiveSelf());
    EXPECT_FALSE(ui.IsActive(std::string(kLobby) + "ExplorePanel"));
}

}  // namespace
}  // namespace quor::testing_ui
