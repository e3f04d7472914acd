/*
 * Puts a ranking answer on two fixed sets of row widgets and handles the popup's buttons. Two
 * record vectors, RankingInfoTop and RankingInfo, are the input: they must be filled before
 * DivazudeDevudUpdateRankingResult runs, which passes each through FillRows and then hides the
 * rows left over. Drawing a single record is left to UIRankingSlot::UpdateSlot, which reads its
 * colours from this popup. Separately from the rows, OnFrame keeps the key expiry going through
 * RenewalTopMenu.
 */
#include "modes/ui_ranking_popup.h"

#include <algorithm>

#include "data/char_data.h"
#include "data/zyr_account_data.h"
#include "engine/date_time.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/ui_ranking_slot.h"

namespace quor {

using namespace lobbyscreens;

void UIRankingPopup::OnCreate() {
    FComponent::OnCreate();
    // Blank until SetRankTime supplies a time.
    if (engine::ui::Label* l = kRankTimeLabel.Get()) l->SetText({});
}

void UIRankingPopup::OnActivated() {
    bRoutine = false;
    FComponent::OnActivated();
}

void UIRankingPopup::OnDeactivated() {
    FComponent::OnDeactivated();
    bRoutine = false;
}

void UIRankingPopup::Renewal(bool) {
    if (Char()) RenewalTopMenu();
}

void UIRankingPopup::OnClickClose() { FComponent::OnClickClose(); }

void UIRankingPopup::OnFrame() { RenewalTopMenu(); }

void UIRankingPopup::RenewalTopMenu() {
    if (CharData* c = Char()) ExpireFirstKey(*c, sendRefreshTime_, [this] { Renewal(false); });
}

void UIRankingPopup::SetRankTime(const engine::DateTime& dt) {
    if (engine::ui::Label* l = kRankTimeLabel.Get())
        l->SetText(engine::Format(Text(3036), dt.year, dt.month, dt.day, dt.hour, dt.minute));
}

// Packs ranked records to the front of the rows. Reading stops at the shorter of the two lists,
// and used can never pass i, so rows[used] stays in range. With ranks 1, -1, 3 and three rows,
// rows 0 and 1 show ranks 1 and 3 and the result is 2, which tells the caller to hide from row 2
// on.
std::size_t UIRankingPopup::FillRows(const std::vector<quor::RankingInfo>& records,
                                     const std::vector<engine::Ref<UIRankingSlot>>& rows, bool top) {
    std::size_t used = 0;
    const std::size_t n = std::min(records.size(), rows.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (records[i].nRank == -1) continue;
        if (UIRankingSlot* row = rows[used].Get()) {
            row->object().SetActive(true);
            row->UpdateSlot(static_cast<int>(used), records[i], *this, top);
        }
        // Counted even when the row's widget is absent: that record is then not shown, and the
        // next one goes to the following row.
        ++used;
    }
    return used;
}

void UIRankingPopup::DivazudeDevudUpdateRankingResult() {
    std::size_t usedTop = FillRows(RankingInfoTop, RankingInfoTopSlots, true);
    for (std::size_t i = usedTop; i < RankingInfoTopSlots.size(); ++i)
        if (UIRankingSlot* row = RankingInfoTopSlots[i].Get()) row->object().SetActive(false);

    std::size_t used = FillRows(RankingInfo, RankingInfoSlots, false);
    // No record around the player: the player's own entry stands in the first row (when the
    // popup has a row for it).
    if (used == 0 && !RankingInfoSlots.empty()) {
        quor::RankingInfo own;
        // Rank -1 makes UpdateSlot print "-" instead of a number. The name must be the character's
        // own, because UpdateSlot recognises the player's row by comparing names.
        own.nRank = -1;
        if (const CharData* c = Char()) (void)own.szCharacterName.Set(c->HanName);
        const ZyrAccountData* account = Account();
        own.wServerID = account ? account->MainCharWorldIdx : 0;
        own.nPoint = 0;
        if (UIRankingSlot* row = RankingInfoSlots.front().Get()) {
            row->object().SetActive(true);
            row->UpdateSlot(0, own, *this, false);
        }
        // Keeps the hiding loop below from switching the first row off again.
        used = 1;
    }
    for (std::size_t i = used; i < RankingInfoSlots.size(); ++i)
        if (UIRankingSlot* row = RankingInfoSlots[i].Get()) row->object().SetActive(false);
}

void UIRankingPopup::OnClickBack() {
    if (bRoutine) return;
    PlayClick();
    PlayBGM("BGM_LOBBY");
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    // No lobby screen is called "RankingPanel" unless a scene brings one: then the popup closes.
    if (lobby && lobby->GetUI("RankingPanel")) {
        // The panel's closing time becomes the delay of the main panel, so one follows the other;
        // without a panel there is no delay.
        FComponent* panel = lobby->HideUI("RankingPanel");
        lobby->ShowUI("LobbyMainPanel", panel ? panel->GetCloseAniTime() : 0.0f);
        return;
    }
    SetUIActive(false, 0.0f, true);
}

void UIRankingPopup::OnClickOption() {
    PlayClick();
    if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("OptionPopup", 0.0f);
}

}  // namespace quor
