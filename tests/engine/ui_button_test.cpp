/*
 * Checks buttons, toggles and the input field by calling their methods directly, with no pointer
 * or hit testing involved. Calls such as Click, Press and Insert return whether the widget
 * accepted them, and the handlers they run write to logs in the test, so both the outcome and the
 * order can be compared. Toggles act on one another through a group number under a shared top
 * object, and the input field shows its value through a label on a child object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"
#include "ui_test_world.h"

namespace {

namespace ui = engine::ui;

class ButtonTest : public uitest::UiWorld {
protected:
    // Puts a sprite on the same object as the button; the colour test below reads the button's
    // state from it.
    ui::Button* MakeButton(const char* name, engine::Object* parent = nullptr) {
        auto* o = world.CreateObject(name, parent);
        o->AddComponent<ui::Sprite>();
        return o->AddComponent<ui::Button>();
    }
};

TEST_F(ButtonTest, ClickRunsHandlersInOrderAndDisabledIgnoresClicksAndPresses) {
    auto* b = MakeButton("Btn");
    std::vector<std::string> calls;
    b->AddClickHandler([&] { calls.push_back("first"); });
    b->AddClickHandler([&] { calls.push_back("second"); });
    b->AddPressHandler([&](bool down) { calls.push_back(down ? "down" : "up"); });

    EXPECT_TRUE(b->Press(true));
    EXPECT_TRUE(b->IsPressed());
    EXPECT_TRUE(b->Press(false));
    EXPECT_TRUE(b->Click());
    // Press on its own runs no click handlers: "first" appears only after the Click.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "first", "second"}));

    calls.clear();
    b->SetIsEnabled(false);
    EXPECT_FALSE(b->Click());
    EXPECT_FALSE(b->Press(true));
    EXPECT_TRUE(calls.empty());
    // The direct form runs them whatever the state.
    b->RunClickHandlers();
    // The two click handlers ran; the press handler is not part of this call.
    EXPECT_EQ(calls.size(), 2u);

    calls.clear();
    b->SetIsEnabled(true);
    // IsEnabled is still true here, so this tests the component's own switch alone.
    b->SetEnabled(false);  // the component switched off counts as disabled too
    EXPECT_FALSE(b->Click());
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, AHandlerMayChangeTheListWhileItRuns) {
    auto* b = MakeButton("Btn");
    int later = 0;
    b->AddClickHandler([&] {
        // This empties the list that holds the running handler, so the click must not be walking
        // that list itself, or the closure would be destroyed under its own feet.
        b->ClearClickHandlers();
        b->AddClickHandler([&] { ++later; });
    });
    b->AddClickHandler([&] { ++later; });
    b->Click();  // runs the two handlers it had when the click began
    // The second old handler still ran and made it 1; the one added during the click has to wait.
    EXPECT_EQ(later, 1);
    b->Click();
    // Now the new handler alone runs, taking 1 to 2.
    EXPECT_EQ(later, 2);
    EXPECT_EQ(b->ClickHandlerCount(), 1u);
}

TEST_F(ButtonTest, StateColourFollowsHoverPressAndDisabled) {
    auto* b = MakeButton("Btn");
    auto* sprite = b->GetComponent<ui::Sprite>();
    // The sprite's own colour serves as the normal state, so it is read before the state colours
    // are set.
    const ui::Color normal = sprite->GetColor();
    const ui::Color hover{0.1f, 0.2f, 0.3f, 1.0f}, pressed{0.4f, 0.5f, 0.6f, 1.0f},
        disabled{0.7f, 0.7f, 0.7f, 1.0f};
    b->SetStateColors(hover, pressed, disabled);
    struct Step {
        const char* what;
        std::function<void()> act;
        ui::Button::State state;
        ui::Color color;
    };
    // The order matters, as each step starts from the state the last one left. Release goes back
    // to Hover because the pointer is still over the button, and enable gives Normal because it
    // has left by then.
    const std::vector<Step> steps{
        {"hover", [&] { b->Hover(true); }, ui::Button::State::Hover, hover},
        {"press", [&] { b->Press(true); }, ui::Button::State::Pressed, pressed},
        {"release", [&] { b->Press(false); }, ui::Button::State::Hover, hover},
        {"leave", [&] { b->Hover(false); }, ui::Button::State::Normal, normal},
        {"disable", [&] { b->SetIsEnabled(false); }, ui::Button::State::Disabled, disabled},
        {"enable", [&] { b->SetIsEnabled(true); }, ui::Button::State::Normal, normal},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(b->GetState(), s.state) << s.what;
        EXPECT_EQ(sprite->GetColor(), s.color) << s.what;
    }
}

class ToggleTest : public uitest::UiWorld {
protected:
    // Group 0 is used here for toggles that stand alone; members of another group must share a top
    // object to affect each other.
    ui::Toggle* MakeToggle(engine::Object* parent, const char* name, int group) {
        auto* o = world.CreateObject(name, parent);
        auto* t = o->AddComponent<ui::Toggle>();
        t->SetGroup(group);
        return t;
    }
};

TEST_F(ToggleTest, OneActiveInAGroupAndOthersAreNotified) {
    auto* top = world.CreateObject("Options");
    auto* a = MakeToggle(top, "A", 1);
    auto* b = MakeToggle(top, "B", 1);
    auto* c = MakeToggle(top, "C", 1);
    auto* loner = MakeToggle(top, "Loner", 0);
    std::vector<std::string> log;
    // Each handler stores its own copy of the name, since the loop variables are gone when it
    // runs.
    for (auto [t, n] : {std::pair{a, "A"}, {b, "B"}, {c, "C"}, {loner, "L"}})
        t->AddChangeHandler([&log, n = std::string(n)](bool v) { log.push_back(n + (v ? "+" : "-")); });

    loner->Set(true);
    a->Set(true);
    b->Click();
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(b->Value());
    EXPECT_FALSE(c->Value());
    EXPECT_TRUE(loner->Value());  // other groups are untouched
    // B's click turns A off before B reports itself. C was already off, so it is silent.
    EXPECT_EQ(log, (std::vector<std::string>{"L+", "A+", "A-", "B+"}));
    // The toggle passed in only shows which top object to search, so A finds B.
    EXPECT_EQ(ui::Toggle::GetActiveToggle(*a, 1), b);

    // Clicking the active member keeps it on, unless the group may be empty.
    b->Click();
    EXPECT_TRUE(b->Value());
    // Set on b, the toggle that is clicked next.
    b->SetOptionCanBeNone(true);
    b->Click();
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(ui::Toggle::GetActiveToggle(*a, 1), nullptr);
    // Setting the same value again notifies nobody.
    log.clear();
    a->Set(false);
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleTest, GroupsAreSeparateUnderDifferentTopObjectsAndInactiveMembersAreLeftAlone) {
    auto* left = world.CreateObject("Left");
    auto* right = world.CreateObject("Right");
    auto* l1 = MakeToggle(left, "L1", 1);
    auto* r1 = MakeToggle(right, "R1", 1);
    auto* l2 = MakeToggle(left, "L2", 1);
    l1->Set(true);
    r1->Set(true);
    EXPECT_TRUE(l1->Value());
    l2->Set(true);
    EXPECT_FALSE(l1->Value());
    EXPECT_TRUE(r1->Value());  // another top object, another group
    l2->object().SetActive(false);
    // Turning l1 on would switch l2 off if its object were active; as it is, both end up on.
    l1->Set(true);
    EXPECT_TRUE(l2->Value());  // an inactive member is left alone
    l2->object().SetActive(true);
    l1->SetIsEnabled(false);
    EXPECT_FALSE(l1->Click());
}

TEST_F(ToggleTest, ActiveWidgetShowsTheValue) {
    auto* t = MakeToggle(nullptr, "T", 0);
    auto* mark = world.CreateObject("Check", &t->object())->AddComponent<ui::Sprite>();
    t->SetActiveWidget(mark);
    // The mark takes on the current value, off, as soon as it is attached.
    EXPECT_EQ(mark->Alpha(), 0.0f);
    t->Click();
    EXPECT_EQ(mark->Alpha(), 1.0f);
}

TEST(InputFieldTest, LimitHandlersPasswordAndDefaultText) {
    engine::World world;
    auto* o = world.CreateObject("Input");
    auto* label = world.CreateObject("Label", o)->AddComponent<ui::Label>();
    label->SetOverflow(ui::Label::Overflow::ResizeFreely);
    auto* input = o->AddComponent<ui::InputField>();
    // With no value entered, the label shows this text.
    input->SetDefaultText("아이디");
    EXPECT_EQ(label->Text(), "아이디");

    std::vector<std::string> changes, submits;
    input->AddChangeHandler([&](const std::string& v) { changes.push_back(v); });
    input->AddSubmitHandler([&](const std::string& v) { submits.push_back(v); });
    input->SetCharLimit(4);
    EXPECT_TRUE(input->Insert("ab"));
    EXPECT_TRUE(input->Insert("[ff0000]"));  // brackets are text, not markup
    // Of the eight characters inserted, only two fit under the limit of 4: "ab" + "[f". A partial
    // insert still counts as accepted.
    EXPECT_EQ(input->Value(), "ab[f");
    EXPECT_EQ(label->PlainText(), "ab[f");
    EXPECT_FALSE(input->Insert("x"));  // full
    EXPECT_TRUE(input->Backspace());
    EXPECT_TRUE(input->SetValue("한글입력값"));  // cut by code points, not bytes
    // Five code points are cut to four; in UTF-8 that is 12 of 15 bytes, so a byte limit would
    // have kept just one character.
    EXPECT_EQ(input->Value(), "한글입력");
    input->SetPassword(true);
    // One asterisk per character is shown, while the stored value stays readable and is what
    // Submit hands over.
    EXPECT_EQ(label->Text(), "****");
    EXPECT_TRUE(input->Submit());
    // The refused insert and the switch to password mode are not in the list, as neither changed
    // the value.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab[f", "ab[", "한글입력"}));
    EXPECT_EQ(submits, (std::vector<std::string>{"한글입력"}));

    input->SetIsEnabled(false);
    EXPECT_FALSE(input->Insert("z"));
    EXPECT_FALSE(input->Submit());
    EXPECT_EQ(submits.size(), 1u);
}

}  // namespace
