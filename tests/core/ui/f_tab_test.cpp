// Tab groups over tab screens, and the background screen's character show and hide.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/f_component.h"
#include "core/ui/f_tab.h"
#include "core/ui/ui_bg_fixed.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "support/test_world.h"

namespace {

// Counts each renewal and then forwards to the base, so the screen still renews as an ordinary tab
// screen while a test watches how often it was asked.
class CountingTab : public quor::FComponent {
public:
    CountingTab() : FComponent(TYPE::Tab) {}
    void Renewal(bool bChildren) override {
        ++renewals;
        FComponent::Renewal(bChildren);
    }
    int renewals = 0;
};

class FTabTest : public testing::Test {
protected:
    // Builds the group under an inactive owner, so the lists, the callback and any `kSelectTab` a
    // test sets are in place before the test activates it. Buttons and screens are paired by their
    // position in the two lists.
    void SetUp() override {
        owner = world.CreateObject("Tabs");
        owner->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            engine::Object* b = world.CreateObject("Btn" + std::to_string(i), owner);
            b->AddComponent<engine::ui::Button>();
            for (const char* part : {"SelSpr", "SelLabel", "Spr", "Label"}) world.CreateObject(part, b);
            buttons.push_back(b);
        }
        for (int i = 0; i < 2; ++i) {  // the third button has no screen
            engine::Object* t = world.CreateObject("Tab" + std::to_string(i), owner);
            screens.push_back(t->AddComponent<CountingTab>());
        }
        tab = owner->AddComponent<quor::FTab>();
        for (engine::Object* b : buttons) tab->kBtnList.push_back(b);
        for (CountingTab* s : screens) tab->kTabList.push_back(s);
        // Records every request before answering, so `asked` also holds the refused ones.
        // Returning false refuses the switch.
        tab->EventCallBack = [this](int index, quor::SelectEvent e) {
            asked.push_back({index, e});
            return allow;
        };
    }

    // Button `selected` shows its selected parts, the others their plain ones; screen
    // `selected` (when there is one) is the only active screen.
    void ExpectSelected(int selected) {
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            SCOPED_TRACE(i);
            const bool on = i == selected;
            EXPECT_EQ(buttons[i]->FindChild("SelSpr")->ActiveSelf(), on);
            EXPECT_EQ(buttons[i]->FindChild("SelLabel")->ActiveSelf(), on);
            EXPECT_EQ(buttons[i]->FindChild("Spr")->ActiveSelf(), !on);
            EXPECT_EQ(buttons[i]->FindChild("Label")->ActiveSelf(), !on);
        }
        // With two screens and `selected` 2, no index matches, so both screens must be inactive.
        for (int i = 0; i < static_cast<int>(screens.size()); ++i)
            EXPECT_EQ(screens[i]->object().ActiveSelf(), i == selected) << "screen " << i;
    }

    // Must stay declared before `world`, which is a reference obtained from it during member
    // initialization.
    testsupport::TestWorld tw;
    engine::World& world = tw.world();
    engine::Object* owner = nullptr;
    std::vector<engine::Object*> buttons;
    std::vector<CountingTab*> screens;
    quor::FTab* tab = nullptr;
    std::vector<std::pair<int, quor::SelectEvent>> asked;
    bool allow = true;
};

TEST_F(FTabTest, ActivationSelectsTheStoredTabAndButtonsSwitchTabs) {
    // Set before activation, and different from the 0 that an untouched group starts with, so
    // selecting 1 proves the stored value is used.
    tab->kSelectTab = 1;
    owner->SetActive(true);
    // Stops the test here if nothing was asked, since `back()` on an empty vector is undefined.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), std::make_pair(1, quor::SelectEvent::Enable));
    ExpectSelected(1);
    EXPECT_GE(screens[1]->renewals, 1);

    // Goes through the button component rather than the tab's own method, so it also covers the
    // link from button to group.
    EXPECT_TRUE(buttons[0]->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(asked.back(), std::make_pair(0, quor::SelectEvent::Click));
    EXPECT_EQ(tab->kSelectTab, 0);
    ExpectSelected(0);

    // Selecting the shown tab again refreshes it.
    const int before = screens[0]->renewals;
    tab->SetTab(0, quor::SelectEvent::Code);
    EXPECT_GT(screens[0]->renewals, before);

    // A button without a screen still sets the buttons; every screen goes.
    tab->OnClickTab(2);
    ExpectSelected(2);

    // Coming back selects the stored tab once more.
    owner->SetActive(false);
    // The stored index is 2 from the last click, so the request carries 2 even though that button
    // has no screen.
    owner->SetActive(true);
    EXPECT_EQ(asked.back(), std::make_pair(2, quor::SelectEvent::Enable));
}

TEST_F(FTabTest, VetoLeavesTheOldTabWithItsButtonsAndScreens) {
    owner->SetActive(true);
    ExpectSelected(0);
    // Refusal starts only after activation, because activation asks the callback too and tab 0 has
    // to be selected first.
    allow = false;
    // Baseline for showing that neither refused request, by click or by code, renews the target
    // screen.
    const int renewals = screens[1]->renewals;
    tab->OnClickTab(1);
    tab->SetTab(1, quor::SelectEvent::Code);
    EXPECT_EQ(tab->kSelectTab, 0);
    ExpectSelected(0);
    EXPECT_EQ(screens[1]->renewals, renewals);
}

TEST(UIBGFixedTest, ShowsAndHidesTheCharacterOnce) {
    testsupport::TestWorld tw;
    engine::Object* o = tw->CreateObject("BG");
    o->SetActive(false);
    auto* player = o->AddComponent<engine::ClipPlayer>();
    for (const char* name : {"CharIn", "CharOut"}) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.length = 0.5f;
        player->AddClip(clip);
    }
    auto* bg = o->AddComponent<quor::UIBGFixed>();
    o->SetActive(true);
    ASSERT_TRUE(bg->showchar);

    // No clip may start here. Were the state not checked first, "CharIn" would be playing.
    bg->ShowChar();  // already shown
    EXPECT_FALSE(player->IsPlaying());
    bg->HideChar();
    EXPECT_TRUE(player->IsPlaying("CharOut"));
    EXPECT_FALSE(bg->showchar);
    // Clears "CharOut", which no frame has advanced to its end, so that a playing clip after the
    // next call could only come from that call.
    player->Stop();
    bg->HideChar();  // already hidden
    EXPECT_FALSE(player->IsPlaying());
    bg->ShowChar();
    EXPECT_TRUE(player->IsPlaying("CharIn"));
    EXPECT_TRUE(bg->showchar);
}

}  // namespace
