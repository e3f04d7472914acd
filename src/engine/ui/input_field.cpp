/*
 * Keeps the text of an entry box and mirrors it into a label. Typing, deleting and changing the
 * limit all go through SetValue(), which cuts the text, updates the label and then tells the
 * change handlers. Changes that affect only the display refresh the label without running
 * handlers.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/text_metrics.h"

namespace engine::ui {

bool InputField::SetValue(std::string_view text) {
    auto cps = TextMetrics::Decode(text);
    // Counted in code points, so the cut can't split a multi-byte character.
    if (char_limit_ > 0 && cps.size() > static_cast<std::size_t>(char_limit_)) {
        cps.resize(static_cast<std::size_t>(char_limit_));
    }
    std::string next = TextMetrics::Encode(cps);
    // Compared after the cut: with limit 3, adding "d" to "abc" gives "abc" again, so no handler
    // runs and the result is false.
    if (next == value_) return false;
    value_ = std::move(next);
    Show();
    // Iterates over a copy, so a handler may add another without invalidating the loop; the new
    // one first runs at the next change.
    const std::vector<Handler> handlers = on_change_;
    for (const auto& h : handlers)
        if (h) h(value_);
    return true;
}

bool InputField::Insert(std::string_view text) {
    if (!IsEnabled()) return false;
    return SetValue(value_ + std::string(text));
}

bool InputField::Backspace() {
    if (!IsEnabled() || value_.empty()) return false;
    auto cps = TextMetrics::Decode(value_);
    cps.pop_back();
    return SetValue(TextMetrics::Encode(cps));
}

bool InputField::Submit() {
    if (!IsEnabled()) return false;
    const std::vector<Handler> handlers = on_submit_;
    for (const auto& h : handlers)
        if (h) h(value_);
    return true;
}

void InputField::SetCharLimit(int limit) {
    char_limit_ = std::max(limit, 0);
    // Applies the new limit to the present value; change handlers run only if that shortens it.
    SetValue(value_);
}

void InputField::SetPassword(bool on) {
    password_ = on;
    Show();
}

void InputField::SetDefaultText(std::string text) {
    default_text_ = std::move(text);
    Show();
}

void InputField::SetLabel(Label* label) {
    label_.Set(object(), label);
    Show();
}

Label* InputField::TargetLabel() const {
    // A label set explicitly rules out the search below the object.
    if (label_.IsSet()) return label_.Get(object());
    return object().GetComponentInChildren<Label>(true);
}

void InputField::Show() {
    Label* label = TargetLabel();
    if (!label) return;
    // Typed text is shown as typed: brackets are not markup here.
    if (label->SupportsMarkup()) label->SetSupportsMarkup(false);
    // Tested before the password case, so the default text is shown unmasked.
    if (value_.empty()) {
        label->SetText(default_text_);
    } else if (password_) {
        label->SetText(std::string(TextMetrics::Decode(value_).size(), '*'));
    } else {
        label->SetText(value_);
    }
}

}  // namespace engine::ui
