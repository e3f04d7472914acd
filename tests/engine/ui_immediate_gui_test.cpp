#include <gtest/gtest.h>

#include <string>

#include "engine/object.h"
#include "engine/ui/immediate_gui.h"
#include "support/ui_driver.h"
#include "ui_test_world.h"

namespace {

namespace ui = engine::ui;

// A small debug overlay: a log line, a send button, an auto toggle and an input box.
class Overlay : public engine::Component {
public:
    void OnDebugDraw() override {
        auto& gui = ui::ImmediateGui::Of(world());
        gui.Label({30, 60, 300, 24}, "[ff0000]HP[-] " + std::to_string(hp));
        if (gui.Button({30, 100, 80, 24}, "[b]Send[/b]")) ++sent;
        auto_on = gui.Toggle({30, 130, 80, 24}, auto_on, "Auto");
        command = gui.TextField({30, 160, 200, 24}, "Command", command);
        if (show_extra && gui.Button({30, 190, 80, 24}, "Extra")) ++sent;
    }
    int hp = 100;
    int sent = 0;
    bool auto_on = false;
    bool show_extra = false;
    std::string command;
};

class ImmediateGuiTest : public uitest::UiWorld {
protected:
    void SetUp() override {
        overlay = world.CreateObject("Overlay")->AddComponent<Overlay>();
        Frame();
    }
    Overlay* overlay = nullptr;
};

TEST_F(ImmediateGuiTest, RecordsEachPassAndPressesByCaption) {
    testsupport::UiDriver drv(world);
    drv.DrawGui();
    auto& gui = ui::ImmediateGui::Of(world);
    ASSERT_EQ(gui.LastPass().size(), 4u);
    EXPECT_EQ(gui.LastPass()[0].caption, "HP 100");
    EXPECT_EQ(gui.LastPass()[1].rect, (ui::Rect{30, 100, 110, 124}));

    EXPECT_TRUE(drv.PressGui("Send"));
    EXPECT_EQ(overlay->sent, 1);
    EXPECT_TRUE(drv.PressGui("Auto"));
    EXPECT_TRUE(overlay->auto_on);
    EXPECT_EQ(gui.Find("Auto")->value, "1");

    gui.TypeInto("Command", "/help");
    drv.DrawGui();
    EXPECT_EQ(overlay->command, "/help");
    EXPECT_EQ(gui.Find("Command")->value, "/help");

    // Each pass starts afresh.
    overlay->hp = 50;
    drv.DrawGui();
    EXPECT_TRUE(drv.GuiShows("HP 50"));
    EXPECT_FALSE(drv.GuiShows("HP 100"));
}

TEST_F(ImmediateGuiTest, PressesOnlyWhatIsDrawn) {
    testsupport::UiDriver drv(world);
    drv.DrawGui();
    auto missing = drv.PressGui("Extra");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(drv.PressGui("HP 100"));  // a label is not a button
    // A press queued directly waits until its control appears.
    auto& gui = ui::ImmediateGui::Of(world);
    gui.Press("Extra");
    drv.DrawGui();
    EXPECT_EQ(gui.PendingPresses(), 1u);
    overlay->show_extra = true;
    drv.DrawGui();
    EXPECT_EQ(gui.PendingPresses(), 0u);
    EXPECT_EQ(overlay->sent, 1);
    EXPECT_EQ(&ui::ImmediateGui::Of(world), &gui);  // one per world
}

// The GUI a world's overlays draw into is that world's own, and a destroyed one is made again.
TEST_F(ImmediateGuiTest, EachWorldKeepsItsOwnGuiUntilItIsDestroyed) {
    testsupport::TestWorld other;
    ui::ImmediateGui& mine = ui::ImmediateGui::Of(world);
    ui::ImmediateGui& theirs = ui::ImmediateGui::Of(other.world());
    EXPECT_NE(&mine, &theirs);
    EXPECT_EQ(&theirs.world(), &other.world());
    EXPECT_EQ(&ui::ImmediateGui::Of(world), &mine);
    EXPECT_EQ(&ui::ImmediateGui::Of(other.world()), &theirs);

    world.Destroy(&mine.object());
    ui::ImmediateGui& again = ui::ImmediateGui::Of(world);  // the old one is on its way out
    EXPECT_NE(&again, &mine);
    EXPECT_FALSE(again.object().IsBeingDestroyed());
    world.DestroyPendingNow();
    EXPECT_EQ(&ui::ImmediateGui::Of(world), &again);
    testsupport::UiDriver drv(world);
    drv.DrawGui();
    EXPECT_TRUE(drv.GuiShows("HP 100"));
}

}  // namespace
