#include <gtest/gtest.h>

#include "core/ui/f_manager.h"
#include "core/ui/screen_managers.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "screen_fixture.h"

namespace quor::testing_ui {
namespace {

using TYPE = FComponent::TYPE;

// A template that makes a plain panel screen named after itself, counting how often it ran.
void RegisterPanelTemplate(engine::World& w, const std::string& name, int* built) {
    w.templates().Register(name, [name, built](engine::World& world, const nlohmann::json&) {
        ++*built;
        engine::Object* o = world.CreateObject(name + "-made");
        o->AddComponent<CountingScreen>(TYPE::Panel);
        return o;
    });
}

class FManagerTest : public ScreenFixture {};

TEST_F(FManagerTest, RegistersEveryScreenBelowItAndLeavesOnlyFixedOnesActive) {
    FManager* m = MakeManager<FManager>("Manager");
    engine::Object* group = world().CreateObject("Group", &m->object());
    MakeScreen(&m->object(), "Hud", TYPE::Fixed);
    MakeScreen(group, "Main", TYPE::Panel);
    engine::Object* hidden = nullptr;
    MakeScreen(group, "Quit", TYPE::Popup, {}, &hidden);
    hidden->SetActive(false);  // inactive screens register too
    Frame();

    EXPECT_EQ(m->UIComponentDic().size(), 3u);
    EXPECT_TRUE(ui.IsActive("UI Root/Manager/Hud"));
    EXPECT_FALSE(ui.IsActive("UI Root/Manager/Group/Main"));
    ASSERT_NE(m->GetUI("Quit"), nullptr);
    EXPECT_EQ(m->GetActiveUI("Main"), nullptr);
    EXPECT_NE(m->GetActiveUI("Hud"), nullptr);
    EXPECT_NE(m->GetUI<CountingScreen>("Main"), nullptr);
    EXPECT_EQ(m->GetUI("Nothing"), nullptr);
    EXPECT_EQ(m->HideUI("Nothing"), nullptr);
    EXPECT_FALSE(m->IsActiveUI("Nothing"));
}

TEST_F(FManagerTest, ASecondScreenOfARegisteredNameIsReportedAndTheRestStillRegister) {
    FManager* m = MakeManager<FManager>("Manager");
    engine::Object* a = world().CreateObject("A", &m->object());
    engine::Object* b = world().CreateObject("B", &m->object());
    CountingScreen* first = MakeScreen(a, "Tab1", TYPE::Panel);
    engine::Object* second = nullptr;
    MakeScreen(b, "Tab1", TYPE::Panel, {}, &second);
    MakeScreen(b, "After", TYPE::Panel);
    Frame();

    EXPECT_EQ(m->GetUI("Tab1"), first);
    EXPECT_NE(m->GetUI("After"), nullptr);
    EXPECT_FALSE(m->GetUI("After")->object().ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());  // left out: keeps its activity
    EXPECT_TRUE(Logged("a second screen named \"Tab1\""));
}

TEST_F(FManagerTest, AMissingScreenIsMadeFromItsTemplateOnceAndReused) {
    int built = 0;
    RegisterPanelTemplate(world(), "Shop", &built);
    RegisterPanelTemplate(world(), "Unlisted", &built);
    FManager* m = MakeManager<FManager>("Manager", {"Shop"});
    Frame();

    FComponent* shop = m->ShowUI("Shop", 0.0f, true);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(shop->object().name(), "Shop");
    EXPECT_EQ(shop->object().Parent(), &m->object());
    EXPECT_TRUE(ui.IsActive("UI Root/Manager/Shop"));
    m->HideUI("Shop");
    EXPECT_FALSE(ui.IsActive("UI Root/Manager/Shop"));

    EXPECT_EQ(m->ShowUI("Shop", 0.0f, true), shop);
    EXPECT_EQ(built, 1);
    // Not in the manager's template list, or no template at all: nothing is made.
    EXPECT_EQ(m->ShowUI("Unlisted", 0.0f, true), nullptr);
    EXPECT_EQ(m->ShowUI("Nowhere", 0.0f, true), nullptr);
    EXPECT_EQ(built, 1);
}

// Lookups by name follow the registry however often and in whatever order the names are asked
// for: a name asked for before its screen was made, a screen destroyed and made again.
TEST_F(FManagerTest, LookupsByNameFollowTheRegistry) {
    int built = 0;
    RegisterPanelTemplate(world(), "Shop", &built);
    FManager* m = MakeManager<FManager>("Manager", {"Shop"});
    std::vector<CountingScreen*> screens;
    for (const char* name : {"S0", "S1", "S2", "S3", "S4", "S5"})
        screens.push_back(MakeScreen(&m->object(), name, TYPE::Panel));
    Frame();
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const std::string name = "S" + std::to_string(i);
            EXPECT_EQ(m->GetUI(name), screens[i]) << name;
            EXPECT_EQ(m->GetUI(name), screens[i]) << name;
        }
    EXPECT_EQ(m->GetUI("Shop"), nullptr);
    FComponent* shop = m->ShowUI("Shop", 0.0f, true);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(m->GetActiveUI("Shop"), shop);
    world().Destroy(&shop->object());
    EXPECT_EQ(m->GetUI("Shop"), nullptr);  // on its way out
    Frame();
    FComponent* again = m->ShowUI("Shop", 0.0f, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(m->GetActiveUI("Shop"), again);
    EXPECT_EQ(m->GetUI("S5"), screens[5]);
}

TEST_F(FManagerTest, HideAllDeactivatesWithoutClipsOrOnClose) {
    FManager* m = MakeManager<FManager>("Manager");
    const std::vector<Clip> clips = {{"Open", 0.2f}, {"Close", 0.3f}};
    CountingScreen* hud = MakeScreen(&m->object(), "Hud", TYPE::Fixed);
    CountingScreen* p1 = MakeScreen(&m->object(), "P1", TYPE::Popup, clips);
    CountingScreen* p2 = MakeScreen(&m->object(), "P2", TYPE::Popup, clips);
    CountingScreen* panel = MakeScreen(&m->object(), "Panel", TYPE::Panel, clips);
    Frame();
    auto showAll = [&] {
        for (const char* n : {"P1", "P2", "Panel"}) m->ShowUI(n, 0.0f, false);
    };

    showAll();
    m->HideAll(TYPE::Popup, p2);
    EXPECT_FALSE(p1->object().ActiveSelf());
    EXPECT_TRUE(p2->object().ActiveSelf());
    EXPECT_TRUE(panel->object().ActiveSelf());

    showAll();
    m->HideAll(TYPE::Popup);
    EXPECT_FALSE(p2->object().ActiveSelf());
    EXPECT_TRUE(panel->object().ActiveSelf());

    showAll();
    m->HideAll();
    for (auto* s : {hud, p1, p2, panel}) {
        EXPECT_FALSE(s->object().ActiveSelf());
        EXPECT_EQ(s->closes, 0);
    }
}

TEST_F(FManagerTest, RenewalReachesActiveScreensOnly) {
    FManager* m = MakeManager<FManager>("Manager");
    CountingScreen* a = MakeScreen(&m->object(), "A", TYPE::Panel);
    CountingScreen* b = MakeScreen(&m->object(), "B", TYPE::Panel);
    Frame();
    m->ShowUI("A", 0.0f, false);
    a->renewalsWithChildren = b->renewalsWithChildren = 0;
    m->Renewal();
    m->Renewal("B");
    m->Tick("A");
    EXPECT_EQ(a->renewalsWithChildren, 1);
    EXPECT_EQ(b->renewalsWithChildren, 0);
    EXPECT_EQ(a->ticks, 1);
}

TEST_F(FManagerTest, DirectlyStartedSceneRunsOnPrepareAtTheFirstFrameAndALoadedSceneThroughPrepare) {
    struct Counting : FManager {
        int prepares = 0;
        void OnPrepare() override { ++prepares; }
    };
    Counting* direct = MakeManager<Counting>("Direct");
    Frame();
    EXPECT_EQ(direct->prepares, 1);
    EXPECT_FALSE(direct->preparedone);

    // After a scene load the app manager prepares every controller below the UI root.
    engine::Ref<Counting> loaded;
    world().scenes().Register("Next", [&loaded](engine::World& w) {
        engine::Object* root = w.CreateObject("UI Root");
        engine::Object* o = w.CreateObject("Loaded", root);
        loaded = o->AddComponent<Counting>();
    });
    AppMgr::Instance()->SetSceneType(SCENETYPE::TITLE);
    ASSERT_TRUE(AppMgr::Instance()->LoadScene("Next", SCENETYPE::LOBBY, 0.1f));
    for (int i = 0; i < 100 && AppMgr::Instance()->IsLoading(); ++i) Frame();
    ASSERT_NE(loaded.Get(), nullptr);
    Counting* c = loaded.Get();
    EXPECT_EQ(c->prepares, 1);
    EXPECT_TRUE(c->preparedone);
}

TEST_F(FManagerTest, SceneManagersReachThemselvesThroughTheirInstance) {
    EXPECT_EQ(LobbyUIManager::Instance(), nullptr);
    auto* lobby = MakeManager<LobbyUIManager>("LobbyUIManager");
    auto* game = MakeManager<GameUIManager>("GameUIManager");
    EXPECT_EQ(LobbyUIManager::Instance(), lobby);
    EXPECT_EQ(GameUIManager::Instance(), game);
    EXPECT_EQ(InventoryUIManager::Instance(), nullptr);
    world().Destroy(&lobby->object());
    Frame();
    EXPECT_EQ(LobbyUIManager::Instance(), nullptr);
    EXPECT_EQ(GameUIManager::Instance(), game);
}

TEST_F(FManagerTest, AnInstanceFollowsEveryChangeOfTheManagersOfItsName) {
    // Asked after every change: each answer must be the one of that moment.
    auto* lobby = MakeManager<LobbyUIManager>("LobbyUIManager");
    EXPECT_EQ(LobbyUIManager::Instance(), lobby);
    // One being destroyed is no longer the instance, from then on.
    world().Destroy(&lobby->object());
    EXPECT_EQ(LobbyUIManager::Instance(), nullptr);
    Frame();
    EXPECT_EQ(LobbyUIManager::Instance(), nullptr);
    // A manager of another class under the name is found by the name but is not the instance.
    FManager* plain = MakeManager<FManager>(std::string(ScreenManagers::kLobby));
    EXPECT_EQ(ScreenManagers::Find(ScreenManagers::kLobby), plain);
    EXPECT_EQ(LobbyUIManager::Instance(), nullptr);
    // A later one of the class takes the name over; the earlier one going changes nothing.
    auto* second = MakeManager<LobbyUIManager>("UI Root");
    EXPECT_EQ(LobbyUIManager::Instance(), second);
    world().Destroy(&plain->object());
    Frame();
    EXPECT_EQ(LobbyUIManager::Instance(), second);
    EXPECT_EQ(GameUIManager::Instance(), nullptr);
}

TEST_F(FManagerTest, ManagersAreFoundByNameWhileTheyLive) {
    EXPECT_EQ(ScreenManagers::Find("Shop"), nullptr);
    FManager* shop = MakeManager<FManager>("Shop");
    // A scene's own manager goes by its class's name, whatever its object is called.
    auto* lobby = MakeManager<LobbyUIManager>("UI Root");
    EXPECT_EQ(ScreenManagers::Find("Shop"), shop);
    EXPECT_EQ(ScreenManagers::Find(ScreenManagers::kLobby), lobby);
    EXPECT_EQ(ScreenManagers::Find("UI Root"), nullptr);

    // A later manager of the same name takes the name; the earlier one going changes nothing.
    FManager* shop2 = MakeManager<FManager>("Shop");
    EXPECT_EQ(ScreenManagers::Find("Shop"), shop2);
    world().Destroy(&shop->object());
    Frame();
    EXPECT_EQ(ScreenManagers::Find("Shop"), shop2);
    world().Destroy(&shop2->object());
    world().Destroy(&lobby->object());
    Frame();
    EXPECT_EQ(ScreenManagers::Find("Shop"), nullptr);
    EXPECT_EQ(ScreenManagers::Find(ScreenManagers::kLobby), nullptr);
    EXPECT_EQ(LobbyUIManager::Instance(), nullptr);
}

// A manager whose own opening differs from the generic one.
class OwnOpening : public FManager {
public:
    using FManager::ShowUI;
    FComponent* ShowUI(const std::string& name, float waitTime) override {
        opened.push_back(name);
        return FManager::ShowUI(name, waitTime, false);
    }
    std::vector<std::string> opened;
};

TEST_F(FManagerTest, ByNameCallsGoThroughTheManagersOwnOpeningAndClosing) {
    auto* m = MakeManager<OwnOpening>("Shop");
    MakeScreen(&m->object(), "Counter", TYPE::Popup, {{"Open", 0.3f}});
    Frame();

    FComponent* counter = ScreenManagers::ShowUI("Shop", "Counter");
    ASSERT_EQ(counter, m->GetUI("Counter"));
    EXPECT_EQ(m->opened, std::vector<std::string>{"Counter"});
    EXPECT_FALSE(counter->UIAni->IsPlaying());  // the manager's own form opened it without the clip
    EXPECT_EQ(ScreenManagers::GetUI("Shop", "Counter"), counter);
    EXPECT_EQ(ScreenManagers::HideUI("Shop", "Counter"), counter);
    EXPECT_FALSE(ui.IsActive("UI Root/Shop/Counter"));

    // The three-argument form is the generic one.
    ASSERT_EQ(ScreenManagers::ShowUI("Shop", "Counter", 0.0f, true), counter);
    EXPECT_EQ(m->opened.size(), 1u);
    EXPECT_TRUE(counter->UIAni->IsPlaying());

    // Without the manager, or without the screen, nothing happens.
    EXPECT_EQ(ScreenManagers::ShowUI("Nobody", "Counter"), nullptr);
    EXPECT_EQ(ScreenManagers::HideUI("Nobody", "Counter"), nullptr);
    EXPECT_EQ(ScreenManagers::GetUI("Shop", "Till"), nullptr);
}

}  // namespace
}  // namespace quor::testing_ui
