#pragma once

// "CharPopup": the lobby's item preview. A tab picks an item type; the popup collects every item
// of that type the current character's class may use; two test buttons step a test enhance level
// (UIParameter Force) between 0 and 15.

#include <vector>

#include "core/ui/f_component.h"
#include "core/ui/select_event.h"
#include "data/item_support.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

class FList;
class FTab;

class UICharPopup : public FComponent {
public:
    static constexpr int kMaxTestLevel = 15;

    UICharPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Label> kTestLabel;
    engine::Ref<FTab> kItemTestTab;
    engine::Ref<FTab> kItemHand;
    engine::Ref<FList> _listInstance;
    std::vector<ItemData> ItemList;
    int _itemtype = 0;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;

    int _GetElementCount() const { return static_cast<int>(ItemList.size()); }
    bool OnCallbackTabSelectTest(int nSelect, SelectEvent type);
    // A non-zero index steps the level up, 0 steps it down.
    void OnClickTest(int index);
};

}  // namespace quor
