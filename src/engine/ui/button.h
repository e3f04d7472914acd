#pragma once

#include <functional>
#include <vector>

#include "engine/ui/color.h"
#include "engine/ui/local_ref.h"
#include "engine/ui/pointer_target.h"

namespace engine::ui {

class Widget;

// A button: click handlers run in the order they were added, press handlers on every press change
// (down and up). A disabled button ignores clicks and presses. The state colour is put on the
// target widget (the widget on the button's own object unless another is set) at once.
// A copy of the button's object tree keeps a target below it pointing at its own copy.
class Button : public Cloneable<Button, PointerTarget> {
public:
    enum class State { Normal, Hover, Pressed, Disabled };
    using ClickHandler = std::function<void()>;
    using PressHandler = std::function<void(bool down)>;

    void AddClickHandler(ClickHandler h) { on_click_.push_back(std::move(h)); }
    void ClearClickHandlers() { on_click_.clear(); }
    std::size_t ClickHandlerCount() const { return on_click_.size(); }
    void AddPressHandler(PressHandler h) { on_press_.push_back(std::move(h)); }
    void ClearPressHandlers() { on_press_.clear(); }

    // A click: runs the click handlers when enabled. Returns whether they ran.
    bool Click();
    // Runs the click handlers whatever the enabled state (for callers that invoke a button's
    // action directly, as the back key does).
    void RunClickHandlers();
    // A press change: sets the pressed state and runs the press handlers when enabled.
    bool Press(bool down);
    void Hover(bool over);
    bool IsPressed() const { return pressed_; }

    void SetIsEnabled(bool on) override;
    State GetState() const { return state_; }

    // Colours by state; the normal colour is the target's colour when the button is created.
    void SetStateColors(const Color& hover, const Color& pressed, const Color& disabled);
    void SetNormalColor(const Color& c);
    const Color& StateColor(State s) const;
    void SetTarget(Widget* target);
    Widget* Target() const;

    void OnCreate() override;
    void OnPointerPress(bool down) override { Press(down); }
    void OnPointerClick() override { Click(); }
    void OnPointerHover(bool over) override { Hover(over); }

private:
    void UpdateState();

    std::vector<ClickHandler> on_click_;
    std::vector<PressHandler> on_press_;
    bool pressed_ = false;
    bool hovered_ = false;
    State state_ = State::Normal;
    bool normal_set_ = false;
    Color normal_ = Color::White();
    Color hover_ = Color::FromBytes(225, 200, 150);
    Color pressed_color_ = Color::FromBytes(183, 163, 123);
    Color disabled_ = Color::Gray();
    LocalRef<Widget> target_;  // not set: the widget on this object
};

}  // namespace engine::ui
