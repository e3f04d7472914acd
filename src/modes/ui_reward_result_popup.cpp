/*
 * Looks up the reward row named by Reward_TableID and shows its text and icon, so the ID must be
 * set before the popup is renewed.
 */
#include "modes/ui_reward_result_popup.h"

#include "core/ui/ui_parameter.h"
#include "engine/format.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "lobby/lobby_screen_support.h"
#include "modes/reward_board_rules.h"

namespace quor {

void UIRewardResultPopup::Renewal(bool) {
    const auto id = lobbyscreens::IntParam(UIParameter::EParamType::Reward_TableID);
    // With no ID, or -1 for no reward, the popup keeps what it showed before; an ID missing from
    // the table does the same.
    if (!id || *id == -1) return;
    const GameTable* table = lobbyscreens::Table();
    const GameTable::RewardBoard::Param* row = table ? table->FindRewardBoard(*id) : nullptr;
    if (!row) return;
    if (engine::ui::Label* l = kText.Get()) l->SetText(engine::Format(lobbyscreens::Text(1083), row->Text));
    if (engine::ui::Texture* t = kIconTex.Get()) t->SetTextureName(rewardboard::IconTexture(*row));
}

void UIRewardResultPopup::OnClickOK() {
    if (lobbyscreens::Char()) OnClickClose();
}

}  // namespace quor
