/*
 * Checks UiDriver, the helper with which tests read and press widgets by their path in the object
 * tree. Press acts on the named object directly, while Tap goes through hit testing, so something
 * lying above the target can block it. Both give a result that tests as true or false and carries
 * a message saying why it failed. The fixture builds the root, event system, camera and popup, and
 * its button handlers write to a log that shows which clicks got through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_camera.h"
#include "support/ui_driver.h"
#include "ui_test_world.h"

namespace {

namespace ui = engine::ui;

// A popup with a message, an OK button that closes it and a disabled Cancel button.
class UiDriverTest : public uitest::UiWorld {
protected:
    // Builds the tree from the root down, since each object needs its parent, and ends with one
    // frame so that the new components have been through an update.
    void SetUp() override {
        auto* root = world.CreateObject("UI Root");
        root->AddComponent<ui::Root>();
        root->AddComponent<ui::EventSystem>();
        world.CreateObject("Camera", root)->AddComponent<ui::UiCamera>();
        popup = world.CreateObject("Popup", root);
        // Leaves room above for the tap test, which puts a panel of depth 9 over the popup.
        popup->AddComponent<ui::Panel>()->SetDepth(5);
        auto* text = world.CreateObject("Text", popup)->AddComponent<ui::Label>();
        text->SetText("[ff0000]종료[-]하시겠습니까?");
        auto* ok = world.CreateObject("BtnOK", popup);
        ok->SetLocalPosition({-60.0f, -50.0f, 0.0f});
        ok->AddComponent<ui::Sprite>()->SetSize(100.0f, 40.0f);
        ok->AddComponent<ui::Button>()->AddClickHandler([this] {
            log.push_back("ok");
            popup->SetActive(false);
        });
        auto* cancel = world.CreateObject("BtnCancel", popup);
        // The two buttons lie 120 apart and are 100 wide, which leaves a gap of 20, so a tap on
        // one cannot land on the other.
        cancel->SetLocalPosition({60.0f, -50.0f, 0.0f});
        cancel->AddComponent<ui::Sprite>()->SetSize(100.0f, 40.0f);
        auto* cb = cancel->AddComponent<ui::Button>();
        cb->AddClickHandler([this] { log.push_back("cancel"); });
        cb->SetIsEnabled(false);
        Frame();
    }
    engine::Object* popup = nullptr;
    std::vector<std::string> log;
};

TEST_F(UiDriverTest, ReadsTextAndPressesByPath) {
    testsupport::UiDriver drv(world);
    EXPECT_EQ(drv.Text("UI Root/Popup/Text"), "종료하시겠습니까?");
    EXPECT_EQ(drv.RawText("UI Root/Popup/Text"), "[ff0000]종료[-]하시겠습니까?");
    // An object without a label gives nullopt, which is not the same as an empty text.
    EXPECT_EQ(drv.Text("UI Root/Popup/BtnOK"), std::nullopt);  // no label there
    EXPECT_TRUE(drv.IsActive("UI Root/Popup"));

    EXPECT_TRUE(drv.Press("UI Root/Popup/BtnOK"));
    // No frame runs in between: the handler has finished by the time Press returns.
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
    EXPECT_FALSE(drv.IsActive("UI Root/Popup"));
    EXPECT_TRUE(drv.Exists("UI Root/Popup/BtnOK"));  // hidden, not gone
    // A hidden button cannot be pressed, and the text is still readable.
    EXPECT_FALSE(drv.Press("UI Root/Popup/BtnOK"));
    EXPECT_EQ(drv.Text("UI Root/Popup/Text"), "종료하시겠습니까?");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(UiDriverTest, APopupClosesWithItsClipWhileTheGameIsPaused) {
    // OK plays the close clip in real time and deactivates the popup when it has finished.
    auto* clips = popup->AddComponent<engine::ClipPlayer>();
    clips->AddClip({"PopupOpen", 0.2f, engine::AnimationClip::Wrap::Once, {}});
    clips->AddClip({"PopupClose", 0.2f, engine::AnimationClip::Wrap::Once, {}});
    auto* ok = world.Find("UI Root/Popup/BtnOK")->GetComponent<ui::Button>();
    // The fixture's handler would hide the popup at once, so it has to go before the clip can
    // decide the moment.
    ok->ClearClickHandlers();
    ok->AddClickHandler(
        [this, clips] { clips->PlayRealtime("PopupClose", [this] { popup->SetActive(false); }); });
    // At scale 0 game time stands still, so a clip that followed it would never end and the popup
    // would stay open.
    world.clock().SetTimeScale(0.0f);
    testsupport::UiDriver drv(world);
    ASSERT_TRUE(drv.Press("UI Root/Popup/BtnOK"));
    Frames(2, 0.1);  // the clip's 0.2 s
    // Two frames of 0.1 s use up the clip's 0.2 s. It no longer plays, but its completion callback
    // has not run yet, so the popup is still active.
    EXPECT_TRUE(drv.IsActive("UI Root/Popup"));
    EXPECT_FALSE(clips->IsPlaying());
    Frame(0.1);  // completion, a frame later
    EXPECT_FALSE(drv.IsActive("UI Root/Popup"));
}

TEST_F(UiDriverTest, ReportsWhyAPressFailed) {
    testsupport::UiDriver drv(world);
    struct Case {
        const char* path;
        const char* reason;
    };
    // The first two paths break at the last and at the first name, and both must give the same
    // reason.
    for (const Case& c :
         {Case{"UI Root/Popup/Nope", "no object"}, Case{"Nope/BtnOK", "no object"},
          Case{"UI Root/Popup/Text", "has no button"}, Case{"UI Root/Popup/BtnCancel", "disabled"}}) {
        auto result = drv.Press(c.path);
        EXPECT_FALSE(result) << c.path;
        // Looks for a part of the message, so the rest of the wording may change.
        EXPECT_NE(std::string(result.message()).find(c.reason), std::string::npos) << result.message();
    }
    // None of the failed presses ran a handler, not even the one on the disabled Cancel.
    EXPECT_TRUE(log.empty());
}

TEST_F(UiDriverTest, TapGoesThroughHitTesting) {
    testsupport::UiDriver drv(world);
    // A blocker on a higher panel over the OK button.
    auto* cover = world.CreateObject("Cover", world.Find("UI Root"));
    // Depth 9 against the popup's 5 puts this panel in front.
    cover->AddComponent<ui::Panel>()->SetDepth(9);
    auto* shade = world.CreateObject("Shade", cover);
    // Far larger than the OK button, so it covers the spot that is tapped.
    shade->AddComponent<ui::Sprite>()->SetSize(2000.0f, 2000.0f);
    shade->AddComponent<ui::Button>();
    auto blocked = drv.Tap("UI Root/Popup/BtnOK");
    EXPECT_FALSE(blocked);
    // The message names the object that took the hit, which tells a test's reader what is in the
    // way.
    EXPECT_NE(std::string(blocked.message()).find("UI Root/Cover/Shade"), std::string::npos)
        << blocked.message();
    // An inactive panel takes no hits, so the same tap now reaches OK.
    cover->SetActive(false);
    EXPECT_TRUE(drv.Tap("UI Root/Popup/BtnOK"));
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
}

TEST_F(UiDriverTest, PressesTogglesToo) {
    auto* t = world.CreateObject("Sound", popup)->AddComponent<ui::Toggle>();
    testsupport::UiDriver drv(world);
    EXPECT_TRUE(drv.Press("UI Root/Popup/Sound"));
    // A new toggle starts off, so one press turns it on.
    EXPECT_TRUE(t->Value());
}

TEST_F(UiDriverTest, WidgetsCopyWithTheirObject) {
    // Rows of lists are copies of a template object.
    auto* row = world.CreateObject("RowTemplate");
    auto* label = world.CreateObject("Name", row)->AddComponent<ui::Label>();
    label->SetText("[b]row[/b]");
    label->SetFontSize(24);
    row->AddComponent<ui::Sprite>()->SetSpriteName("slot_bg");
    int clicks = 0;
    row->AddComponent<ui::Button>()->AddClickHandler([&] { ++clicks; });
    // Copies the children and the handlers too. The copied click handler refers to the same clicks
    // variable, so a press on the copy is counted there.
    engine::Object* copy = world.Instantiate(*row, world.Find("UI Root"));
    ASSERT_NE(copy, nullptr);
    // Paths are made of object names, so the new name is what lets "UI Root/0" find this row.
    copy->SetName("0");
    testsupport::UiDriver drv(world);
    EXPECT_EQ(drv.Text("UI Root/0/Name"), "row");
    EXPECT_EQ(copy->FindChild("Name")->GetComponent<ui::Label>()->FontSize(), 24);
    EXPECT_EQ(copy->GetComponent<ui::Sprite>()->SpriteName(), "slot_bg");
    EXPECT_TRUE(drv.Press("UI Root/0"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDriverTest, ACopiedToggleShowsItsValueOnItsOwnMark) {
    auto* tmpl = world.CreateObject("Option");
    auto* toggle = tmpl->AddComponent<ui::Toggle>();
    auto* mark = world.CreateObject("Check", tmpl)->AddComponent<ui::Sprite>();
    // The toggle now refers to a widget inside its own template. In a copy that reference must
    // lead to the copy's Check, or each copied row would switch the template's mark.
    toggle->SetActiveWidget(mark);
    engine::Object* copy = world.Instantiate(*tmpl, world.Find("UI Root"));
    ASSERT_NE(copy, nullptr);
    testsupport::UiDriver drv(world);
    // The copy keeps the name Option. The template has no parent, so this path can mean only the
    // copy.
    EXPECT_TRUE(drv.Press("UI Root/Option"));
    EXPECT_EQ(copy->FindChild("Check")->GetComponent<ui::Sprite>()->Alpha(), 1.0f);
    EXPECT_EQ(mark->Alpha(), 0.0f);  // the template's own mark is untouched
}

}  // namespace
