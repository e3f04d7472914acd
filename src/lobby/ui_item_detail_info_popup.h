#pragma once

#include <memory>
#include <vector>

#include "core/ui/f_component.h"
#include "data/game_table.h"
#include "engine/ref.h"
#include "lobby/item_screen_support.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class Label;
class Widget;
}  // namespace engine::ui

namespace quor {

class FList;
class MobileItemData;
class PartData;
class UIItemCell;

// The item detail popup ("ItemDetailInfoPopup" of the inventory scene): the name with the enhance
// level, the item cell, the statistics at the item's grade and level (or the tooltip's
// description), and the wear, enhance and mix buttons. Callers set MOBILE_ITEM_DATA, then
// ShowPopup().
class UIItemDetailInfoPopup : public FComponent {
public:
    using ItemPtr = std::shared_ptr<MobileItemData>;
    using INFO_OPTION = itemscreens::INFO_OPTION;

    UIItemDetailInfoPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<UIItemCell> kItemCell;
    engine::Ref<engine::ui::Label> kEquipLabel;
    engine::Ref<engine::ui::Label> kItemNameLabel;
    engine::Ref<engine::ui::Label> kDescLabel;
    engine::Ref<engine::ui::Label> kOptionDescLabel;
    engine::Ref<engine::ui::Button> kEquipButton;
    engine::Ref<engine::ui::Button> kStrButton;
    engine::Ref<engine::ui::Button> kMixButton;
    engine::Ref<engine::ui::Widget> kRecommendedEnchant;
    engine::Ref<engine::ui::Widget> kRecommendedMix;
    engine::Ref<FList> _listInstance;

    void OnCreate() override;
    void OnActivated() override { FComponent::OnActivated(); }
    void Renewal(bool bChildren) override;
    void OnClickClose() override { FComponent::OnClickClose(); }

    const ItemPtr& MOBILE_ITEM_DATA() const { return _mobileItemdata; }
    void MOBILE_ITEM_DATA(const ItemPtr& record);
    void PushItem(const ItemPtr& record);
    void ShowPopup();
    const PartData* GetPartDataEquipmented() const;
    int GetMaterialItemInvenCount(int type, int index) const;
    void OnClickEqui();
    void OnClickStr();
    void OnClickMix();
    void ResetWeaponParts();

    void _UpdateListSlot(int index, engine::Object& row);
    int _GetElementCount() const;

    const std::vector<INFO_OPTION>& Options() const { return options_; }

private:
    // A display-only record (slot -1) replaced by the inventory's record of the same item and
    // level; the record itself otherwise; none when no such record exists.
    ItemPtr InventoryRecord() const;

    ItemPtr _mobileItemdata;
    std::vector<INFO_OPTION> options_;
    std::vector<const GameTable::MobileEquipmentInfo::Param*> orgStrEquipmentStrList_;
};

}  // namespace quor
