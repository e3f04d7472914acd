#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

// A scrolling list of text paragraphs shown in one label. The Text style reads from the top
// (scrolled to the start), the Chat style from the bottom (scrolled to the end).
class UITextList : public engine::Component {
public:
    enum class Style { Text, Chat };

    Style style = Style::Text;
    engine::Ref<engine::ui::Label> textLabel;

    // Fills the list with the localised text of the id as its one paragraph.
    void LOCAL_KEY(int32_t id);
    int32_t LocalKey() const { return localKey_; }

    void Clear();
    // Adds a paragraph; updateVisible shows the list's text at once.
    void Add(const std::string& text, bool updateVisible);
    const std::vector<std::string>& Paragraphs() const { return paragraphs_; }
    // 0 = the start, 1 = the end.
    float ScrollValue() const { return scroll_; }
    void SetScrollValue(float value);

private:
    void UpdateVisibleText();

    std::vector<std::string> paragraphs_;
    int32_t localKey_ = 0;
    float scroll_ = 0.0f;
};

}  // namespace quor
