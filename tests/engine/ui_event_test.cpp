#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/root.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/spring_panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_driver.h"
#include "ui_test_world.h"

namespace {

namespace ui = engine::ui;

// A root at design size 1280 x 720 on a screen of the same size, a camera at its origin: screen
// (640, 360) is world (0, 0).
class EventTest : public uitest::UiWorld {
protected:
    void SetUp() override {
        root_obj = world.CreateObject("UI Root");
        root = root_obj->AddComponent<ui::Root>();
        camera = world.CreateObject("Camera", root_obj)->AddComponent<ui::UiCamera>();
        events = root_obj->AddComponent<ui::EventSystem>();
    }
    ui::Button* MakeButton(const char* name, engine::Object* parent, glm::vec2 pos, glm::vec2 size,
                           int depth = 0) {
        auto* o = world.CreateObject(name, parent);
        o->SetLocalPosition({pos.x, pos.y, 0.0f});
        auto* s = o->AddComponent<ui::Sprite>();
        s->SetSize(size.x, size.y);
        s->SetDepth(depth);
        auto* b = o->AddComponent<ui::Button>();
        b->AddClickHandler([this, name] { clicks.push_back(name); });
        return b;
    }
    static glm::vec2 Screen(float wx, float wy) { return {640.0f + wx, 360.0f + wy}; }

    engine::Object* root_obj = nullptr;
    ui::Root* root = nullptr;
    ui::UiCamera* camera = nullptr;
    ui::EventSystem* events = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(EventTest, HitsOnlyInsideTheClipRegionOfAClippedPanel) {
    // A list panel at (0, 0) showing a 200 x 100 window; the content scrolled up by 60.
    auto* list = world.CreateObject("List", root_obj);
    auto* panel = list->AddComponent<ui::Panel>();
    panel->SetClipping(ui::Panel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0.0f, 0.0f, 200.0f, 100.0f});
    MakeButton("Row0", list, {0.0f, 30.0f}, {180.0f, 40.0f});
    MakeButton("Row1", list, {0.0f, -30.0f}, {180.0f, 40.0f});
    MakeButton("Row2", list, {0.0f, -90.0f}, {180.0f, 40.0f});  // below the window

    EXPECT_EQ(events->Raycast(Screen(0, 30)), world.Find("UI Root/List/Row0"));
    EXPECT_EQ(events->Raycast(Screen(0, -90)), nullptr);  // outside the clip
    EXPECT_EQ(events->Raycast(Screen(0, -45)), world.Find("UI Root/List/Row1"));
    EXPECT_EQ(events->Raycast(Screen(0, -55)), nullptr);  // Row1 sticks out below the window

    // Scroll: the panel moves up by 60 and its clip offset down by 60; the window stays on screen.
    list->SetLocalPosition({0.0f, 60.0f, 0.0f});
    panel->SetClipOffset({0.0f, -60.0f});
    EXPECT_EQ(events->Raycast(Screen(0, -30)), world.Find("UI Root/List/Row2"));
    EXPECT_EQ(events->Raycast(Screen(0, 90)), nullptr);  // Row0 is now above the window

