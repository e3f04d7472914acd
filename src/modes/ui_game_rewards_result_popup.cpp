/*
 * Builds the stage result popup and runs it until the player leaves the result.
 * UpdateRewardResultList stores the new experience and level in the character and writes the
 * texts, while the reward list pulls its rows from RewardList through two callbacks that OnCreate
 * sets. OnFrame turns countdown ticks into a replay or an OK press, and shares isClicked_ with
 * OnClickOK so that the countdown stops once either has acted. The buttons then choose between the
 * lobby, another run and a request to the server, by the offline and free mode state and the runs
 * left.
 */
#include "modes/ui_game_rewards_result_popup.h"

#include <string>

#include "core/ui/f_list.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/screen_parts.h"
#include "modes/battle_ui.h"
#include "modes/result_actions.h"
#include "modes/reward_info.h"
#include "modes/ui_reward_slot.h"

namespace quor {

namespace {

using namespace resultactions;

void SetText(const engine::Ref<engine::ui::Label>& r, const std::string& text) {
    if (engine::ui::Label* l = r.Get()) l->SetText(text);
}

}  // namespace

engine::Object* UIGameRewardsResultPopup::Build(const BattleUISite& site, engine::Object* parent) {
    namespace ui = engine::ui;
    using namespace screenparts;
    engine::World& w = site.world;
    engine::Object* root = BuildRoot(w, parent, kName, 60);
    auto* p = root->AddComponent<UIGameRewardsResultPopup>();

    engine::Object* win = Child(w, root, "Main");
    p->kWin = win;
    engine::Object* listObj = Child(w, win, "List", 0.0f, 60.0f);
    auto* panel = listObj->AddComponent<ui::Panel>();
    panel->SetClipping(ui::Panel::Clipping::SoftClip);
    panel->SetClipSoftness({0.0f, 0.0f});
    panel->SetBaseClipRegion({0.0f, 0.0f, 800.0f, 300.0f});
    auto* sv = listObj->AddComponent<ui::ScrollView>();
    sv->SetMovement(ui::ScrollView::Movement::Vertical);
    engine::Object* row = Child(w, listObj, "Row");
    row->AddComponent<ui::Widget>()->SetSize(160.0f, 100.0f);
    auto* slot = row->AddComponent<UIRewardSlot>();
    auto* icon = Child(w, row, "Icon")->AddComponent<ui::Texture>();
    icon->SetSize(64.0f, 64.0f);
    slot->kIconTex.Set(*row, icon);
    slot->kName.Set(*row, AddLabel(w, row, "Name", 0.0f, -40.0f));
    // The row only serves the list as its mTargetItem, so it is itself switched off.
    row->SetActive(false);
    auto* list = listObj->AddComponent<FList>();
    list->mTargetItem = row;
    list->mPanel = panel;
    list->mScrollView = sv;
    p->_listInstance = list;
    p->kErndExpText = AddLabel(w, win, "ExpText", -200.0f, -150.0f);
    p->kChangeLevelText = AddLabel(w, win, "LevelText", 200.0f, -150.0f);
    AddButton(w, win, "OKBtn", Call(p, &UIGameRewardsResultPopup::OnClickOK), 120.0f, -260.0f);
    AddButton(w, win, "LobbyBtn", Call(p, &UIGameRewardsResultPopup::OnClickLobby), -120.0f, -260.0f);

    engine::Object* lose = Child(w, root, "Img");
    p->kLose = lose;
    // This button shares its handler with the win view's OK: OnClickOK reads the result through
    // DungeonWin itself, so the view does not have to pass it.
    AddButton(w, lose, "Lose", Call(p, &UIGameRewardsResultPopup::OnClickOK), 120.0f, -260.0f);
    AddButton(w, lose, "LobbyBtn", Call(p, &UIGameRewardsResultPopup::OnClickLobby), -120.0f, -260.0f);
    p->kChangeSceneText = AddLabel(w, root, "SceneText", 0.0f, 300.0f);
    return root;
}

void UIGameRewardsResultPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // The callbacks hold a Ref instead of the bare pointer: if the popup is gone when the list
        // calls, no row is written and the count is 0.
        engine::Ref<UIGameRewardsResultPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (UIGameRewardsResultPopup* p = self.Get()) p->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            const UIGameRewardsResultPopup* p = self.Get();
            return p ? p->_GetElementCount() : 0;
        };
    }
}

void UIGameRewardsResultPopup::OnActivated() {
    // RewardList may have changed while the popup was hidden, so the rows are updated at each
    // activation.
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
    FComponent::OnActivated();
}

