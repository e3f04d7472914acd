#pragma once

// Readers of the server answers that refill the player state. Each reads the whole frame (the
// record from the frame's first byte, then its runs) before anything is applied, so a frame cut
// short is refused whole and the state it would have reset stays as it was. On failure the
// reader returns none and names the short value in `error`.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config_types.h"
#include "proto/msg_game.h"
#include "proto/msg_main.h"
#include "proto/msg_sub_records.h"

namespace quor {

class GameInfo;

// 1008: the result and, on result 1, the 20 slot records.
struct RegisteredSlotsAnswer {
    MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER head;
    std::array<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
};
// 1006: the result and, on result 1, the one slot record.
struct RegCharacterAnswer {
    MSG_E_S_MAIN_ANS_REG_CHARACTER head;
    MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA slot;
};
// 1004: the result and, on result 1, btCharacterCount characters.
struct CharacterListAnswer {
    MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST head;
    std::vector<CharacterListBaseInfo> characters;
};
// 10006: the character and, on result 1, its 12 equipment records.
struct CharacterAnswer {
    MSG_E_S_ANS_CHARACTER head;
    std::array<EQUIITEMDATA, 12> equipment{};
};
// 10020: on result 1 the tickets (tower game type: always 50, and the last tower result byte).
struct MobileItemInfoAnswer {
    MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD head;
    std::vector<DungeonTicketInfo> tickets;
    std::optional<std::uint8_t> lastTowerFail;
};
// 10022: every inventory record.
struct InventoryAllAnswer {
    MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL head;
    std::vector<MobileItemPacketData> records;
};

std::optional<RegisteredSlotsAnswer> ReadRegisteredSlotsAnswer(std::span<const std::uint8_t> frame,
                                                               std::string* error = nullptr);
std::optional<RegCharacterAnswer> ReadRegCharacterAnswer(std::span<const std::uint8_t> frame,
                                                         std::string* error = nullptr);
std::optional<CharacterListAnswer> ReadCharacterListAnswer(std::span<const std::uint8_t> frame,
                                                           std::string* error = nullptr);
std::optional<CharacterAnswer> ReadCharacterAnswer(std::span<const std::uint8_t> frame,
                                                   std::string* error = nullptr);
std::optional<MobileItemInfoAnswer> ReadMobileItemInfoAnswer(std::span<const std::uint8_t> frame,
                                                             eGameType gameType,
                                                             std::string* error = nullptr);
std::optional<InventoryAllAnswer> ReadInventoryAllAnswer(std::span<const std::uint8_t> frame,
                                                         std::string* error = nullptr);

}  // namespace quor
