/*
 * Checks a scroll view together with its panel, scroll bar and spring, and then the spring and the
 * bar alone. Scrolling moves the panel's object one way and its clip offset the other by the same
 * amount, so the window stays put on screen while its centre travels over the content. A drag
 * needs a press before it, and what follows the release, coasting or springing back, happens over
 * the next frames, so tests step the world before they look at the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/spring_panel.h"
#include "engine/ui/widget.h"
#include "ui_test_world.h"

namespace {

namespace ui = engine::ui;

// A vertical list: a 200 x 100 window, softness 0, over 10 rows of 40 (content y from -380 to 20
// when the first row sits at y 0).
class ScrollTest : public uitest::UiWorld {
protected:
    void SetUp() override {
        obj = world.CreateObject("ScrollPanel");
        panel = obj->AddComponent<ui::Panel>();
        panel->SetClipping(ui::Panel::Clipping::SoftClip);
        panel->SetClipSoftness({0.0f, 0.0f});
        panel->SetBaseClipRegion({0.0f, 0.0f, 200.0f, 100.0f});
        view = obj->AddComponent<ui::ScrollView>();
        // The bar sits on an object outside the scrolled panel, so it is not part of the content
        // and does not move with it.
        bar = world.CreateObject("Bar")->AddComponent<ui::ScrollBar>();
        view->SetVerticalScrollBar(bar);
        for (int i = 0; i < 10; ++i) {
            auto* row = world.CreateObject(std::to_string(i), obj);
            row->SetLocalPosition({0.0f, -40.0f * i, 0.0f});
            // Each row reaches 20 above and below its position, which is why the content starts at
            // y 20 and ends at -360 - 20 = -380.
            row->AddComponent<ui::Widget>()->SetSize(200.0f, 40.0f);
        }
        Frame();
    }
    // Where the window's centre is over the content (panel coordinates).
    float WindowY() const { return panel->FinalClipRegion().y; }
    // The window's place on screen never changes while scrolling.
    float ScreenWindowY() const { return obj->LocalPosition().y + WindowY(); }

    engine::Object* obj = nullptr;
    ui::Panel* panel = nullptr;
    ui::ScrollView* view = nullptr;
    ui::ScrollBar* bar = nullptr;
};

TEST_F(ScrollTest, DragAmountAndResetPlaceTheWindowOverTheContent) {
    EXPECT_EQ(view->Bounds(), (ui::Rect{-100.0f, -380.0f, 100.0f, 20.0f}));
    EXPECT_TRUE(view->ShouldMove());
    view->ResetPosition();
    EXPECT_FLOAT_EQ(WindowY(), -30.0f);  // window top at the content top (20)
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    // The window shows 100 of the 400 units of content.
    EXPECT_FLOAT_EQ(bar->BarSize(), 0.25f);
    view->SetDragAmount(0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(WindowY(), -330.0f);  // window bottom at the content bottom (-380)
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    // The centre can travel from -30 to -330, so half way is -30 - 0.5 * 300 = -180.
    view->SetDragAmount(0.0f, 0.5f, true);
    EXPECT_FLOAT_EQ(WindowY(), -180.0f);
    EXPECT_FLOAT_EQ(ScreenWindowY(), 0.0f);
    EXPECT_EQ(obj->LocalPosition().x, 0.0f);  // vertical only
}

TEST_F(ScrollTest, DraggingPastTheEdgeSpringsBackInRealTime) {
    view->ResetPosition();
    // Game time stands still from here on; the spring must still arrive, as it runs on real time.
    world.clock().SetTimeScale(0.0f);
    view->Press(true);
    view->Drag({30.0f, -50.0f});  // pull the content down past its top; x is ignored
    // The full 50 units are applied even past the edge: -30 + 50 = 20.
    EXPECT_FLOAT_EQ(WindowY(), 20.0f);
    EXPECT_EQ(obj->LocalPosition().x, 0.0f);
    view->Press(false);
    auto* spring = obj->GetComponent<ui::SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->IsRunning());
    Frames(60);
    EXPECT_FALSE(spring->IsRunning());
    EXPECT_NEAR(WindowY(), -30.0f, 0.001f);
    EXPECT_NEAR(ScreenWindowY(), 0.0f, 0.001f);
}

TEST_F(ScrollTest, MomentumCarriesOnAfterReleaseAndStopsAtTheEnd) {
    view->ResetPosition();
    view->Press(true);
    view->Drag({0.0f, 10.0f});
    // This frame must come between the drag and the release: the speed is the 10 units dragged
    // over the 0.1 seconds that pass here.
    Frame(0.1);  // 100 units per second
    view->Press(false);
    const float released = WindowY();
    Frame(0.1);
    EXPECT_LT(WindowY(), released);  // still moving down the list
    Frames(300, 0.1);
    EXPECT_EQ(view->CurrentMomentum(), glm::vec3(0.0f));
    // With the momentum at zero, five more frames must not shift the window; -330 is the lowest
    // centre the content allows.
    const float rest = WindowY();
    Frames(5, 0.1);
    EXPECT_EQ(WindowY(), rest);
    EXPECT_GE(WindowY(), -330.0f);
}

TEST_F(ScrollTest, ContentThatFitsCannotBeDraggedWhenAsked) {
    for (int i = 3; i < 10; ++i) world.Destroy(obj->FindChild(std::to_string(i)));
    // Lets the destroyed rows go before the view measures what is left.
    Frame();
    view->SetDisableDragIfFits(true);
    view->ResetPosition();
    // 3 rows of 40 are taller than 100: still scrolls; 2 rows are not.
    EXPECT_TRUE(view->ShouldMove());
    world.Destroy(obj->FindChild("2"));
    Frame();
    // Makes the view measure its content again now that a row has gone: 80 units fit in the window
    // of 100.
    view->InvalidateBounds();
    EXPECT_FALSE(view->ShouldMove());
    const float before = WindowY();
    view->Press(true);
    // Ignored even though the view is pressed, because the content fits and dragging is disabled
    // for that case.
    view->Drag({0.0f, 40.0f});
    EXPECT_EQ(WindowY(), before);
}

TEST(SpringPanelTest, ArrivesRunsItsHandlerOnceAndRetargets) {
    testsupport::TestWorld tw;
    auto* o = tw->CreateObject("P");
    auto* p = o->AddComponent<ui::Panel>();
    int done = 0;
    // Begin creates the spring on the object if it has none. The handler can be set afterwards,
    // since the move only advances when the world steps.
    auto* sp = ui::SpringPanel::Begin(*o, {0.0f, 100.0f, 0.0f}, 8.0f);
    sp->SetOnFinished([&] { ++done; });
    tw.Step(0.1);
    EXPECT_GT(o->LocalPosition().y, 0.0f);
    EXPECT_LT(o->LocalPosition().y, 100.0f);
    // The clip offset mirrors the position during the move as well, not just on arrival.
    EXPECT_FLOAT_EQ(o->LocalPosition().y + p->ClipOffset().y, 0.0f);
    tw.StepFrames(120);
    // Exact equality holds because the spring ends on its target instead of stopping just short of
    // it.
    EXPECT_EQ(o->LocalPosition().y, 100.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ui::SpringPanel::Begin(*o, {0.0f, 0.0f, 0.0f}, 8.0f), sp);  // reuses the component
}

TEST(ScrollBarTest, ValueClampsChangeHandlersAndDragEvents) {
    testsupport::TestWorld tw;
    auto* bar = tw->CreateObject("Bar")->AddComponent<ui::ScrollBar>();
    std::vector<std::string> log;
    bar->AddChangeHandler(
        [&](ui::ScrollBar& b) { log.push_back("v" + std::to_string(static_cast<int>(b.Value() * 100))); });
    bar->AddDragStartHandler([&](ui::ScrollBar&) { log.push_back("start"); });
    bar->AddDragEndHandler([&](ui::ScrollBar&) { log.push_back("end"); });
    // Clamped to 1, which is logged as "v100"; the next call sets the same value and so runs no
    // handler.
    bar->SetValue(2.0f);
    bar->SetValue(1.0f);  // unchanged
    bar->DragTo(0.5f);    // not dragging: ignored
    bar->OnPointerPress(true);
    EXPECT_TRUE(bar->IsDragging());
    bar->DragTo(0.25f);
    bar->OnPointerPress(false);
    // The order matters: the press reports the start before a drag can change the value, and the
    // release reports the end last. The ignored DragTo(0.5) leaves no "v50".
    EXPECT_EQ(log, (std::vector<std::string>{"v100", "start", "v25", "end"}));
    bar->SetBarSize(-1.0f);
    EXPECT_EQ(bar->BarSize(), 0.0f);
}

}  // namespace
