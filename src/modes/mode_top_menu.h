#pragma once

#include <string>

namespace engine::ui {
class Label;
}

namespace quor {

class CharData;

// The top menu of the reward board and the raid panel.
namespace modetopmenu {

// Text 1051; with a key whose time left is not negative, text 1049 with (hours, minutes) when the
// hours part (0..23) is not 0, else text 1050 with (minutes).
std::string KeyText(const CharData& c);
// The key text, the raid tickets, the stage coins and the raid coins into their labels (each may
// be absent); nothing without a current character.
void Renewal(engine::ui::Label* keyTime, engine::ui::Label* raidTicket, engine::ui::Label* stageCoin,
             engine::ui::Label* raidCoin);

// The option button: the click, then "OptionPopup".
void OpenOption();
// The inventory button: nothing while "InventoryPopup" is open; else the click and the lobby's
// "InventoryPopup" (which is no screen of the lobby's manager, so nothing opens).
void OpenInventory();

}  // namespace modetopmenu
}  // namespace quor
