/*
 * Draws one ranking record into a row's labels, then colours them by whose record it is. Rows are
 * reused from one answer to the next, so UpdateSlot writes or clears each label that is present
 * and sets the mark both ways. The player's row is found by comparing the record's name with the
 * current character's HanName.
 */
#include "modes/ui_ranking_slot.h"

#include <string>

#include "core/kz_utils_extention.h"
#include "data/char_data.h"
#include "data/game_table.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "lobby/lobby_screen_support.h"
#include "modes/ui_ranking_popup.h"
#include "proto/msg_sub_records.h"

namespace quor {

namespace {
void SetLabel(const engine::Ref<engine::ui::Label>& ref, const std::string& text) {
    if (engine::ui::Label* l = ref.Get()) l->SetText(text);
}
}  // namespace

void UIRankingSlot::UpdateSlot(int, const quor::RankingInfo& data, const UIRankingPopup& popup,
                               bool isTopRankingList) {
    SetLabel(kRankLabel, data.nRank == -1 ? std::string("-") : std::to_string(data.nRank));
    if (engine::ui::Label* l = kServerLabel.Get()) {
        // Cleared first, so a server index that the table does not list leaves a blank instead of
        // the previous record's server.
        l->SetText({});
        if (const GameTable* table = lobbyscreens::Table())
            if (const auto* row = table->FindServerList(
                    [&](const GameTable::ServerList::Param& p) { return p.ServerIndex == data.wServerID; }))
                l->SetText(row->Name);
    }
    // The name as the character's own name is kept (cut at its first NUL), so equal names match.
    const std::string name = data.szCharacterName.DisplayUtf8();
    SetLabel(kNameLabel, name);
    SetLabel(kPointLabel, KzUtilsExtention::ToNumberString(data.nPoint));
    const CharData* c = lobbyscreens::Char();
    const bool mine = c && name == c->HanName;
    // The player's colour wins over the top-three colour: a player ranked 2 in the top list gets
    // kMyTextColor, another character ranked 3 gets kTop3TextColor, and rank 4 gets the default.
    // Without a character no row counts as the player's.
    if (mine)
        SetTextColor(popup.kMyTextColor);
    else if (isTopRankingList && data.nRank < 4)
        SetTextColor(popup.kTop3TextColor);
    else
        SetTextColor(popup.kDefaultTextColor);
    if (engine::Object* mark = kMyIconObject.Get()) mark->SetActive(mine && !isTopRankingList);
}

void UIRankingSlot::SetTextColor(const engine::ui::Color& color) {
    for (const auto* ref : {&kRankLabel, &kServerLabel, &kNameLabel, &kPointLabel})
        if (engine::ui::Label* l = ref->Get()) l->SetColor(color);
}

void UIRankingSlot::SetActiveMyIcon() {
    if (engine::Object* mark = kMyIconObject.Get()) mark->SetActive(false);
}

}  // namespace quor
