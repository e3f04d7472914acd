/*
 * Turns pointer events into handler calls and a colour on a target widget. The enabled, pressed
 * and hovered flags feed UpdateState, which picks one state and paints it, so whatever changes a
 * flag or a colour calls it afterwards. Painting waits until a normal colour is known, from
 * OnCreate or SetNormalColor.
 */
#include "engine/ui/button.h"

#include "engine/object.h"
#include "engine/ui/widget.h"

namespace engine::ui {

bool Button::Click() {
    if (!IsEnabled()) return false;
    RunClickHandlers();
    return true;
}

void Button::RunClickHandlers() {
    // A copy: a handler may add or remove handlers, or destroy the button.
    const std::vector<ClickHandler> handlers = on_click_;
    for (const auto& h : handlers)
        if (h) h();
}

bool Button::Press(bool down) {
    if (!IsEnabled()) return false;
    pressed_ = down;
    // The state and colour are updated before the handlers run, so they see the new state.
    UpdateState();
    const std::vector<PressHandler> handlers = on_press_;
    for (const auto& h : handlers)
        if (h) h(down);
    return true;
}

// Hover is tracked while disabled too, so a button enabled under the pointer shows its hover
// colour at once.
void Button::Hover(bool over) {
    hovered_ = over;
    UpdateState();
}

void Button::SetIsEnabled(bool on) {
    PointerTarget::SetIsEnabled(on);
    // The press is dropped without running the press handlers.
    if (!on) pressed_ = false;
    UpdateState();
}

void Button::SetStateColors(const Color& hover, const Color& pressed, const Color& disabled) {
    hover_ = hover;
    pressed_color_ = pressed;
    disabled_ = disabled;
    UpdateState();
}

void Button::SetNormalColor(const Color& c) {
    normal_ = c;
    normal_set_ = true;
    UpdateState();
}

const Color& Button::StateColor(State s) const {
    switch (s) {
        case State::Hover:
            return hover_;
        case State::Pressed:
            return pressed_color_;
        case State::Disabled:
            return disabled_;
        case State::Normal:
            break;
    }
    return normal_;
}

void Button::SetTarget(Widget* target) {
    target_.Set(object(), target);
    UpdateState();
}

Widget* Button::Target() const {
    if (target_.IsSet()) return target_.Get(object());
    return GetComponent<Widget>();
}

void Button::OnCreate() {
    // Must read the target's colour before UpdateState can paint over it; a colour set earlier is
    // kept.
    if (!normal_set_) {
        if (Widget* w = Target()) normal_ = w->GetColor();
        normal_set_ = true;
    }
    UpdateState();
}

// Disabled beats pressed, and pressed beats hover.
void Button::UpdateState() {
    if (!IsEnabled())
        state_ = State::Disabled;
    else if (pressed_)
        state_ = State::Pressed;
    else if (hovered_)
        state_ = State::Hover;
    else
        state_ = State::Normal;
    if (!normal_set_) return;  // before OnCreate the target's own colour is still the normal one
    if (Widget* w = Target()) w->SetColor(StateColor(state_));
}

}  // namespace engine::ui
