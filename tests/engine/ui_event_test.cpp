#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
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
