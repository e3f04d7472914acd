#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/ui/f_component.h"
#include "data/game_table.h"
#include "engine/ref.h"
#include "lobby/ui_item_cell.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace quor {

class MobileItemData;

// The mix popup ("MixerPopup" of the effect layer): a mix book, a target and a material in three
// slots; the recipe joining book and target with its counts, success rate and explanation; the
// mix button sends the mix request, or mixes locally offline.
class UIMixerPopup : public FComponent {
public:
    using ItemPtr = std::shared_ptr<MobileItemData>;
    using MixRow = GameTable::MobileMix::Param;
    using MixRows = std::vector<const MixRow*>;

    UIMixerPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Label> kMixerTitle_;
    engine::Ref<engine::ui::Label> kMixerExplain_;
    engine::Ref<engine::ui::Label> kMixerRate_;
    engine::Ref<engine::ui::Label> kMixerItemNum_;
    engine::Ref<engine::ui::Label> kRecipeItemNum_;
    engine::Ref<engine::ui::Label> kMtrlItemNum_;
    engine::Ref<UIItemCell> kItemPaperCell_;
    engine::Ref<UIItemCell> kItem1Cell_;
    engine::Ref<UIItemCell> kItem2Cell_;
    engine::Ref<engine::ui::Button> kCloseButton;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnClickClose() override;

    int GET_MIX_BOOK_TYPE() const { return mixBookType_; }
    int GET_MIX_BOOK_INDEX() const { return mixBookIndex_; }

    void SetMixBook(const ItemPtr& d, int type, int index, int targetItemType, int targetItemIndex);
    void PushRecipeItem(int type, int index);
    void PushRecipeItem(const ItemPtr& record);
    void PushMaterialItem(int type, int index);
    void ClearRecipeItem();
    void ClearMatrialitem();
    ItemPtr GetReciepeItemData() const { return recipeItemList_.empty() ? nullptr : recipeItemList_.front(); }
    void OnClickMixerIcon(UIItemCell::eItemSlotType slotType, const ItemPtr& data);
    void OnClickMixer();
    void ShowMixSuccessResultPopup(float waittime);
    void OnCloseButtonEnable(bool enable);
    bool CanIClick() const;
    void UpdateItemCell();
    void InvokeHide();
    void OnClickRecipeItem() {}
    void OnClickMtrlItem() {}

    // --- state (read by the other item screens and the tests) ---
    int MixGrade() const { return mixGrade_; }
    const MixRow* MixTable() const { return mixTable_; }
    const ItemPtr& BookItem() const { return bookItemData_; }
    const std::vector<ItemPtr>& MtrlList() const { return mtrlList_; }
    bool IsClicked() const { return isClicked_; }

    // The rows of the book filtered by the character's class.
    MixRows BookRows() const;

private:
    void ChooseRecipe(int type, int index);
    // Drops the material records the inventory no longer holds; false when the book is gone.
    bool HoldsMixState();
    void LocalMix(const MixRow& r);

    int mixBookType_ = -1, mixBookIndex_ = -1;
    int mixGrade_ = 0;
    ItemPtr bookItemData_;
    std::vector<ItemPtr> mtrlList_;
    std::vector<ItemPtr> recipeItemList_;
    std::vector<ItemPtr> testList_;
    int mixTableId_ = -1;
    const MixRow* mixTable_ = nullptr;
    std::optional<MixRows> mixTableList_;
    bool isClicked_ = false;
};

}  // namespace quor
