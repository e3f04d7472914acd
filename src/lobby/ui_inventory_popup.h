#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/ui/f_component.h"
#include "data/game_table.h"
#include "engine/ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class Label;
class PopupList;
class Widget;
}  // namespace engine::ui

namespace quor {

class FList;
class MobileItemData;
enum class eCLASS_TYPE : int;
enum class QUOR_ITEM_TYPE : int;

// The inventory screen ("InventoryPopup" of the inventory scene): the current character's
// records as item cells in a recycled list, with filters and sorts, the item details on a tap,
// the mix-candidate narrowing of a tapped mix book, the delete mode and the enhance-all request.
// Equip changes reach the character record and the lobby model through OnEquipment.
class UIInventoryPopup : public FComponent {
public:
    enum class Inventory : int { Default = 0, EquipmentWear = 1, Equipment = 2, Consume = 3, Refresh = 4 };
    using ItemPtr = std::shared_ptr<MobileItemData>;
    using ItemList = std::vector<ItemPtr>;
    using EquipRows = std::vector<const GameTable::MobileEquipmentInfo::Param*>;
    using MixRows = std::vector<const GameTable::MobileMix::Param*>;

    UIInventoryPopup() : FComponent(TYPE::Popup) {}

    // Filter -> text id of the drop-down, in the drop-down's order.
    static const std::vector<std::pair<Inventory, int>>& FilterToLocalStrIndex();

    Inventory _currentInventoryType = Inventory::Default;
    engine::Ref<engine::ui::Label> kDeleteLabel;
    engine::Ref<engine::ui::Button> kDeleteButton;
    engine::Ref<engine::ui::Label> kItemCount;
    engine::Ref<engine::ui::Button> kEnchantButton;
    engine::Ref<engine::ui::Widget> kRecommendItemEnchantGo;
    engine::Ref<FList> _listInstance;
    engine::Ref<engine::ui::PopupList> popupList_;

    // --- virtual operations ---
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnClickClose() override;

    // --- operations ---
    void SortInventory(Inventory filter, bool refreshList);
    void OnEquipment(const ItemPtr& record);
    void RefreshInventory();
    // Redraws the rows without moving the list.
    void UpdateList();
    void OnClickDetails();
    void EnchantItemAll();

    // --- control handlers ---
    void Filter();
    void OnClickFilter();
    void PopupList__OnShow(engine::Object& list);
    void OnClickDelete();
    void OnClickDeleteConfirmPopup();
    void OnClickDeleteSelect();
    void OnClickAllStr();

    // --- list callbacks ---
    void _UpdateListSlot(int index, engine::Object& row);
    int _GetElementCount() const;

    // --- state (read by the other item screens and the tests) ---
    Inventory FilterMode() const { return fileterMode_; }
    const ItemList& SortInvenList() const { return sortInvenList_; }
    ItemList& SortInvenList() { return sortInvenList_; }
    const std::optional<MixRows>& MixItemList() const { return mixItemList_; }
    bool CloseGuard() const { return isButton_; }

    // --- rules shared by the item screens ---
    static int CompareEquipment(const MobileItemData& a, const MobileItemData& b);
    static int CompareConsume(const MobileItemData& a, const MobileItemData& b);
    static void FindAndAddSortList(ItemList* list, int type, int index, int level);
    static void SetClassGameTableEquipmentInfo(EquipRows* rows, eCLASS_TYPE cls);
    static void SetClassGameTableMix(MixRows* rows, eCLASS_TYPE cls);
    static bool IsWeaponType(int type) { return type >= 0 && type <= 6; }
    static bool IsMixBook(const MobileItemData& d);
    static bool IsDefenseScroll(const MobileItemData& d);
    static bool IsPowerScroll(const MobileItemData& d);
    static bool IsManaPotion(const MobileItemData& d);
    static bool IsLifePotion(const MobileItemData& d);
    static QUOR_ITEM_TYPE getQuorItemType(const MobileItemData& d);

private:
    void Rebuild();
    void NarrowToBook(int bookType, int bookIndex);
    void AddCandidates(const MixRows& rows, bool targets, bool recipes);
    bool EffectLayerBusy() const;

    bool isButton_ = false;
    std::optional<MixRows> mixItemList_;
    Inventory fileterMode_ = Inventory::Default;
    ItemList sortInvenList_;
    int showHandler_ = 0;
};

}  // namespace quor
