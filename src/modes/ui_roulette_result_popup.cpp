/*
 * Fills the prize popup from a reward table ID passed through UIParameter and, on OK, returns
 * control to the roulette screen. Both steps find that screen through the lobby and branch on its
 * BoardType, so the board must stay the one the prize came from until OK is handled. If the screen
 * cannot be found, Renewal leaves the contents as they are.
 */
#include "modes/ui_roulette_result_popup.h"

#include "core/sound_go_manager.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_table.h"
#include "engine/format.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/ui_reward_slot.h"
#include "modes/ui_roulette_panel.h"

namespace quor {

namespace {
using namespace lobbyscreens;
using P = UIParameter::EParamType;

UIRoulettePanel* Panel() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    return lobby ? lobby->GetUI<UIRoulettePanel>("RoulettePanel") : nullptr;
}
}  // namespace

void UIRouletteResultPopup::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    UIRoulettePanel* panel = Panel();
    if (!panel) return;
    // A hidden-board prize shows the hidden board's row, not the spin's.
    const auto id =
        IntParam(panel->BoardType == UIRoulettePanel::Hidden ? P::Hidden_TableID : P::Reward_TableID);
    const GameTable* table = Table();
    const auto* row = id && table ? table->FindRewardBoard(*id) : nullptr;
    // An absent ID, table or row ends here: the old texts and icon stay, and the coin counts below
    // are not updated either.
    if (!row) return;
    if (engine::ui::Label* l = kText.Get()) l->SetText(engine::Format(Text(1083), row->Text));
    if (engine::ui::Texture* t = kIconTex.Get()) {
        const std::string path = UIRewardSlot::RouletteIconPath(row->Icon);
        t->SetTextureName(TextureExists("ui", path) ? path : std::string());
    }
    if (engine::ui::Label* l = IconNumLabel.Get()) l->SetText(engine::Format("{0}", row->Num));
    // Online the server's remaining coins replace the counts taken down here.
    if (ConnectServer())
        if (CharData* c = Char()) {
            if (c->CoinStage != c->ReadyCoinStage) c->CoinStage = c->ReadyCoinStage;
            if (c->CoinRaid != c->ReadyCoinRaid) c->CoinRaid = c->ReadyCoinRaid;
        }
}

// The popup closes even when the roulette screen cannot be found, but without character data the
// click does nothing at all.
void UIRouletteResultPopup::OnClickOK() {
    if (!Char()) return;
    OnClickClose();
    UIRoulettePanel* panel = Panel();
    if (!panel) return;
    if (panel->BoardType == UIRoulettePanel::Hidden) {
        panel->ExitHiddenMode();
        PlayBGM("BGM_ROULETTE");
    } else {
        panel->EndsetBoard();
    }
}

}  // namespace quor
