/*
 * Writes one title with its value or values into a list row. Both UpdateSlot overloads pick a
 * title label, switch the other one off and pass the value text to pushValueChildLabel, which
 * looks for labels among the title's children. Labels are resolved against the row's own object,
 * so a copied row writes to its own widgets.
 */
#include "lobby/ui_item_option_label.h"

#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"

namespace quor {

void UIItemOptionLabel::UpdateSlot(int, const std::string& title, const std::string& valueFormat, int value) {
    engine::ui::Label* normal = kOptionNormalLabel.Get(object());
    if (!normal) return;
    normal->object().SetActive(true);
    if (engine::ui::Label* list = kOptionListLabel.Get(object())) list->object().SetActive(false);
    normal->SetText(title);
    pushValueChildLabel(normal->object(), engine::Format(valueFormat, value));
}

void UIItemOptionLabel::UpdateSlot(int, const std::string& title, const std::vector<std::string>& values) {
    engine::ui::Label* label = kOptionListLabel.Get(object());
    if (label) {
        if (engine::ui::Label* normal = kOptionNormalLabel.Get(object())) normal->object().SetActive(false);
    } else {
        // A row built without a list label falls back to the normal label, whose children then
        // take the values by position.
        label = kOptionNormalLabel.Get(object());
    }
    if (!label) return;
    label->object().SetActive(true);
    label->SetText(title);
    pushValueChildLabel(label->object(), values);
}

void UIItemOptionLabel::pushValueChildLabel(engine::Object& obj, const std::string& value) {
    for (engine::Object* child : obj.Children())
        if (auto* l = child->GetComponent<engine::ui::Label>()) {
            l->SetText(value);
            return;
        }
}

void UIItemOptionLabel::pushValueChildLabel(engine::Object& obj, const std::vector<std::string>& values) {
    // With children label, sprite, label and one value, the first label shows it; the last label
    // is at position 2, past the values, and is hidden.
    std::size_t position = 0;
    for (engine::Object* child : obj.Children()) {
        if (auto* l = child->GetComponent<engine::ui::Label>()) {
            if (position < values.size()) {
                child->SetActive(true);
                l->SetText(values[position]);
            } else {
                child->SetActive(false);
            }
        }
        ++position;
    }
}

}  // namespace quor