    // Without clipping everything is hit where it is.
    panel->SetClipping(ui::Panel::Clipping::None);
    EXPECT_EQ(events->Raycast(Screen(0, 90)), world.Find("UI Root/List/Row0"));
}

TEST_F(EventTest, NestedClippingPanelsBothLimitTheHit) {
    auto* outer = world.CreateObject("Outer", root_obj);
    auto* op = outer->AddComponent<ui::Panel>();
    op->SetClipping(ui::Panel::Clipping::SoftClip);
    op->SetBaseClipRegion({0.0f, 0.0f, 100.0f, 100.0f});
    auto* inner = world.CreateObject("Inner", outer);
    auto* ip = inner->AddComponent<ui::Panel>();
    ip->SetClipping(ui::Panel::Clipping::SoftClip);
    ip->SetBaseClipRegion({40.0f, 0.0f, 100.0f, 100.0f});
    MakeButton("Wide", inner, {0.0f, 0.0f}, {300.0f, 50.0f});
    EXPECT_NE(events->Raycast(Screen(20, 0)), nullptr);
    EXPECT_EQ(events->Raycast(Screen(-20, 0)), nullptr);  // outside the inner region
    EXPECT_EQ(events->Raycast(Screen(70, 0)), nullptr);   // outside the outer region
}

TEST_F(EventTest, TopmostByPanelDepthThenWidgetDepthThenHierarchyOrder) {
    auto* back = world.CreateObject("Back", root_obj);
    back->AddComponent<ui::Panel>()->SetDepth(1);
    auto* front = world.CreateObject("Front", root_obj);
    auto* front_panel = front->AddComponent<ui::Panel>();
    front_panel->SetDepth(2);
    MakeButton("BackBtn", back, {0, 0}, {100, 100}, 50);
    MakeButton("FrontLow", front, {0, 0}, {100, 100}, 1);
    MakeButton("FrontHigh", front, {0, 0}, {50, 50}, 2);
    MakeButton("FrontTie", front, {0, 0}, {50, 50}, 2);

    EXPECT_EQ(events->Raycast(Screen(0, 0)), world.Find("UI Root/Front/FrontTie"));
    EXPECT_EQ(events->Raycast(Screen(40, 40)), world.Find("UI Root/Front/FrontLow"));
    front_panel->SetDepth(0);
    EXPECT_EQ(events->Raycast(Screen(0, 0)), world.Find("UI Root/Back/BackBtn"));
    // Inactive and disabled-component targets are not hit; a disabled button still catches.
    world.Find("UI Root/Back/BackBtn")->SetActive(false);
    EXPECT_EQ(events->Raycast(Screen(0, 0)), world.Find("UI Root/Front/FrontTie"));
    world.Find("UI Root/Front/FrontTie")->GetComponent<ui::Button>()->SetIsEnabled(false);
    EXPECT_EQ(events->Raycast(Screen(0, 0)), world.Find("UI Root/Front/FrontTie"));
    events->Tap(Screen(0, 0));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventTest, PressReleaseClickOnlyWhenReleasedOverThePressedTarget) {
    auto* a = MakeButton("A", root_obj, {-100, 0}, {100, 100});
    MakeButton("B", root_obj, {100, 0}, {100, 100});
    std::vector<bool> presses;
    a->AddPressHandler([&](bool down) { presses.push_back(down); });

    events->PointerDown(Screen(-100, 0));
    EXPECT_TRUE(a->IsPressed());
    EXPECT_EQ(events->Pressed(), &a->object());
    events->PointerUp(Screen(100, 0));  // released over B: no click
    EXPECT_FALSE(a->IsPressed());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));

    events->Tap(Screen(-100, 0));
    events->Tap(Screen(100, 0));
    events->Tap(Screen(0, 300));  // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));

    events->PointerMove(Screen(-100, 0));
    EXPECT_EQ(a->GetState(), ui::Button::State::Hover);
    events->PointerMove(Screen(100, 0));
    EXPECT_EQ(a->GetState(), ui::Button::State::Normal);
}

TEST_F(EventTest, AClickHandlerThatDestroysItsButtonIsSafe) {
    auto* a = MakeButton("A", root_obj, {0, 0}, {100, 100});
    a->AddClickHandler([this, a] { world.Destroy(&a->object()); });
    events->Tap(Screen(0, 0));
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
    EXPECT_EQ(events->Raycast(Screen(0, 0)), nullptr);
    events->Tap(Screen(0, 0));
}

TEST_F(EventTest, CamerasByDepthAndLayerMaskAndScreenScaling) {
    // A second tree on layer 5 with its own camera in front.
    auto* hud = world.CreateObject("HUD");
    hud->SetLayer(5);
    hud->SetLocalPosition({5000.0f, 0.0f, 0.0f});
    auto* hud_cam_obj = world.CreateObject("HudCamera", hud);
    auto* hud_cam = hud_cam_obj->AddComponent<ui::UiCamera>();
    hud_cam->SetDepth(10);
    hud_cam->SetEventMask(1u << 5);
    auto* hud_btn = MakeButton("Pause", hud, {0, 0}, {100, 100});
    hud_btn->object().SetLayer(5);
    camera->SetEventMask(1u << 0);
    MakeButton("Under", root_obj, {0, 0}, {100, 100});

    EXPECT_EQ(events->Raycast(Screen(0, 0)), &hud_btn->object());
    hud_cam->SetEnabled(false);
    EXPECT_EQ(events->Raycast(Screen(0, 0)), world.Find("UI Root/Under"));

    // A screen half the design size: one screen pixel is two design pixels.
    root->SetScreenSize({640.0f, 360.0f});
    EXPECT_EQ(events->Raycast({320.0f + 24.0f, 180.0f}), world.Find("UI Root/Under"));  // 48 design px
    EXPECT_EQ(events->Raycast({320.0f + 26.0f, 180.0f}), nullptr);                      // 52 design px
}

// Reads the back key during the frame, as the back-key stack does.
class BackPoll : public engine::Component {
public:
    void OnFrame() override {
        if (GetComponent<ui::EventSystem>()->BackKeyDown()) seen.push_back(world().clock().FrameCount());
    }
    std::vector<std::uint64_t> seen;
};

