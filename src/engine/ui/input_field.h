#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/local_ref.h"
#include "engine/ui/pointer_target.h"

namespace engine::ui {

class Label;

// A text entry box. The value is limited to char_limit code points (0: no limit); change
// handlers run whenever the value changes, submit handlers on Submit(). The label (the first
// label on the object or below it unless another is set) shows the value, as '*' per code point
// for a password field, or the default text while the value is empty.
class InputField : public Cloneable<InputField, PointerTarget> {
public:
    using Handler = std::function<void(const std::string& value)>;

    const std::string& Value() const { return value_; }
    // Cuts the text to the limit. Returns whether the value changed.
    bool SetValue(std::string_view text);
    // Typed text appended at the end, within the limit (ignored when not enabled).
    bool Insert(std::string_view text);
    // Removes the last code point (ignored when not enabled).
    bool Backspace();
    // Runs the submit handlers with the value (ignored when not enabled).
    bool Submit();

    int CharLimit() const { return char_limit_; }
    void SetCharLimit(int limit);
    bool IsPassword() const { return password_; }
    void SetPassword(bool on);
    const std::string& DefaultText() const { return default_text_; }
    void SetDefaultText(std::string text);
    void SetLabel(Label* label);

    bool IsSelected() const { return selected_; }
    void SetSelected(bool on) { selected_ = on; }

    void AddChangeHandler(Handler h) { on_change_.push_back(std::move(h)); }
    void AddSubmitHandler(Handler h) { on_submit_.push_back(std::move(h)); }

    void OnCreate() override { Show(); }
    void OnPointerClick() override {
        if (IsEnabled()) selected_ = true;
    }

private:
    void Show();
    Label* TargetLabel() const;

    std::string value_;
    int char_limit_ = 0;
    bool password_ = false;
    bool selected_ = false;
    std::string default_text_;
    LocalRef<Label> label_;
    std::vector<Handler> on_change_;
    std::vector<Handler> on_submit_;
};

}  // namespace engine::ui