int UIGameRewardsResultPopup::_GetElementCount() const {
    // Without a character the list counts as empty, in step with the guard in _UpdateListSlot,
    // which could not fill a row either.
    return lobbyscreens::Char() ? static_cast<int>(RewardList.size()) : 0;
}

void UIGameRewardsResultPopup::_UpdateListSlot(int index, engine::Object& row) {
    // An index outside RewardList leaves the row as it was instead of reading past the vector.
    if (!lobbyscreens::Char() || index < 0 || index >= static_cast<int>(RewardList.size())) return;
    auto* slot = row.GetComponent<UIRewardSlot>();
    if (!slot) return;
    const RewardItemInfo& r = RewardList[static_cast<std::size_t>(index)];
    RewardInfo info;
    info.rewardBoardId_ = r.nRewardItemID;
    info.rewardNum_ = r.nRewardItemsCount;
    slot->UpdateSlot(index, info);
}

void UIGameRewardsResultPopup::SetUIActive(bool active, float waitTime, bool animate) {
    OpenOrClose(active, waitTime, animate, OpenRules{});
}

void UIGameRewardsResultPopup::Renewal(bool bChildren) {
    ResultPopupBase::Renewal(bChildren);
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
}

// Without a character nothing happens, not even to the texts. RewardList has to be filled before
// the call, because the list update at the end reads it.
void UIGameRewardsResultPopup::UpdateRewardResultList(std::int32_t getExp, std::uint8_t btBeforeLevel,
                                                      std::uint8_t btAfterLevel, std::int32_t mobileExp,
                                                      std::int32_t nextLevelUpExp) {
    CharData* c = lobbyscreens::Char();
    if (!c) return;
    c->MobileExp = mobileExp;
    c->NextLevelUpMobileExp = nextLevelUpExp;
    c->MobileLevel = btAfterLevel;
    // Without a gain the label is emptied, so no text of an earlier result stays on it.
    SetText(kErndExpText, getExp > 0 ? lobbyscreens::Text(1958) + std::to_string(getExp) : std::string());
    std::string level;
    if (btBeforeLevel != btAfterLevel) {
        // The levels are passed as int because uint8_t is a character type. A change from 4 to 5
        // shows both numbers; an unchanged level shows text 1960 when no experience was gained,
        // and nothing when some was.
        level = engine::Format(lobbyscreens::Text(1959), int{btBeforeLevel}, int{btAfterLevel});
    } else if (getExp == 0) {
        level = lobbyscreens::Text(1960);
    }
    SetText(kChangeLevelText, level);
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

void UIGameRewardsResultPopup::OnFrame() {
    if (isClicked_ || !CountdownTick()) return;
    // The full wait is tested first. With a wait of 60 and buttonWaitLoop 5, a win with runs left
    // replays at second_index_ 5, while a loss or a last run counts on to 60.
    if (second_index_ >= buttonWaitSecond) {
        // The flag must still be false at this call, since OnClickOK returns at once when it is
        // set.
        OnClickOK();
        isClicked_ = true;
    } else if (RemainLoops() > 0 && DungeonWin() == eDungeonWin::Win && second_index_ >= buttonWaitLoop) {
        LoopGame();
        isClicked_ = true;
    }
    // The text shows the ticks left: 12 of 60 gives 48.
    SetText(kChangeSceneText, engine::Format(lobbyscreens::Text(1961), buttonWaitSecond - second_index_));
}

void UIGameRewardsResultPopup::OnClickOK() {
    if (isClicked_) return;
    const eDungeonWin d = DungeonWin();
    isClicked_ = true;
    lobbyscreens::PlayClick();
    if (Offline() || FreeMode()) {
        if (RemainLoops() <= 0) {
            LoadLobby(FreeMode());
        } else if (d == eDungeonWin::Win) {
            LoopGame();
        }
        return;
    }
    OnlineOk(d, false);
}

void UIGameRewardsResultPopup::OnClickLobby() {
    lobbyscreens::PlayClick();
    if (Offline()) {
        if (RemainLoops() > 0) {
            LoopGame();
        } else {
            LoadLobby(false);
        }
        return;
    }
    // The connection is tested before the request, so nothing is sent over a lost socket;
    // ConnectionLost takes over instead.
    if (!GameSocketConnected()) {
        ConnectionLost();
        return;
    }
    RequestItemInfo(eVariableSendTime::DungeonToLobby);
}

// The qualified name is needed: a plain LoopGame() would find this method and call itself without
// end.
void UIGameRewardsResultPopup::LoopGame() { resultactions::LoopGame(); }

}  // namespace quor
