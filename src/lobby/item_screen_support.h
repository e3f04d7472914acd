#pragma once

// Small helpers the item screens share: the current character and tables, the configuration's
// switches, the click sound, texts by id and the enhancement stat lines.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config_types.h"
#include "data/game_table.h"

namespace quor {

class CharData;
class GameTable;
class MobileItemData;
class ZyrOnlineDataTable;
class ZyrAccountData;

namespace itemscreens {

using ItemPtr = std::shared_ptr<MobileItemData>;
using EquipRow = GameTable::MobileEquipmentInfo::Param;
using MixRow = GameTable::MobileMix::Param;
using EnchantRow = GameTable::MobileItemEnchant::Param;

CharData* Char();
const GameTable* Table();
const ZyrOnlineDataTable* Items();
// The selected account slot (none when the index is outside the slots).
ZyrAccountData* Account();
// Server connection on (the configuration's ConnectServer is not None).
bool ConnectServer();
eGameType GameType();
bool EquipmentButton();
bool TestSinglePlay();
// "SFX_UI_CLICK" as a UI effect.
void PlayClick();
// The text of an id, empty when it has none.
std::string Text(int id);
// The inventory record with that slot number; none when absent or without a character.
ItemPtr FindBySlot(int invenNum);
// The selected slot number (Select_MItemInven); none when absent.
std::optional<int> SelectedSlot();
void SetSelectedSlot(int slot);

// The statistic columns of an equipment row, in display order (INFO_OPTION).
enum class INFO_OPTION : int {
    DamMin = 0,
    DamMax = 1,
    Defence = 2,
    CriticalDamageRate = 3,
    SuperiorDamageRate = 4,
    DoubleDamageRate = 5,
    IgnoreDefenseRate = 6,
    AddCriticalDamage = 7,
    AddSuperiorDamage = 8,
    AddDoubleDamage = 9,
    AddAttackDamagePercent = 10,
    DacAttackDamage = 11,
    DacAttackDamagePercent = 12,
    AbsorbAttackDamagePercent = 13,
    Grade = 14,
};
// The column's value (0 for Grade).
int OptionValue(const EquipRow& row, INFO_OPTION o);
// The title text id and the value-format text id of a statistic line.
int OptionTitleText(INFO_OPTION o);
int OptionFormatText(INFO_OPTION o);
// Every statistic DamMin..AbsorbAttackDamagePercent whose column is not 0, in order.
std::vector<INFO_OPTION> NonZeroOptions(const EquipRow& row);

// Formats a text with one argument as the runtime does; the text itself when it holds no
// placeholder or is malformed.
std::string Format1(const std::string& format, int value);

}  // namespace itemscreens
}  // namespace quor
