#pragma once

#include <memory>
#include <string>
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
}  // namespace engine::ui

namespace quor {

class FList;
class MobileItemData;
class UIItemCell;

// The enhancement popup ("StrPopup" of the inventory scene's effect layer): one item and its
// first material in two cells, the counters owned/needed, one line per non-zero statistic, and
// the enhance button (one request, or a local result of one or two levels offline). After a
// success the same popup shows each statistic's old value and its increase; confirm prepares the
// next enhancement of the item or, at the maximum level, closes the popup.
class UIStrPopup : public FComponent {
public:
    enum class eStrPopupState : int { Str = 0, Result = 1 };
    enum class ReceipeResult : int { Fail = 0, Success = 1, NotEnoughRecipe = 2, AlreadyMaxStr = 3 };
    using ItemPtr = std::shared_ptr<MobileItemData>;
    using INFO_OPTION = itemscreens::INFO_OPTION;
    using EquipRows = std::vector<const GameTable::MobileEquipmentInfo::Param*>;

    UIStrPopup() : FComponent(TYPE::Popup) {
        OnMessage<UIStrPopup>("StrSuccessResult", &UIStrPopup::StrSuccessResult);
    }

    engine::Ref<engine::ui::Button> kStrButton;
    engine::Ref<engine::ui::Button> kConfirmButton;
    engine::Ref<FList> _listInstance;
    engine::Ref<engine::ui::Label> kRecipeItemNum_;
    engine::Ref<engine::ui::Label> kMtrlItemNum_;
    engine::Ref<UIItemCell> kItem1Cell_;
    engine::Ref<UIItemCell> kItem2Cell_;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnClickClose() override;

    eStrPopupState STATE() const { return state_; }
    void STATE(eStrPopupState s);
    int ITEM_LEVEL() const { return itemLevel_; }
    void ITEM_LEVEL(int level) { itemLevel_ = level; }

    void PushRecipeItem(int type, int index, const ItemPtr& mobiledata);
    void ClearMatrialitem();
    static ReceipeResult CanStr();
    static ReceipeResult CanStr(int type, int index, const MobileItemData& mobiledata);
    // Units needed of the row's material for an item at that level (the tower adds a quarter of
    // the level, rounded half away from zero).
    static int RequiredCount(const GameTable::MobileItemEnchant::Param& row, int itemLevel);
    // Units a list of material records counts: each its count when above 1, else 1.
    static int MaterialSum(const std::vector<ItemPtr>& records);
    void StrSuccessResult();
    void ShowUIStrSuccessResultPopup(float waittime);
    ItemPtr GetReciepeItemData() const { return recipeItemList_.empty() ? nullptr : recipeItemList_.front(); }
    void SetItemAndRemoveMtrl(int itemLevel);
    void PushStrItem(const GameTable::MobileItemEnchant::Param* p, int grade, int level);

    void OnClickStr();
    void OnClickConfirm();
    void OnClickRecipeItem() {}
    void OnClickMtrlItem() {}
    bool CanIClick() const;

    int _GetElementCount() const;
    void _UpdateListSlotBefore(int index, engine::Object& row);
    void _UpdateListSlotAfter(int index, engine::Object& row);

    // Opens "StrFailedResultPopup" on the effect layer with its title (0: not written) and
    // description texts.
    static void ShowFailed(int titleText, int descText);
    // The change between two formatted values: "" for none, "+n" or "-n".
    static std::string ChangeText(const std::string& before, const std::string& after);

    const std::vector<INFO_OPTION>& Options() const { return options_; }
    const std::vector<ItemPtr>& MtrlList() const { return mtrlList_; }
    const GameTable::MobileItemEnchant::Param* EnchantTable() const { return enchantTable_; }
    bool IsClicked() const { return isClicked_; }

private:
    void RefreshAround();
    static void RefreshLobbyAndScreens();

    eStrPopupState state_ = eStrPopupState::Str;
    int grade_ = 0;
    int itemLevel_ = 0;
    int itemType_ = 0, itemIndex_ = 0;
    ItemPtr mobileItemdata_;
    const GameTable::MobileItemEnchant::Param* enchantTable_ = nullptr;
    std::vector<ItemPtr> mtrlList_;
    std::vector<ItemPtr> recipeItemList_;
    bool isClicked_ = false;
    std::vector<INFO_OPTION> options_;
    EquipRows orgStrEquipmentStrList_;
    EquipRows dstStrEquipmentStrList_;
    const GameTable::MobileEquipmentInfo::Param* iteminfoParam_ = nullptr;
};

}  // namespace quor
