/*
 * Fills the item list from the data table and steps the test level, which lives in UIParameter and
 * not in the popup. OnCreate connects the tab and the list to this object; a tab click then stores
 * the item type and calls Renewal, which rebuilds ItemList and updates the list. The lobby stage's
 * background colour changes with the popup's activation and goes back to black afterwards.
 */
#include "devtools/ui_char_popup.h"

#include <algorithm>

#include "core/ui/f_list.h"
#include "core/ui/f_tab.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/ui/label.h"
#include "lobby/lobby_char_rt.h"

namespace quor {

namespace {

using P = UIParameter::EParamType;

void SetStageBackground(float r, float g, float b) {
    if (LobbyCharRT* stage = LobbyCharRT::Current()) stage->SetCameraBGColor(r, g, b, 1.0f);
}

}  // namespace

void UICharPopup::OnCreate() {
    FComponent::OnCreate();
    if (FTab* tab = kItemTestTab.Get()) {
        // The callbacks hold a Ref and not a bare this, so a call that finds the popup gone gets a
        // default answer: true here, 0 for the item count.
        engine::Ref<UICharPopup> self(this);
        tab->EventCallBack = [self](int index, SelectEvent event) {
            UICharPopup* p = self.Get();
            return p ? p->OnCallbackTabSelectTest(index, event) : true;
        };
    }
    if (FList* list = _listInstance.Get()) {
        engine::Ref<UICharPopup> self(this);
        list->EventGetItemCount = [self] {
            const UICharPopup* p = self.Get();
            return p ? p->_GetElementCount() : 0;
        };
        UIParameter::Instance().SetParameter(P::Force, int32_t{0});
    }
}

void UICharPopup::OnActivated() {
    FComponent::OnActivated();
    SetStageBackground(0.14509805f, 0.03529412f, 0.023529412f);
}

void UICharPopup::OnDeactivated() { SetStageBackground(0.0f, 0.0f, 0.0f); }

void UICharPopup::Renewal(bool) {
    GameInfo* info = GameInfo::InstanceIfExists();
    const CharData* c = info ? info->CharData.get() : nullptr;
    if (!c) return;
    ItemList.clear();
    if (const ZyrOnlineDataTable* table = info->ZyrOnlineData())
        for (const auto& row : table->Items) {
            if (row.Type != _itemtype) continue;
            // The first argument is the item's place in the filtered list: the first accepted item
            // gets 0, and a rejected one leaves no gap in the numbers.
            ItemData item(static_cast<std::int64_t>(ItemList.size()), _itemtype, row.ItemIndex, 0, table);
            if (item.IsClassItem(c->BaseClass)) ItemList.push_back(std::move(item));
        }
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

bool UICharPopup::OnCallbackTabSelectTest(int nSelect, SelectEvent type) {
    // The type is stored on every event, but only a click rebuilds the list.
    _itemtype = nSelect;
    if (type == SelectEvent::Click) Renewal(false);
    return true;
}

void UICharPopup::OnClickTest(int index) {
    const int v = UIParameter::Instance().Get<int32_t>(P::Force).value_or(0);
    // Clamped at both ends: a step up from 15 stays at 15 and a step down from 0 stays at 0.
    const int next = index != 0 ? std::min(v + 1, kMaxTestLevel) : std::max(v - 1, 0);
    UIParameter::Instance().SetParameter(P::Force, int32_t{next});
    if (engine::ui::Label* label = kTestLabel.Get()) label->SetText("강화" + std::to_string(next));
}

}  // namespace quor
