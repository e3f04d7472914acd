/*
 * Checks when screens appear, close and refresh: with and without clips, after a wait, through
 * tabs, and in popups while game time stands still. MakeScreen builds a screen from a list of
 * clips, SetUIActive asks it to open or close, and Run moves time on in small frames so a test can
 * look at the middle of a clip. A request shows in IsPreActive at once, while the object may
 * switch later. CountingScreen counts closes, ticks and renewals, which tells one call from two.
 */
#include <gtest/gtest.h>

#include "core/ui/ui_yes_no_popup.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "screen_fixture.h"

namespace quor::testing_ui {
namespace {

using TYPE = FComponent::TYPE;

class FComponentTest : public ScreenFixture {
protected:
    // Frames of 0.1 s real time.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.3 s gives 3 frames even if the product
        // falls just under a whole number.
        const int n = static_cast<int>(seconds * 10 + 0.5);
        for (int i = 0; i < n; ++i) Frame(100000);
    }
};

struct ClipCase {
    // Becomes part of the generated test name, so it may hold no spaces.
    const char* name;
    // Each clip is a name, a length in seconds and an optional flag for a clip that calls OnClose
    // by its own event. An empty list makes a screen without clips.
    std::vector<ScreenFixture::Clip> clips;
    bool animate;
    bool playsOpen;       // a clip plays right after opening
    bool closesAtOnce;    // inactive right after the close request
    bool closeScheduled;  // a delayed OnClose is pending (no event in the clip)
};

class ClipTimingTest : public FComponentTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTimingTest, OpenAndCloseFollowTheClips) {
    const ClipCase& c = GetParam();
    engine::Object* o = nullptr;
    CountingScreen* s = MakeScreen(uiRoot, "Screen", TYPE::Panel, c.clips, &o);
    // Starts hidden, so that the request below is a real opening.
    o->SetActive(false);
    Frame();

    s->SetUIActive(true, 0.0f, c.animate);
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_TRUE(s->IsPreActive);
    const auto* ani = s->UIAni.Get();
    // A screen may have no animation at all, so null counts as not playing.
    EXPECT_EQ(ani && ani->IsPlaying(), c.playsOpen);
    // Longer than the 0.3 s open clip, so closing starts from a screen at rest.
    Run(0.5);

    s->SetUIActive(false, 0.0f, c.animate);
    // The request flag drops at once in every case, also while the object stays up for its close
    // clip.
    EXPECT_FALSE(s->IsPreActive);
    EXPECT_EQ(!o->ActiveSelf(), c.closesAtOnce);
    EXPECT_EQ(s->IsInvoking("OnClose"), c.closeScheduled);
    if (!c.closesAtOnce) {
        Run(0.3);  // the close clip is 0.4 s long
        EXPECT_TRUE(o->ActiveSelf());
        Run(0.2);
        EXPECT_FALSE(o->ActiveSelf());
    }
    // One close per case: the clip's event and the delayed call must not both fire.
    EXPECT_EQ(s->closes, 1);
}

