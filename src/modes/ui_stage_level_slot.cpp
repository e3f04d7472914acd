/*
 * Draws one row of the stage list and handles its clicks. UpdateSlot resets the row, then sorts
 * the stage's preview rewards into an equipment cell, two coin cells and an inner list that reads
 * jewerlyRewards_ through callbacks. A click does not mark the row itself: it writes the row index
 * to Select_StageLevel and asks the popup to renew, and UpdateSlot then compares that value with
 * its own index. Since a row can be filled again for another stage, state from the previous fill
 * has to be cleared or overwritten each time.
 */
#include "modes/ui_stage_level_slot.h"

#include <string>

#include "core/app_mgr.h"
#include "core/ui/f_list.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/item_analysis.h"
#include "data/mobile_item_data.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/ui_stage_level_reward_slot.h"

namespace quor {

namespace {

using P = UIParameter::EParamType;
using namespace lobbyscreens;

template <class T>
void Show(const engine::ui::LocalRef<T>& r, const engine::Object& owner, bool on) {
    if (T* t = r.Get(owner)) t->object().SetActive(on);
}

// False when no AppMgr exists; the query does not go through Instance().
bool FreeMode() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app && app->FreeMode;
}

// The stage number's colour (239, 181, 119).
constexpr engine::ui::Color kNumberColor{0.9372549f, 0.70980394f, 0.46666667f, 1.0f};

}  // namespace

// Binds the click handlers by message name, so these strings must match the messages sent to the
// row.
UIStageLevelSlot::UIStageLevelSlot() {
    OnMessage("OnClickSlot", &UIStageLevelSlot::OnClickSlot);
    OnMessage("OnClickSelect", &UIStageLevelSlot::OnClickSelect);
}

void UIStageLevelSlot::OnCreate() {
    FList* list = _listInstance.Get(object());
    if (!list) return;
    engine::Ref<UIStageLevelSlot> self(this);
    list->EventUpdate = [self](int index, engine::Object& cell) {
        if (UIStageLevelSlot* row = self.Get()) row->_UpdateListSlot(index, cell);
    };
    list->EventGetItemCount = [self] {
        const UIStageLevelSlot* row = self.Get();
        return row ? row->_GetElementCount() : 0;
    };
}

int UIStageLevelSlot::_GetElementCount() const {
    // Without the inner list the count is 0, even if rewards were collected.
    return _listInstance.Get(object()) ? static_cast<int>(jewerlyRewards_.size()) : 0;
}

UIStageLevelRewardSlot* UIStageLevelSlot::Cell(const engine::ui::LocalRef<UIStageLevelRewardSlot>& r) const {
    return r.Get(object());
}

// Builds an item for display only from a reward row: the type and index are combined into one item
// number, and the row's Number becomes the count.
MobileItemData UIStageLevelSlot::PreviewItem(const RewardRow& row) {
    const GameInfo* info = GameInfo::InstanceIfExists();
    return MobileItemData(0, GetItemNum(row.ItemType, row.ItemIndex), 0, row.Number, 0, 0,
                          info ? info->GameTable() : nullptr);
}

