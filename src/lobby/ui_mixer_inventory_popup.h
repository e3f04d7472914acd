#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/ui/f_component.h"
#include "data/game_table.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class FList;
class MobileItemData;

// The mix material picker ("MixerInventoryPopup" of the effect layer): the candidates of one
// slot of the mix popup (books, targets of the book, materials of the target) as item cells; a
// tap hands the record to the mix popup and closes the picker, which releases the mix popup.
class UIMixerInventoryPopup : public FComponent {
public:
    enum class Inventory : int { Book = 0, Equip = 1, Mtrl = 2 };
    using ItemPtr = std::shared_ptr<MobileItemData>;
    using MixRows = std::vector<const GameTable::MobileMix::Param*>;

    UIMixerInventoryPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<FList> _listInstance;

    void OnCreate() override;
    void OnActivated() override { FComponent::OnActivated(); }
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnClickClose() override;

    void OnClickMixerIcon(Inventory type, const ItemPtr& bookItem, const ItemPtr& equipItem);
    void OnClickMixerItem(const ItemPtr& clickItem);
    static void FindAndAddSortList(std::vector<ItemPtr>* mlist, int type, int index, int level);
    void UpdateList();
    void RefreshInventory();
    void ClearList() { sortInvenList_.clear(); }
    void OnClickItem() {}
    void SortInventory(Inventory) {}

    void _UpdateListSlot(int index, engine::Object& row);
    int _GetElementCount() const;

    const std::vector<ItemPtr>& SortInvenList() const { return sortInvenList_; }

private:
    void Rebuild();

    std::optional<MixRows> mixItemList_;
    std::vector<ItemPtr> sortInvenList_;
};

}  // namespace quor
