#pragma once

#include <optional>

#include "data/mobile_item_data.h"
#include "engine/component.h"
#include "engine/ui/local_ref.h"

namespace engine::ui {
class Label;
class Texture;
class Widget;
}  // namespace engine::ui

namespace quor {

// One reward cell of a stage row: the item's icon, its grade marks, a name and a count.
class UIStageLevelRewardSlot : public engine::Cloneable<UIStageLevelRewardSlot> {
public:
    // The grade marks: children named by grade number ("1", "2", ...).
    engine::ui::LocalRef<engine::ui::Widget> GradeObject;
    engine::ui::LocalRef<engine::ui::Texture> kIcon;
    int _index = -1;
    std::optional<MobileItemData> _mobileitemdata;
    engine::ui::LocalRef<engine::ui::Label> kItemNameLabel;
    engine::ui::LocalRef<engine::ui::Label> kItemNumLabel;

    // Shows the cell with the item (an empty cell without data).
    void UpdateSlot(int index, const std::optional<MobileItemData>& data);
    // Icon removed, no data, cell hidden.
    void Clear();
    const std::optional<MobileItemData>& MOBILE_ITEM_DATA() const { return _mobileitemdata; }
    // True without data or for a mobile item (type 17).
    bool IsNotEquipmentItem() const;

    // The icon path of an item's model file ("UI/Icon/Item/<model>.png"); item type 14 index 13
    // carries its count in two digits.
    static std::string IconPath(const std::string& modelFile, int type, int index, int count);
};

}  // namespace quor
