#pragma once

// Sub-records: the runs that follow some answers, and the one record held inline by another.
// No Header, no Code; offsets count from the sub-record's first byte.

#include <cstdint>

#include "proto/wire_traits.h"

namespace quor {

struct CharacterListBaseInfo {
    WText<22> charname;
    std::uint8_t btclass = 0;  // server class byte
    std::uint16_t uslevel = 0;
    std::uint8_t btHaveTicket = 0;
    QUOR_WIRE_RECORD(CharacterListBaseInfo, charname, btclass, uslevel, btHaveTicket)
};
static_assert(WireSize<CharacterListBaseInfo> == 26);

// One account slot.
struct MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA {
    WText<22> accountname;
    WText<22> charname;        // registered character
    std::uint8_t btClass = 0;  // 0 = empty slot
    std::uint16_t worldidx = 0;
    WText<128> szDNS;        // game-server host
    std::uint16_t prot = 0;  // game-server port
    std::uint8_t enterok = 0;
    QUOR_WIRE_RECORD(MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, accountname, charname, btClass, worldidx,
                     szDNS, prot, enterok)
};
static_assert(WireSize<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA> == 178);

struct EQUIITEMDATA {
    std::uint16_t usItemNum = 0xFFFF;  // item number; 0xFFFF = empty slot
    std::uint8_t byItemLevel = 0;
    QUOR_WIRE_RECORD(EQUIITEMDATA, usItemNum, byItemLevel)
};
static_assert(WireSize<EQUIITEMDATA> == 3);

struct RewardItemInfo {
    std::int32_t nRewardItemID = -1;  // item number; -1 = no item
    std::uint8_t nRewardItemsCount = 0;
    QUOR_WIRE_RECORD(RewardItemInfo, nRewardItemID, nRewardItemsCount)
};
static_assert(WireSize<RewardItemInfo> == 5);

struct GambleHistoryInfo {
    std::uint8_t btGambleType = 0;
    std::uint16_t wItemID = 0;  // reward-board entry; 0 = empty entry
    WText<40> szGetTime;
    QUOR_WIRE_RECORD(GambleHistoryInfo, btGambleType, wItemID, szGetTime)
};
static_assert(WireSize<GambleHistoryInfo> == 43);

struct DungeonTicketInfo {
    std::uint8_t btTicketState = 0;  // Use 0, Used 1, Expires 2, Empty 255
    WText<40> szGetTime;
    std::uint32_t dwRemainSeconds = 0;
    QUOR_WIRE_RECORD(DungeonTicketInfo, btTicketState, szGetTime, dwRemainSeconds)
};
static_assert(WireSize<DungeonTicketInfo> == 45);

struct MobileItemPacketData {
    std::uint16_t wSlotIndex = 0;  // inventory slot
    std::uint16_t wItemNum = 0;    // item number
    std::uint8_t btItemLevel = 0;
    std::uint8_t btCount = 0;
    std::uint8_t btUse = 0;
    QUOR_WIRE_RECORD(MobileItemPacketData, wSlotIndex, wItemNum, btItemLevel, btCount, btUse)
};
static_assert(WireSize<MobileItemPacketData> == 7);

struct DivazudeDevudRewardItemInfo {
    std::int32_t nRewardItemID = -1;  // -1 = no item
    std::uint8_t nRewardItemsCount = 0;
    QUOR_WIRE_RECORD(DivazudeDevudRewardItemInfo, nRewardItemID, nRewardItemsCount)
};
static_assert(WireSize<DivazudeDevudRewardItemInfo> == 5);

struct RankingInfo {
    std::int32_t nRank = 0;
    std::uint16_t wServerID = 0;
    WText<22> szCharacterName;
    std::int32_t nPoint = 0;
    QUOR_WIRE_RECORD(RankingInfo, nRank, wServerID, szCharacterName, nPoint)
};
static_assert(WireSize<RankingInfo> == 32);

// Declared by the protocol, never sent or read by the client.
struct USEITEMINFO {
    std::uint16_t wItemIndex = 0;
    std::uint8_t btUseItemCount = 0;
    QUOR_WIRE_RECORD(USEITEMINFO, wItemIndex, btUseItemCount)
};
static_assert(WireSize<USEITEMINFO> == 3);

struct SimpleItemInfo {
    std::uint16_t wItemNum = 0;
    std::uint8_t btItemLevel = 0;
    QUOR_WIRE_RECORD(SimpleItemInfo, wItemNum, btItemLevel)
};
static_assert(WireSize<SimpleItemInfo> == 3);

}  // namespace quor