// The close path depends on the clips. Without a close clip, or without animation, the object goes
// at once. With one it stays up, and either a delayed OnClose or the clip's own event ends it, so
// nothing is scheduled in the event case.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipTimingTest,
    ::testing::Values(
        ClipCase{"NoClip", {}, true, false, true, false},
        ClipCase{"OpenClipOnly", {{"Open", 0.3f}}, true, true, true, false},
        ClipCase{"OpenAndClose", {{"Open", 0.3f}, {"Close", 0.4f}}, true, true, false, true},
        ClipCase{
            "CloseClipWithOnCloseEvent", {{"Open", 0.3f}, {"Close", 0.4f, true}}, true, true, false, false},
        ClipCase{"NoAnimation", {{"Open", 0.3f}, {"Close", 0.4f}}, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FComponentTest, ClipLengthsAndIndexedPlay) {
    CountingScreen* s =
        MakeScreen(uiRoot, "Screen", TYPE::Panel, {{"Open", 0.3f}, {"Close", 0.4f}, {"Shake", 1.5f}});
    EXPECT_TRUE(s->bAniOpen);
    EXPECT_TRUE(s->bAniClose);
    // The list keeps the order in which the clips were given, and PlayAnimtion takes an index into
    // it: 2 is "Shake", which returns its 1.5 s.
    EXPECT_EQ(s->AniNameList, (std::vector<std::string>{"Open", "Close", "Shake"}));
    EXPECT_FLOAT_EQ(s->GetOpenAniTime(), 0.3f);
    EXPECT_FLOAT_EQ(s->GetCloseAniTime(), 0.4f);
    EXPECT_FLOAT_EQ(s->PlayAnimtion(2), 1.5f);
    EXPECT_TRUE(s->UIAni->IsPlaying("Shake"));
    EXPECT_FLOAT_EQ(s->PlayAnimtion(3), 0.0f);  // no such clip: nothing plays, nothing breaks
    CountingScreen* bare = MakeScreen(uiRoot, "Bare", TYPE::Panel);
    EXPECT_FLOAT_EQ(bare->GetCloseAniTime(), 0.0f);
    EXPECT_FLOAT_EQ(bare->PlayAnimtion(0), 0.0f);
}

TEST_F(FComponentTest, WaitBeforeShowingAndReopenDuringClose) {
    engine::Object* o = nullptr;
    CountingScreen* s = MakeScreen(uiRoot, "Screen", TYPE::Panel, {{"Open", 0.2f}, {"Close", 0.4f}}, &o);
    o->SetActive(false);
    Frame();

    s->SetUIActive(true, 0.5f, true);
    EXPECT_TRUE(s->IsPreActive);
    EXPECT_FALSE(o->ActiveSelf());
    Run(0.3);
    s->SetUIActive(true, 0.5f, true);  // asked again: the wait starts over
    // Now 0.6 s after the first request but 0.3 s after the second. Had the first wait of 0.5 s
    // survived, the screen would be up already; it appears 0.3 s later.
    Run(0.3);
    EXPECT_FALSE(o->ActiveSelf());
    Run(0.3);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_TRUE(s->UIAni->IsPlaying("Open"));

    Run(0.3);
    s->SetUIActive(false, 0.0f, true);
    Run(0.2);
    // The close clip is 0.2 s into its 0.4 s with a delayed OnClose pending. Re-opening has to
    // cancel that call, or the screen would vanish 0.2 s later; the full second run below would
    // show it.
    s->SetUIActive(true, 0.0f, false);  // re-open while the close clip runs
    Run(1.0);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(s->closes, 0);
}

TEST_F(FComponentTest, ReopenStopsACloseClipThatWouldCloseByItsEvent) {
    engine::Object* o = nullptr;
    CountingScreen* s =
        MakeScreen(uiRoot, "Screen", TYPE::Panel, {{"Open", 0.2f}, {"Close", 0.4f, true}}, &o);
    Run(0.3);
    s->SetUIActive(false, 0.0f, true);
    Run(0.1);
    // Nothing is scheduled here that could be cancelled, since the clip's event does the closing.
    // The clip itself must stop, and with animation off no open clip takes its place.
    s->SetUIActive(true, 0.0f, false);
    Run(1.0);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(s->closes, 0);
}

TEST_F(FComponentTest, IsActiveUIWaitsForTheClipsOfAScreenWithACloseClip) {
    FManager* m = MakeManager<FManager>("Manager");
    MakeScreen(&m->object(), "Clipped", TYPE::Popup, {{"Open", 0.3f}, {"Close", 0.3f}});
    MakeScreen(&m->object(), "OpenOnly", TYPE::Popup, {{"Open", 0.3f}});
    Frame();
    m->ShowUI("Clipped", 0.0f, true);
    m->ShowUI("OpenOnly", 0.0f, true);
    // With a close clip a screen counts as active only once its open clip is over; one without
    // counts from the moment it is shown. The 0.5 s below outlast the 0.3 s clip.
    EXPECT_FALSE(m->IsActiveUI("Clipped"));
    EXPECT_TRUE(m->IsActiveUI("OpenOnly"));
    Run(0.5);
    EXPECT_TRUE(m->IsActiveUI("Clipped"));
    m->HideUI("Clipped");
    EXPECT_FALSE(m->IsActiveUI("Clipped"));
    EXPECT_NE(m->GetActiveUI("Clipped"), nullptr);  // the object is still up while its clip runs
}

TEST_F(FComponentTest, TabsAreCollectedHiddenAndOpenedByName) {
    engine::Object* o = world().CreateObject("Inventory", uiRoot);
    // The screen is kept off while its children are made. It collects its tabs when it is switched
    // on, and would miss those added afterwards.
    o->SetActive(false);
    auto* screen = o->AddComponent<CountingScreen>(TYPE::Panel);
    engine::Object* body = world().CreateObject("Body", o);
    auto* tabA = world().CreateObject("TabA", body)->AddComponent<CountingScreen>(TYPE::Tab);
    auto* tabB = world().CreateObject("TabB", body)->AddComponent<CountingScreen>(TYPE::Tab);
    auto* inner = world().CreateObject("Inner", &tabA->object())->AddComponent<CountingScreen>(TYPE::Tab);
    world().CreateObject("Plain", body)->AddComponent<CountingScreen>(TYPE::Panel);
    o->SetActive(true);

    // TabA, TabB and the nested Inner; the search goes below the direct children and passes over
    // "Plain", which is a Panel.
    ASSERT_EQ(screen->TabList.size(), 3u);
    EXPECT_EQ(screen->TabList[0].Get(), tabA);
    EXPECT_FALSE(tabA->object().ActiveSelf());
    EXPECT_FALSE(tabB->object().ActiveSelf());
    EXPECT_TRUE(tabA->TabList.empty());  // a tab collects no tabs

    screen->SetTabActive("TabA", true, true);
    EXPECT_TRUE(ui.IsActive("UI Root/Inventory/Body/TabA"));
    // Opening may have refreshed the tab already, so the count starts again here.
    tabA->renewalsWithChildren = 0;
    screen->SetTabActive("TabA", true, true);  // already open: refreshed
    EXPECT_EQ(tabA->renewalsWithChildren, 1);
    // An unknown name is passed over without touching the other tabs.
    screen->SetTabActive("Missing", true, false);
    screen->SetTabActive("TabA", false, false);
    EXPECT_FALSE(tabA->object().ActiveSelf());

    // Refresh with children reaches every tab below, a nested tab from both levels, never the
    // screen itself.
    tabA->renewalsWithChildren = tabB->renewalsWithChildren = inner->renewalsWithChildren = 0;
    screen->renewalsWithChildren = 0;
    screen->Renewal(true);
    EXPECT_EQ(tabA->renewalsWithChildren, 1);
    EXPECT_EQ(tabB->renewalsWithChildren, 1);
    // Once from the screen's own list and once more from TabA, which hands its refresh on to the
    // tab inside it. Refreshing TabA alone then adds one, giving 3.
    EXPECT_EQ(inner->renewalsWithChildren, 2);
    EXPECT_EQ(screen->renewalsWithChildren, 1);  // the call itself only
    tabA->renewalsWithChildren = 0;
    tabA->Renewal(true);
    EXPECT_EQ(tabA->renewalsWithChildren, 1);
    EXPECT_EQ(inner->renewalsWithChildren, 3);
    screen->Tick(true);
    EXPECT_EQ(tabB->ticks, 1);
}

TEST_F(FComponentTest, BattlePopupMovesInRealTimeAtTimeScaleZero) {
    // The scene type is set before the popup is shown, because in the battle its animation has to
    // run in real time.
    AppMgr::Instance()->SetSceneType(SCENETYPE::GAME);
    GameUIManager* game = MakeManager<GameUIManager>("GameUIManager", {"GameYesNoPopup"});
    Frame();
    world().clock().SetTimeScale(0.0f);

    FComponent* popup = game->ShowUI("GameYesNoPopup", 0.0f, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ui.IsActive("UI Root/GameUIManager/GameYesNoPopup"));
    EXPECT_TRUE(popup->UIAni->IsRealtime());
    // At time scale 0 a clip on game time would still be playing after these frames.
    Run(0.4);
    EXPECT_FALSE(popup->UIAni->IsPlaying());
    EXPECT_TRUE(game->IsActiveUI("GameYesNoPopup"));

    ASSERT_TRUE(ui.Press("UI Root/GameUIManager/GameYesNoPopup/BtnCancel"));
    EXPECT_TRUE(ui.IsActive("UI Root/GameUIManager/GameYesNoPopup"));  // its close clip runs
    Run(0.4);
    EXPECT_FALSE(ui.IsActive("UI Root/GameUIManager/GameYesNoPopup"));
    // The popup opens and closes without changing the pause it was shown in.
    EXPECT_EQ(world().clock().TimeScale(), 0.0f);
}

TEST_F(FComponentTest, OutsideTheBattleThePopupFollowsGameTime) {
    LobbyUIManager* lobby = MakeManager<LobbyUIManager>("LobbyUIManager", {"YesNoPopup"});
    Frame();
    world().clock().SetTimeScale(0.0f);
    ASSERT_NE(lobby->ShowUI("YesNoPopup", 0.0f), nullptr);
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/YesNoPopup/BtnCancel"));
    // A full second of real time but none of game time, so the close does not advance. Once the
    // scale is back at 1, 0.4 s are enough.
    Run(1.0);
    EXPECT_TRUE(ui.IsActive("UI Root/LobbyUIManager/YesNoPopup"));  // its close waits for game time
    world().clock().SetTimeScale(1.0f);
    Run(0.4);
    EXPECT_FALSE(ui.IsActive("UI Root/LobbyUIManager/YesNoPopup"));
}

}  // namespace
}  // namespace quor::testing_ui
