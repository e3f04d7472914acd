#pragma once

#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"
#include "lobby/ui_key_slot.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
}

namespace quor {

class FList;

// The key information popup "KeyInfoPopup": one row per key of the current character, with the
// time it was obtained and its state or time left, and the paid and free key counts.
class UIKeyInfoPopup : public FComponent {
public:
    UIKeyInfoPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<FList> _listInstance;
    std::vector<KeyInfo> keyList_;
    engine::Ref<engine::ui::Label> kPayNumLabel;
    engine::Ref<engine::ui::Label> kFreeNumLabel;

    void OnCreate() override;
    void OnActivated() override;

    void _UpdateListSlot(int index, engine::Object& row);
    int _GetElementCount() const { return static_cast<int>(keyList_.size()); }
};

}  // namespace quor