void UIStageLevelSlot::UpdateSlot(int index, eStageLevel entrance, int maxChallengeStage) {
    const engine::Object& me = object();
    const int level = index + 1;
    Show(kSelSpr, me, false);
    entrance_ = entrance;
    _index = index;
    // Chooses which set of preview rewards applies. With maxChallengeStage 5, levels 1 to 4 use
    // set 2, and level 5 and above use set 1. The value -1 gives set 1 for every row.
    const int clearInfo = level < maxChallengeStage ? 2 : 1;

    const GameTable* table = Table();
    if (engine::ui::Texture* bg = kBGTexture.Get(me)) {
        const auto* reward =
            table ? table->FindStageReward([level](const auto& r) { return r.StageLevel == level; })
                  : nullptr;
        // Without a reward row the background keeps its texture; a row whose image is absent
        // clears it.
        if (reward) {
            const std::string path = "UI/Icon/StageLevel/" + reward->TextureFileName + ".png";
            bg->SetTextureName(TextureExists("ui", path) ? path : std::string());
        }
        Show(kCloseBGSpr, me, entrance == eStageLevel::Lock);
    }
    if (engine::ui::Label* number = kStageIndexLabel.Get(me)) {
        number->object().SetActive(true);
        number->SetText(std::to_string(level));
    }

    bool recommended = false;
    if (const AppMgr* app = AppMgr::InstanceIfExists(); app && app->ItemAnalysis())
        for (const auto& need : app->ItemAnalysis()->GetRewardStagelist())
            recommended = recommended || need.m_iStage == level;
    // A stage on the recommended list shows the mark only while it can be entered.
    Show(kRecommendedText, me, recommended && entrance == eStageLevel::Entrance);

    Show(_listInstance, me, true);
    const CharData* c = Char();
    const int baseClass = c ? static_cast<int>(c->BaseClass) : -1;
    jewerlyRewards_.clear();
    // Clearing hides the cells, so those that get no reward below stay hidden. PushCoin also
    // depends on it, since it takes a filled first cell to mean that a coin of this stage is
    // already there.
    for (const auto* cell : {&kEquipSlot, &kCoin1Slot, &kCoin2Slot})
        if (UIStageLevelRewardSlot* s = Cell(*cell)) s->Clear();
    if (table) {
        for (const RewardRow& row : table->StageRewardViews) {
            if (row.BattleAreaManager != level || row.Mark != 1 || row.ClearInfo != clearInfo) continue;
            // Class 255 matches every character. Without character data baseClass is -1, so rows
            // for a particular class are left out.
            if (row.Class != 255 && row.Class != baseClass) continue;
            if (row.ItemType == static_cast<int>(ITEM_TYPE::QUOR)) {
                // The unsigned cast makes one test cover both ends: indexes 0 and 1 are coins,
                // while a negative index becomes a large number and goes to the list.
                if (static_cast<unsigned>(row.ItemIndex) <= 1u) {
                    PushCoin(row);
                } else {
                    jewerlyRewards_.push_back(row);
                }
            } else if (UIStageLevelRewardSlot* equip = Cell(kEquipSlot)) {
                // There is one equipment cell, so if several rows match, the last one stays
                // visible.
                equip->UpdateSlot(0, PreviewItem(row));
            }
        }
    }
    if (FList* list = _listInstance.Get(me)) {
        // Must follow the loop above, because the list's callbacks read jewerlyRewards_ for the
        // count and the cells.
        list->UpdateList(true);
        list->SetFocus(0, true);
    }

    if (engine::ui::Label* number = kStageIndexLabel.Get(me)) number->SetColor(kNumberColor);
    if (engine::ui::Texture* bg = kBGTexture.Get(me)) bg->SetColor(engine::ui::Color::White());
    // An unset parameter compares unequal to any index, so no row is highlighted then.
    if (UIParameter::Instance().Get<int32_t>(P::Select_StageLevel) == index) Show(kSelSpr, me, true);

    // Has to come last: filling the cells and the list above switches their objects on, and free
    // mode hides them again.
    if (FreeMode()) {
        Show(kEquipSlot, me, false);
        Show(kCoin1Slot, me, false);
        Show(kCoin2Slot, me, false);
        Show(_listInstance, me, false);
        Show(kRecommendedText, me, false);
    }
}

void UIStageLevelSlot::_UpdateListSlot(int index, engine::Object& cell) {
    const int count = _GetElementCount();
    if (index >= count) return;
    auto* slot = cell.GetComponent<UIStageLevelRewardSlot>();
    if (!slot) return;
    // Shows the rewards in reverse order: with 3 entries, cell 0 takes element 2 and cell 2 takes
    // element 0.
    slot->UpdateSlot(index, PreviewItem(jewerlyRewards_[static_cast<std::size_t>(count - 1 - index)]));
}

// Keeps coin index 1 in the first cell whatever the order of the rows. If index 0 comes first it
// takes the first cell; when index 1 follows, index 0 moves to the second cell. If index 1 comes
// first, index 0 goes straight to the second. Both cells must exist, or no coin is shown.
void UIStageLevelSlot::PushCoin(const RewardRow& row) {
    UIStageLevelRewardSlot* first = Cell(kCoin1Slot);
    UIStageLevelRewardSlot* second = Cell(kCoin2Slot);
    if (!first || !second) return;
    const MobileItemData data = PreviewItem(row);
    if (!first->MOBILE_ITEM_DATA()) {
        first->UpdateSlot(0, data);
    } else if (row.ItemIndex != 1) {
        second->UpdateSlot(1, data);
    } else {
        // The first cell's item is passed on before the next line overwrites it; swapping the two
        // lines would show the same coin twice.
        second->UpdateSlot(1, first->MOBILE_ITEM_DATA());
        first->UpdateSlot(0, data);
    }
}

void UIStageLevelSlot::OnClickSlot() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (entrance_ == eStageLevel::Entrance) {
        PlayClick();
        UIParameter::Instance().SetParameter(P::Select_StageLevel, _index);
        if (lobby) lobby->Renewal("StageLevelSelectPopup");
        return;
    }
    // A row that cannot be entered ignores the click without a sound, except in free mode, where
    // it opens a yes/no popup whose OK carries BackState::FreeMode.
    if (!FreeMode() || !lobby) return;
    if (auto* yesNo = dynamic_cast<UIYesNoPopup*>(lobby->ShowUI("YesNoPopup", 0.0f))) {
        yesNo->OKBUTTON_BACKSTATE(BackState::FreeMode);
        yesNo->SetText(engine::Format(Text(11011)));
    }
}

void UIStageLevelSlot::OnClickSelect() { PlayClick(); }

}  // namespace quor
