// Touch drags through the event system: a finger that goes down in a scroll view and moves past
// the drag threshold scrolls the view by its movement and clicks nothing; the release lets the
// view coast and spring back. The drop-down's item rows are buttons that choose their item.

#include <gtest/gtest.h>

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

// A root at design size 1280 x 720 on a screen of that size (screen (640, 360) is world (0, 0)).
// Under a holder scaled by 2, a vertical list: a 200 x 100 window centred on the origin over ten
// rows 40 apart (row 0 a plain widget, rows 1 to 9 buttons of 200 x 30), so one screen pixel of a
// finger is half a unit of the list; the content runs from y 50 down to -340. A button "Outside" to the right
// of the list.
class TouchDragTest : public uitest::UiWorld {
protected:
    void SetUp() override {
        root_obj = world.CreateObject("UI Root");
        root_obj->AddComponent<ui::Root>();
        world.CreateObject("Camera", root_obj)->AddComponent<ui::UiCamera>();
        events = root_obj->AddComponent<ui::EventSystem>();
        auto* holder = world.CreateObject("Holder", root_obj);
        holder->SetLocalScale({2.0f, 2.0f, 1.0f});
        list = world.CreateObject("List", holder);
        panel = list->AddComponent<ui::Panel>();
        panel->SetClipping(ui::Panel::Clipping::SoftClip);
        panel->SetClipSoftness({0.0f, 0.0f});
        panel->SetBaseClipRegion({0.0f, 0.0f, 200.0f, 100.0f});
        view = list->AddComponent<ui::ScrollView>();
        for (int i = 0; i < 10; ++i) {
            const std::string name = std::to_string(i);
            auto* row = world.CreateObject(name, list);
            row->SetLocalPosition({0.0f, 35.0f - 40.0f * i, 0.0f});
            if (i == 0) {
                row->AddComponent<ui::Widget>()->SetSize(200.0f, 30.0f);
                continue;
            }
            row->AddComponent<ui::Sprite>()->SetSize(200.0f, 30.0f);
            row->AddComponent<ui::Button>()->AddClickHandler([this, name] { clicks.push_back(name); });
        }
        auto* outside = world.CreateObject("Outside", root_obj);
        outside->SetLocalPosition({400.0f, 0.0f, 0.0f});
        outside->AddComponent<ui::Sprite>()->SetSize(100.0f, 100.0f);
        outside->AddComponent<ui::Button>()->AddClickHandler([this] { clicks.push_back("Outside"); });
        Frame();
        input = world.GetSystem<engine::Input>();
        view->ResetPosition();
    }
    static glm::vec2 Screen(float wx, float wy) { return {640.0f + wx, 360.0f + wy}; }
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

    engine::Object* root_obj = nullptr;
    engine::Object* list = nullptr;
    ui::EventSystem* events = nullptr;
    ui::Panel* panel = nullptr;
    ui::ScrollView* view = nullptr;
    engine::Input* input = nullptr;
    std::vector<std::string> clicks;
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
