/*
 * Joins paragraphs into one label and keeps a scroll value from 0 to 1. LOCAL_KEY replaces the
 * content with a single localized text and sets the pivot and scroll value to suit the style.
 */
#include "title/accounts/ui_text_list.h"

#include "core/ui/ui_text.h"
#include "engine/ui/label.h"
#include "engine/ui/rect.h"
#include "engine/ui/widget.h"

namespace quor {

void UITextList::Clear() {
    paragraphs_.clear();
    UpdateVisibleText();
}

void UITextList::Add(const std::string& text, bool updateVisible) {
    paragraphs_.push_back(text);
    if (updateVisible) UpdateVisibleText();
}

void UITextList::UpdateVisibleText() {
    auto* label = textLabel.Get();
    if (!label) return;
    std::string all;
    // The line break goes between paragraphs only: "a" and "b" give two lines with no empty line
    // before them.
    for (const auto& p : paragraphs_) all += (all.empty() ? "" : "\n") + p;
    label->SetText(all);
}

void UITextList::SetScrollValue(float value) {
    // Values outside the range are clamped: 1.4 becomes 1 and -0.2 becomes 0.
    scroll_ = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

void UITextList::LOCAL_KEY(int32_t id) {
    Clear();
    localKey_ = id;
    // Not drawn yet; the label is updated once below, after the null check.
    Add(UIText::GetOrEmpty(id), false);
    auto* label = textLabel.Get();
    if (!label) return;
    UpdateVisibleText();
    label->SetOverflow(engine::ui::Label::Overflow::ClampContent);
    // Chat hangs from the bottom with scroll value 1, other styles from the top with 0.
    const bool chat = style == Style::Chat;
    label->SetPivot(chat ? engine::ui::Pivot::BottomLeft : engine::ui::Pivot::TopLeft);
    // The opposite value first, so that the new one always takes effect.
    const float target = chat ? 1.0f : 0.0f;
    scroll_ = 1.0f - target;
    SetScrollValue(target);
}

}  // namespace quor
