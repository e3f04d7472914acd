#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ui/local_ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
}

namespace quor {

// One statistic line of the item detail, enhancement and result popups: a title with one value
// (kOptionNormalLabel, the value in its first child label) or a title with a list of values
// (kOptionListLabel, one value per child label). Copied with its list rows.
class UIItemOptionLabel : public engine::Cloneable<UIItemOptionLabel> {
public:
    engine::ui::LocalRef<engine::ui::Label> kOptionNormalLabel;
    engine::ui::LocalRef<engine::ui::Label> kOptionListLabel;

    // One-value line: the value text is valueFormat formatted with value.
    void UpdateSlot(int index, const std::string& title, const std::string& valueFormat, int value);
    // List line.
    void UpdateSlot(int index, const std::string& title, const std::vector<std::string>& values);
    // The first child of obj that carries a label shows the text.
    static void pushValueChildLabel(engine::Object& obj, const std::string& value);
    // Each child of obj that carries a label shows the value of its position, or is hidden past
    // the values (children without a label still count as positions).
    static void pushValueChildLabel(engine::Object& obj, const std::vector<std::string>& values);
    void OnClickOption() {}
};

}  // namespace quor
