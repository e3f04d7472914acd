/*
 * Fills the top menu's labels from the current character and handles its option and inventory
 * buttons. The key text is worked out from the first dungeon ticket's remaining time; the other
 * labels show plain counts.
 */
#include "modes/mode_top_menu.h"

#include <cstdint>

#include "data/char_data.h"
#include "engine/format.h"
#include "engine/ui/label.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"

namespace quor::modetopmenu {

std::string KeyText(const CharData& c) {
    if (c.DungeonTicket.empty()) return lobbyscreens::Text(1051);
    const double left = c.DungeonTicket.front().GetRemainDiffTime();
    // Tested before the cast, which would turn -0.5 into 0 and show a time instead of text 1051.
    if (left < 0.0) return lobbyscreens::Text(1051);
    const auto total = static_cast<std::int64_t>(left);
    // Whole days are dropped from the hours: 93784 seconds leave 7384 after the day, so hours is
    // 2, and 93784 % 3600 = 184 gives 3 minutes.
    const std::int64_t hours = (total % 86400) / 3600;
    const std::int64_t minutes = (total % 3600) / 60;
    if (hours != 0) return engine::Format(lobbyscreens::Text(1049), hours, minutes);
    return engine::Format(lobbyscreens::Text(1050), minutes);
}

void Renewal(engine::ui::Label* keyTime, engine::ui::Label* raidTicket, engine::ui::Label* stageCoin,
             engine::ui::Label* raidCoin) {
    const CharData* c = lobbyscreens::Char();
    if (!c) return;
    if (keyTime) keyTime->SetText(KeyText(*c));
    if (raidTicket) raidTicket->SetText(std::to_string(c->TicketRaid));
    if (stageCoin) stageCoin->SetText(std::to_string(c->CoinStage));
    if (raidCoin) raidCoin->SetText(std::to_string(c->CoinRaid));
}

void OpenOption() {
    lobbyscreens::PlayClick();
    if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("OptionPopup", 0.0f);
}

void OpenInventory() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    // Checked before the click, so pressing again while the popup is open makes no sound.
    if (lobby && lobby->IsActiveUI("InventoryPopup")) return;
    lobbyscreens::PlayClick();
    if (lobby) lobby->ShowUI("InventoryPopup", 0.0f);
}

}  // namespace quor::modetopmenu
