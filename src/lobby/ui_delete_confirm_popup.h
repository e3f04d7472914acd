#pragma once

#include <memory>
#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class FList;
class MobileItemData;

// The inventory's delete mode ("DeleteConfirmPopup" of the inventory scene): the consumables and
// materials marked for deletion (at most 20, the slots of one delete request), listed as item
// cells. The confirmed list goes to the server in one request, or is removed locally offline.
class UIDeleteConfirmPopup : public FComponent {
public:
    using ItemPtr = std::shared_ptr<MobileItemData>;
    static constexpr std::size_t kMaxMarks = 20;

    UIDeleteConfirmPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<FList> _listInstance;

    void OnCreate() override;
    void OnActivated() override { FComponent::OnActivated(); }
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnClickClose() override;

    void AddDelList(const ItemPtr& record);
    void DeleteDelList(const ItemPtr& record);
    bool IsInList(const ItemPtr& record) const;
    void ClearDelList() { delItemList_.clear(); }
    const std::vector<ItemPtr>& DEL_ITEM_LIST() const { return delItemList_; }
    void UpdateList();
    void OnClickDetails();
    void OnClickDelete() {}
    // The offline delete: every marked record leaves the inventory and the list is emptied.
    void RemoveMarkedLocally();

    void _UpdateListSlot(int index, engine::Object& row);
    int _GetElementCount() const { return static_cast<int>(delItemList_.size()); }

private:
    std::vector<ItemPtr> delItemList_;
};

}  // namespace quor
