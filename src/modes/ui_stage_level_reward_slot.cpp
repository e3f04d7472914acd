/*
 * Shows one item in a reward cell: icon, count and grade mark. UpdateSlot keeps a copy of the item
 * and looks its table row up by type and index to find the icon; Clear drops that copy and hides
 * the cell. The stored item also answers later questions, such as whether the cell is taken.
 */
#include "modes/ui_stage_level_reward_slot.h"

#include <fmt/format.h>

#include "core/helper.h"
#include "core/qlog.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "lobby/lobby_screen_support.h"

namespace quor {

namespace {

// Does nothing when the reference does not resolve below the owner, so a cell may lack some of its
// parts.
template <class T>
void Show(const engine::ui::LocalRef<T>& r, const engine::Object& owner, bool on) {
    if (T* t = r.Get(owner)) t->object().SetActive(on);
}

}  // namespace

std::string UIStageLevelRewardSlot::IconPath(const std::string& modelFile, int type, int index, int count) {
    std::string name = Helper::DeleteExt(modelFile);
    // The count is padded to two digits: base name "box" with count 5 gives
    // "UI/Icon/Item/box_05.png", and 120 gives "box_120.png".
    if (type == 14 && index == 13) name += fmt::format("_{:02d}", count);
    return "UI/Icon/Item/" + name + ".png";
}

void UIStageLevelRewardSlot::UpdateSlot(int index, const std::optional<MobileItemData>& data) {
    const engine::Object& me = object();
    object().SetActive(true);
    _index = index;
    _mobileitemdata = data;
    if (!data) {
        Show(kIcon, me, false);
        Show(GradeObject, me, false);
        return;
    }
    Show(kIcon, me, true);
    const GameInfo* info = GameInfo::InstanceIfExists();
    const ZyrOnlineDataTable* items = info ? info->ZyrOnlineData() : nullptr;
    // Without a table row the icon keeps its texture, while the count and grade marks below are
    // still set from the item.
    const auto* row = items ? items->FindItem(data->ItemType(), data->ItemIndex()) : nullptr;
    if (engine::ui::Texture* icon = kIcon.Get(me); icon && row) {
        const std::string path =
            IconPath(row->ModelFile, data->ItemType(), data->ItemIndex(), data->ItemCount);
        if (lobbyscreens::TextureExists("ui", path)) {
            icon->SetTextureName(path);
        } else {
            icon->SetTextureName({});
            QLOG(Level2, "equipment icon image not found");
        }
    }
    if (row) Show(kItemNameLabel, me, true);
    if (engine::ui::Label* num = kItemNumLabel.Get(me)) {
        num->object().SetActive(true);
        num->SetText(fmt::format("x{}", data->ItemCount));
    }
    if (engine::ui::Widget* grades = GradeObject.Get(me)) {
        grades->object().SetActive(true);
        const std::string grade = std::to_string(data->Grade);
        // Grade 3 turns on just the child named "3". A grade of 0 or less turns off every mark.
        for (engine::Object* child : grades->object().Children())
            child->SetActive(data->Grade > 0 && child->name() == grade);
    }
}

void UIStageLevelRewardSlot::Clear() {
    if (engine::ui::Texture* icon = kIcon.Get(object())) icon->SetTextureName({});
    _index = -1;
    _mobileitemdata.reset();
    // The whole cell goes inactive here; UpdateSlot switches it on again.
    object().SetActive(false);
}

bool UIStageLevelRewardSlot::IsNotEquipmentItem() const {
    // The empty case is tested first because reading the item would not be valid without one. A
    // true result therefore does not prove that the cell holds an item.
    return !_mobileitemdata || _mobileitemdata->ItemType() == static_cast<int>(ITEM_TYPE::QUOR);
}

}  // namespace quor