TEST_F(EventTest, BackKeyIsTakenAtTheNextFrameInput) {
    auto* poll = root_obj->AddComponent<BackPoll>();
    Frame();
    int backs = 0;
    events->AddBackHandler([&] { ++backs; });
    events->PressBackKey();
    EXPECT_EQ(backs, 0);
    EXPECT_FALSE(events->BackKeyDown());
    Frame();
    EXPECT_EQ(backs, 1);
    const std::uint64_t pressed_frame = world.clock().FrameCount();
    Frame();
    EXPECT_EQ(poll->seen, (std::vector<std::uint64_t>{pressed_frame}));
    EXPECT_FALSE(events->BackKeyDown());
    EXPECT_EQ(backs, 1);
}

}  // namespace

namespace {

// A finger fed through the world's input object presses and clicks the widget under it.
TEST_F(EventTest, TouchesThroughTheInputObjectPressAndClick) {
    MakeButton("Ok", root_obj, {100.0f, 0.0f}, {80.0f, 40.0f});
    Frame();
    auto* input = world.GetSystem<engine::Input>();
    ASSERT_NE(input, nullptr);
    input->TouchBegan(0, Screen(100, 0));
    Frame();
    EXPECT_EQ(events->Pressed(), world.Find("UI Root/Ok"));
    EXPECT_TRUE(clicks.empty());
    input->TouchMoved(0, Screen(105, 5));
    Frame();
    input->TouchEnded(0, Screen(105, 5));
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
    EXPECT_EQ(events->Pressed(), nullptr);
    // Released off the button: no click.
    input->TouchBegan(1, Screen(100, 0));
    Frame();
    input->TouchEnded(1, Screen(-300, 0));
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace

namespace {

// Touch drags through the event system. Under a holder scaled by 2, a vertical list: a 200 x 100
// window centred on the origin over ten rows 40 apart (row 0 a plain widget, rows 1 to 9 buttons
// of 200 x 30), so one screen pixel of a finger is half a unit of the list; the content runs from
// y 50 down to -340. A button "Outside" to the right of the list.
class TouchDragTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        auto* holder = world.CreateObject("Holder", root_obj);
        holder->SetLocalScale({2.0f, 2.0f, 1.0f});
        list = world.CreateObject("List", holder);
        panel = list->AddComponent<ui::Panel>();
        panel->SetClipping(ui::Panel::Clipping::SoftClip);
        panel->SetClipSoftness({0.0f, 0.0f});
        panel->SetBaseClipRegion({0.0f, 0.0f, 200.0f, 100.0f});
        view = list->AddComponent<ui::ScrollView>();
        world.CreateObject("0", list)->AddComponent<ui::Widget>()->SetSize(200.0f, 30.0f);
        list->FindChild("0")->SetLocalPosition({0.0f, 35.0f, 0.0f});
        for (int i = 1; i < 10; ++i) {
            names.push_back(std::to_string(i));
            MakeButton(names.back().c_str(), list, {0.0f, 35.0f - 40.0f * i}, {200.0f, 30.0f});
        }
        MakeButton("Outside", root_obj, {400.0f, 0.0f}, {100.0f, 100.0f});
        Frame();
        input = world.GetSystem<engine::Input>();
        view->ResetPosition();
    }
    // The window's centre over the content, in the list's coordinates.
    float WindowY() const { return panel->FinalClipRegion().y; }
    // A finger down at `from` (world), moved by `step` each frame `steps` times; not lifted.
    void Swipe(glm::vec2 from, glm::vec2 step, int steps) {
        input->TouchBegan(0, Screen(from.x, from.y));
        Frame();
        for (int i = 1; i <= steps; ++i) {
            const glm::vec2 at = from + step * static_cast<float>(i);
            input->TouchMoved(0, Screen(at.x, at.y));
            Frame();
        }
    }
    void Lift(glm::vec2 at) {
        input->TouchEnded(0, Screen(at.x, at.y));
        Frame();
    }

    std::list<std::string> names;  // the rows' names, kept for their buttons' handlers
    engine::Object* list = nullptr;
    ui::Panel* panel = nullptr;
    ui::ScrollView* view = nullptr;
    engine::Input* input = nullptr;
};

TEST_F(TouchDragTest, ADragScrollsTheListByTheFingersMovementAndClicksNothing) {
    ASSERT_FLOAT_EQ(WindowY(), 0.0f);  // the window (50 to -50) shows rows 0 to 2
    // Down on row 1 (at list y -5; the press at list y -10, world y -20), then four moves of 30 screen pixels
    // up the screen.
    Swipe({0.0f, -20.0f}, {0.0f, 30.0f}, 4);
    EXPECT_TRUE(events->Dragging());
    EXPECT_EQ(events->Dragged(), view);
    // 120 screen pixels are 60 units of the list: its content moved up, the window down the list.
    EXPECT_FLOAT_EQ(list->LocalPosition().y, 60.0f);
    EXPECT_FLOAT_EQ(WindowY(), -60.0f);
    Lift({0.0f, 100.0f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(view->IsPressed());
    EXPECT_EQ(events->Dragged(), nullptr);
    // Released while moving: it coasts further down the list, slows and stops inside the content.
    const float released = WindowY();
    Frame();
    EXPECT_LT(WindowY(), released);
    Frames(120);
    EXPECT_EQ(view->CurrentMomentum(), glm::vec3(0.0f));
    EXPECT_GE(WindowY(), -290.0f);  // the window's bottom (y - 50) at most at the content's (-340)
}

TEST_F(TouchDragTest, ATapAndAWobbleWithinTheThresholdStillClickTheRow) {
    struct Case {
        const char* name;
        glm::vec2 move;  // screen pixels between down and up
        bool clicks;
    };
    const Case cases[] = {
        {"tap", {0.0f, 0.0f}, true},
        {"wobble", {12.0f, 14.0f}, true},  // 18.4 px
        {"drag", {0.0f, 21.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        view->ResetPosition();
        const glm::vec2 row1{0.0f, -20.0f};
        Swipe(row1, c.move, 1);
        Lift(row1 + c.move);
        EXPECT_EQ(clicks, c.clicks ? std::vector<std::string>{"1"} : std::vector<std::string>{});
        EXPECT_EQ(list->LocalPosition().y != 0.0f, !c.clicks);
        Frames(60);
    }
}

TEST_F(TouchDragTest, ADragFromTheWindowWithoutATargetScrollsAndOneOutsideDoesNot) {
    // Row 0 is no pointer target: the press lands on the list's window itself.
    Swipe({0.0f, 60.0f}, {0.0f, 40.0f}, 2);
    EXPECT_FLOAT_EQ(list->LocalPosition().y, 40.0f);
    Lift({0.0f, 140.0f});
    Frames(120);
    // A drag over the button outside the list scrolls nothing and, released on it, clicks it.
    const float rest = list->LocalPosition().y;
    Swipe({400.0f, 0.0f}, {0.0f, 15.0f}, 2);
    EXPECT_EQ(events->Dragged(), nullptr);
    Lift({400.0f, 30.0f});
    EXPECT_EQ(list->LocalPosition().y, rest);
    EXPECT_EQ(clicks, std::vector<std::string>{"Outside"});
}

TEST_F(TouchDragTest, DraggedPastTheTopTheListSpringsBackWhenLetGo) {
    Swipe({0.0f, -20.0f}, {0.0f, -40.0f}, 2);  // pulls the content 40 units down past its top
    EXPECT_FLOAT_EQ(WindowY(), 40.0f);
    Lift({0.0f, -100.0f});
    auto* spring = list->GetComponent<ui::SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->IsRunning());
    Frames(90);
    EXPECT_FALSE(spring->IsRunning());
    EXPECT_NEAR(WindowY(), 0.0f, 0.01f);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(TouchDragTest, TheDropDownsItemRowsAreButtonsThatChooseTheirItem) {
    auto* drop_obj = world.CreateObject("Filter", root_obj);
    drop_obj->SetLocalPosition({-400.0f, 200.0f, 0.0f});
    drop_obj->AddComponent<ui::Sprite>()->SetSize(160.0f, 40.0f);
    auto* drop = drop_obj->AddComponent<ui::PopupList>();
    for (const char* item : {"All", "Weapon", "Armour", "Wing"}) drop->AddItem(item);
    std::vector<std::string> changes;
    drop->AddChangeHandler([&] { changes.push_back(ui::PopupList::Current()->Value()); });
    Frame();
    // A tap on the drop-down opens its rows below it; a tap on the third row chooses "Armour".
    input->TouchBegan(0, Screen(-400.0f, 200.0f));
    Frame();
    Lift({-400.0f, 200.0f});
    ASSERT_TRUE(drop->IsOpen());
    engine::Object* armour = world.Find("UI Root/Filter/Drop-down List/2");
    ASSERT_NE(armour, nullptr);
    EXPECT_FLOAT_EQ(armour->LocalPosition().y, -120.0f);
    input->TouchBegan(0, Screen(-400.0f, 80.0f));
    Frame();
    Lift({-400.0f, 80.0f});
    EXPECT_EQ(drop->Value(), "Armour");
    EXPECT_FALSE(drop->IsOpen());
    // Opened again, its rows are pressed by path as a script presses them.
    ASSERT_TRUE(ui::WidgetDriver(world).Press("UI Root/Filter"));
    ASSERT_TRUE(drop->IsOpen());
    ASSERT_TRUE(ui::WidgetDriver(world).Press("UI Root/Filter/Drop-down List/3"));
    EXPECT_EQ(drop->Value(), "Wing");
    EXPECT_EQ(changes, (std::vector<std::string>{"Armour", "Wing"}));
    EXPECT_EQ(drop_obj->FindChild("Drop-down List")->ChildCount(), 4u);  // rows made once
}

}  // namespace
