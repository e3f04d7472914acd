#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui/local_ref.h"

namespace engine::ui {
class Label;
class Sprite;
class Texture;
class Widget;
}  // namespace engine::ui

namespace quor {

class MobileItemData;

// The item slot of every item screen: icon, stack count, enhance level mark (with a sparkle after
// an enhance-all answer), grade frame, worn mark, the planner's recommended marks and the delete
// marks. What a click does ("OnClickItem", sent by the cell's click target) follows the slot
// type. Cells are copied with their list rows, so every widget is kept as a reference relative
// to the cell's object.
class UIItemCell : public engine::Cloneable<UIItemCell> {
public:
    enum class eItemSlotType : int {
        List = 0,
        MList = 1,
        Equip = 2,
        DeleteList = 3,
        MixerList = 4,
        MixerBook = 5,
        MixerEquip = 6,
        MixerMtrl = 7,
        Default = 8,
    };
    using ItemPtr = std::shared_ptr<MobileItemData>;
    // Whether a texture asset exists in a bundle (bundle name, asset path).
    using TextureProbe = std::function<bool(const std::string& bundle, const std::string& path)>;

    UIItemCell();
    UIItemCell(const UIItemCell& other);

    // The inventory's records as they were when the last enhance-all request was sent (the same
    // record objects); shared by every cell for the whole run.
    static std::vector<ItemPtr>& InvenEnchantBackup();
    // Where icons are looked up; the default asks the resource manager for bundle "ui".
    static void SetTextureProbe(TextureProbe probe);
    // "UI/Icon/Item/iven_slot_mark07.png" for level 7.
    static std::string LevelMarkPath(int level);
    // "UI/Icon/Item/" + the model file without extension + ".png".
    static std::string IconPath(const std::string& modelFile);

    eItemSlotType kType = eItemSlotType::Default;
    engine::ui::LocalRef<engine::ui::Sprite> kSel;
    engine::ui::LocalRef<engine::ui::Sprite> kTouchMe;
    engine::ui::LocalRef<engine::ui::Texture> kIcon;
    engine::ui::LocalRef<engine::ui::Label> kName;
    engine::ui::LocalRef<engine::ui::Label> kFile;
    engine::ui::LocalRef<engine::ui::Label> kItemOverLab;
    engine::ui::LocalRef<engine::ui::Sprite> kEquip;
    engine::ui::LocalRef<engine::ui::Sprite> kDelSel;
    engine::ui::LocalRef<engine::ui::Sprite> kCancel;
    engine::ui::LocalRef<engine::ui::Texture> kStr;
    // Scene objects, each reached through a widget on it.
    engine::ui::LocalRef<engine::ui::Widget> GradeObject;
    engine::ui::LocalRef<engine::ui::Widget> kRecommendedEnchant;
    engine::ui::LocalRef<engine::ui::Widget> kRecommendedMix;
    engine::ui::LocalRef<engine::ui::Widget> kDisableObject;
    engine::ui::LocalRef<engine::ui::Widget> enchantEffectObject;

    // Shows the record (none: an empty cell).
    void UpdateSlot(int index, const ItemPtr& record);
    const ItemPtr& MOBILE_ITEM_DATA() const { return _mobileitemdata; }
    int Index() const { return _index; }
    void InitSlot();
    bool IsNotEquipmentItem() const;
    bool IsNotSelectPopup() const;
    engine::Routine StartEnchantEffect();
    void OnClickItem();

private:
    void SetLevelTexture(int level);

    int _index = -1;
    ItemPtr _mobileitemdata;
    engine::RoutineId sparkle_ = 0;
};

}  // namespace quor
