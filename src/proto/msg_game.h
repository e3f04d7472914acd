/*
 * Lays out the messages exchanged with the game server as plain structs, one per message. The
 * preamble macro supplies Header and Code, QUOR_WIRE_RECORD then lists every field in declaration
 * order, and a static_assert pins the number of bytes the record takes on the wire. Header and
 * Code take 8 bytes together, so each asserted size is 8 plus the widths of the record's own
 * fields, without padding. Several server records are only the fixed front of a frame: a run of
 * sub-records follows them, counted by a field of the record or by a constant in MsgRuns.
 */
#pragma once

// Common and game-server messages: character, dungeons, gamble, items, tower.

#include <array>
#include <cstdint>

#include "proto/msg_common.h"
#include "proto/msg_sub_records.h"

namespace quor {

// btResult starts at 0 like the other fields, so a sender has to set the 1 itself; only Code is
// filled in by construction.
struct MSG_E_C_REQ_EXIT {
    // The argument is pasted as an enumerator of PacketType, so a misspelt name fails to compile.
    // The macro also gives the record a static kCode, which takes no room on the wire.
    QUOR_MSG_PREAMBLE(E_C_REQ_EXIT)
    std::uint8_t btResult = 0;  // always 1
    QUOR_WIRE_RECORD(MSG_E_C_REQ_EXIT, Header, Code, btResult)
};
// 8 bytes of Header and Code plus 1 for btResult. The assert catches a changed width, but not two
// fields of equal width that trade places, because the total stays the same.
static_assert(WireSize<MSG_E_C_REQ_EXIT> == 9);

// Has no body, so a whole frame is 8 bytes, which is FrameCutter::kMinFrameSize.
struct MSG_E_C_NOTIFY_HEARTBEAT {
    QUOR_MSG_PREAMBLE(E_C_NOTIFY_HEARTBEAT)
    QUOR_WIRE_RECORD(MSG_E_C_NOTIFY_HEARTBEAT, Header, Code)
};
static_assert(WireSize<MSG_E_C_NOTIFY_HEARTBEAT> == 8);

// Has the same field widths as MSG_E_C_REQ_CHARACTER, so the two frames are equally long and only
// Code tells them apart. A change to the width of the key or of a name here does not carry over to
// the other record.
struct MSG_E_C_REQ_RECONNECT {
    QUOR_MSG_PREAMBLE(E_C_REQ_RECONNECT)
    WText<510> Key;  // device key
    WText<22> szAccountName;
    WText<22> szCharacterName;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_RECONNECT, Header, Code, Key, szAccountName, szCharacterName)
};
// The WText argument is a width in bytes, not in characters: 8 + 510 + 22 + 22 = 562. The texts
// take their full width however short their content is.
static_assert(WireSize<MSG_E_C_REQ_RECONNECT> == 562);

struct MSG_E_S_ANS_RECONNECT {
    QUOR_MSG_PREAMBLE(E_S_ANS_RECONNECT)
    std::uint8_t btResult = 0;  // 1 = reconnection accepted
    QUOR_WIRE_RECORD(MSG_E_S_ANS_RECONNECT, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_RECONNECT> == 9);

struct MSG_E_C_REQ_CHARACTER {
    QUOR_MSG_PREAMBLE(E_C_REQ_CHARACTER)
    WText<510> Key;  // device key
    WText<22> accountname;
    WText<22> charName;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_CHARACTER, Header, Code, Key, accountname, charName)
};
static_assert(WireSize<MSG_E_C_REQ_CHARACTER> == 562);

// Followed by EQUIPMENT_LENGTH (12) x EQUIITEMDATA, in equipment-slot order.
struct MSG_E_S_ANS_CHARACTER {
    // The equipment run lies outside this struct, so the frame is longer than the asserted 44
    // bytes. MsgRuns::kCharacterEquipment holds the run length, and nothing in the record repeats
    // it.
    QUOR_MSG_PREAMBLE(E_S_ANS_CHARACTER)
    std::uint8_t btResult = 0;
    // Follows a single byte, so on the wire it starts at offset 9, while in memory a compiler
    // normally aligns it to 12. The struct therefore cannot be copied to or from a frame as one
    // block; it has to go field by field.
    std::int32_t nUUID = 0;
    WText<22> CharName;
    std::uint32_t Class = 0;  // server class in the low byte
    std::uint32_t Level = 0;
    std::uint8_t btKind = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_CHARACTER, Header, Code, btResult, nUUID, CharName, Class, Level, btKind)
};
// 8 + 1 + 4 + 22 + 4 + 4 + 1 = 44, the sum of the field widths with no padding between them.
static_assert(WireSize<MSG_E_S_ANS_CHARACTER> == 44);

struct MSG_E_C_REQ_DUNGEON_ENTER {
    QUOR_MSG_PREAMBLE(E_C_REQ_DUNGEON_ENTER)
    std::uint8_t btDungeonGrade = 0;  // stage grade, from 1
    QUOR_WIRE_RECORD(MSG_E_C_REQ_DUNGEON_ENTER, Header, Code, btDungeonGrade)
};
static_assert(WireSize<MSG_E_C_REQ_DUNGEON_ENTER> == 9);

// The seven monster values are unsigned here, while MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER
// declares the same seven as signed. Code shared by both has to pick one type: the bytes FF FF FF
// FF read as 4294967295 here and as -1 there.
struct MSG_E_S_ANS_DUNGEON_ENTER {
    QUOR_MSG_PREAMBLE(E_S_ANS_DUNGEON_ENTER)
    std::uint8_t btResult = 0;
    std::uint8_t btStageGrade = 0;
    std::uint32_t nMonLevel = 0;
    std::uint32_t nMonHP = 0;
    std::uint32_t nDamageMin = 0;
    std::uint32_t nDamageMax = 0;
    std::uint32_t nDefense = 0;
    std::uint32_t nAttackRating = 0;
    std::uint32_t nSuccessfulBlocking = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_DUNGEON_ENTER, Header, Code, btResult, btStageGrade, nMonLevel, nMonHP,
                     nDamageMin, nDamageMax, nDefense, nAttackRating, nSuccessfulBlocking)
};
static_assert(WireSize<MSG_E_S_ANS_DUNGEON_ENTER> == 38);

// btResult is two bytes wide in this request in spite of its prefix, unlike the one-byte btResult
// of the answers. Treating it as one byte would move btZoneIndex and everything after it by one.
struct MSG_E_C_REQ_DUNGEON_FINISH {
    QUOR_MSG_PREAMBLE(E_C_REQ_DUNGEON_FINISH)
    std::uint16_t btResult = 0;    // 1 won, 0 otherwise
    std::uint8_t btZoneIndex = 0;  // battle area, from 1; 255 = leaving the stage
    // The four counts are 16-bit as well, whatever the bt prefix suggests, which gives 8 + 2 + 1 +
    // 4 x 2 = 19 bytes.
    std::uint16_t btUseHealPotion = 0;
    std::uint16_t btUseManaPotion = 0;
    std::uint16_t btUseScrollOfDamage = 0;
    std::uint16_t btUseScrollOfDefense = 0;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_DUNGEON_FINISH, Header, Code, btResult, btZoneIndex, btUseHealPotion,
                     btUseManaPotion, btUseScrollOfDamage, btUseScrollOfDefense)
};
static_assert(WireSize<MSG_E_C_REQ_DUNGEON_FINISH> == 19);

// One byte shorter than the request, since btResult is a single byte here: 8 + 1 + 1 + 4 x 2 = 18.
// The two records cannot share a layout although both carry a result, a zone and four counts.
struct MSG_E_S_ANS_DUNGEON_FINISH {
    QUOR_MSG_PREAMBLE(E_S_ANS_DUNGEON_FINISH)
    std::uint8_t btResult = 0;
    std::uint8_t btZoneIndex = 0;
    std::uint16_t wRemainLifePotionCount = 0;
    std::uint16_t wRemainManaPotionCount = 0;
    std::uint16_t wRemainPowerScrollCount = 0;
    std::uint16_t wRemainDefenseScrollCount = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_DUNGEON_FINISH, Header, Code, btResult, btZoneIndex, wRemainLifePotionCount,
                     wRemainManaPotionCount, wRemainPowerScrollCount, wRemainDefenseScrollCount)
};
static_assert(WireSize<MSG_E_S_ANS_DUNGEON_FINISH> == 18);

struct MSG_E_C_REQ_DUNGEON_REWARD {
    QUOR_MSG_PREAMBLE(E_C_REQ_DUNGEON_REWARD)
    std::uint8_t btStageGrade = 0;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_DUNGEON_REWARD, Header, Code, btStageGrade)
};
static_assert(WireSize<MSG_E_C_REQ_DUNGEON_REWARD> == 9);

// Followed by 10 x RewardItemInfo.
struct MSG_E_S_ANS_DUNGEON_REWARD {
    // No field counts the reward run, so a reader takes its length from MsgRuns::kDungeonRewards
    // and starts it at byte 23, right after the fixed part.
    QUOR_MSG_PREAMBLE(E_S_ANS_DUNGEON_REWARD)
    std::uint8_t btResult = 0;
    std::int32_t nGetExp = 0;
    // Both levels are single bytes and cannot express a value above 255, while wMobileLevel in
    // MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD has 16 bits.
    std::uint8_t btBeforeLevel = 0;
    std::uint8_t btAfterLevel = 0;
    std::int32_t dwMobileExp = 0;
    std::int32_t dwLevelUpExp = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_DUNGEON_REWARD, Header, Code, btResult, nGetExp, btBeforeLevel, btAfterLevel,
                     dwMobileExp, dwLevelUpExp)
};
static_assert(WireSize<MSG_E_S_ANS_DUNGEON_REWARD> == 23);

// The request names no stage and has no body; the frame is Header and Code only.
struct MSG_E_C_REQ_DUNGEON_EXIT {
    QUOR_MSG_PREAMBLE(E_C_REQ_DUNGEON_EXIT)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_DUNGEON_EXIT, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_DUNGEON_EXIT> == 8);

struct MSG_E_S_ANS_DUNGEON_EXIT {
    QUOR_MSG_PREAMBLE(E_S_ANS_DUNGEON_EXIT)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_DUNGEON_EXIT, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_DUNGEON_EXIT> == 9);

struct MSG_E_C_REQ_GAMBLE_START {
    QUOR_MSG_PREAMBLE(E_C_REQ_GAMBLE_START)
    std::uint8_t btType = 0;  // roulette board type
    std::uint8_t btIgnoreCoffer = 0;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_GAMBLE_START, Header, Code, btType, btIgnoreCoffer)
};
static_assert(WireSize<MSG_E_C_REQ_GAMBLE_START> == 10);

// The result comes before the winning entry, and both are single bytes, so swapping them would
// still satisfy the size assert: 8 + 1 + 1 + 2 + 2 = 14.
struct MSG_E_S_ANS_GAMBLE_START {
    QUOR_MSG_PREAMBLE(E_S_ANS_GAMBLE_START)
    std::uint8_t btResult = 0;
    std::uint8_t btID = 0;  // winning board entry
    std::uint16_t wRemainNormalCoin = 0;
    std::uint16_t wRemainRaidCoin = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_GAMBLE_START, Header, Code, btResult, btID, wRemainNormalCoin,
                     wRemainRaidCoin)
};
static_assert(WireSize<MSG_E_S_ANS_GAMBLE_START> == 14);

struct MSG_E_C_REQ_GAMBLE_HISTORY {
    QUOR_MSG_PREAMBLE(E_C_REQ_GAMBLE_HISTORY)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_GAMBLE_HISTORY, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_GAMBLE_HISTORY> == 8);

// Followed by btCount x GambleHistoryInfo (whatever the result; the record has none).
struct MSG_E_S_ANS_GAMBLE_HISTORY {
    // The count is one byte, so one answer carries at most 255 entries. A count of 0 is a complete
    // frame of 9 bytes with nothing behind it.
    QUOR_MSG_PREAMBLE(E_S_ANS_GAMBLE_HISTORY)
    std::uint8_t btCount = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_GAMBLE_HISTORY, Header, Code, btCount)
};
static_assert(WireSize<MSG_E_S_ANS_GAMBLE_HISTORY> == 9);

struct MSG_E_C_REQ_MOBILE_ITEM_INFO_LOAD {
    QUOR_MSG_PREAMBLE(E_C_REQ_MOBILE_ITEM_INFO_LOAD)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_MOBILE_ITEM_INFO_LOAD, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_MOBILE_ITEM_INFO_LOAD> == 8);

// Followed by btArrayCount x DungeonTicketInfo (dungeon game type), or by exactly 50 x
// DungeonTicketInfo and one byte, the result of the last tower run (tower game type).
struct MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD {
    // Nothing in the record tells which of the two runs follows, so the reader has to know the
    // game type beforehand. In the tower form the run length comes from MsgRuns::kTowerTickets,
    // not from btArrayCount, and the closing byte is found only after all 50 entries have been
    // passed.
    QUOR_MSG_PREAMBLE(E_S_ANS_MOBILE_ITEM_INFO_LOAD)
    std::uint8_t btResult = 0;
    std::uint16_t wMobileLevel = 0;
    std::int32_t dwMobileExp = 0;
    std::int32_t dwLevelUpExp = 0;
    std::uint16_t wDungeonCoinCount = 0;
    std::uint16_t wRaidCoinCount = 0;
    std::uint8_t btOpenStageGrade = 0;
    // Four bytes wide, unlike the one-byte btOpenStageGrade before it, so the two grades are not
    // interchangeable.
    std::uint32_t dwOpenStageGrade_DivazudeDevud = 0;
    std::uint32_t dwMobilePoint = 0;
    std::uint16_t wDungeonTicketCount_Free = 0;
    std::uint16_t wDungeonTicketCount_Pay = 0;
    // Closes the fixed part at offset 36, so the ticket run starts at byte 37 in either form.
    std::uint8_t btArrayCount = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD, Header, Code, btResult, wMobileLevel, dwMobileExp,
                     dwLevelUpExp, wDungeonCoinCount, wRaidCoinCount, btOpenStageGrade,
                     dwOpenStageGrade_DivazudeDevud, dwMobilePoint, wDungeonTicketCount_Free,
                     wDungeonTicketCount_Pay, btArrayCount)
};
static_assert(WireSize<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD> == 37);

// A notification without a result byte: the values start right after Code. All 18 are signed
// 32-bit numbers, giving 8 + 18 x 4 = 80 bytes. With equal widths throughout, a wrong order passes
// the size assert and shows up only as values under the wrong names, so keep the declaration and
// the field list in step with the wire.
struct MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS {
    QUOR_MSG_PREAMBLE(E_S_NOTIFY_MOBILE_CHARACTER_STATUS)
    std::int32_t nHP = 0;
    std::int32_t nMP = 0;
    std::int32_t nDamMin = 0;
    std::int32_t nDamMax = 0;
    std::int32_t nDefence = 0;
    std::int32_t nAttackSuccessRate = 0;
    std::int32_t nDefenseSuccessRate = 0;
    std::int32_t nCriticalDamageRate = 0;
    std::int32_t nSuperiorDamageRate = 0;
    std::int32_t nDoubleDamageRate = 0;
    std::int32_t nIgnoreDefenseRate = 0;
    std::int32_t nAddCriticalDamage = 0;
    std::int32_t nAddSuperiorDamage = 0;
    std::int32_t nAddDoubleDamage = 0;
    std::int32_t nAddAttackDamagePercent = 0;
    std::int32_t nDecAttackDamage = 0;
    std::int32_t nDecAttackDamagePercent = 0;
    std::int32_t nAbsorbAttackDamagePercent = 0;
    QUOR_WIRE_RECORD(MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS, Header, Code, nHP, nMP, nDamMin, nDamMax,
                     nDefence, nAttackSuccessRate, nDefenseSuccessRate, nCriticalDamageRate,
                     nSuperiorDamageRate, nDoubleDamageRate, nIgnoreDefenseRate, nAddCriticalDamage,
                     nAddSuperiorDamage, nAddDoubleDamage, nAddAttackDamagePercent, nDecAttackDamage,
                     nDecAttackDamagePercent, nAbsorbAttackDamagePercent)
};
static_assert(WireSize<MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS> == 80);

// Followed by wMobileItemCount x MobileItemPacketData (whatever the count; no result).
struct MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL {
    // The 16-bit count could name 65,535 items, but FrameCutter accepts no frame above 8,192
    // bytes, so the 10 bytes here and all items together have to fit within that. A count of 0
    // means the frame ends after this record.
    QUOR_MSG_PREAMBLE(E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL)
    std::uint16_t wMobileItemCount = 0;
    QUOR_WIRE_RECORD(MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL, Header, Code, wMobileItemCount)
};
static_assert(WireSize<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL> == 10);

// Followed by 1 x MobileItemPacketData.
struct MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE {
    // The item is not a member, so the struct alone holds nothing but Header and Code; a reader
    // has to go on past byte 8 to reach it.
    QUOR_MSG_PREAMBLE(E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE)
    QUOR_WIRE_RECORD(MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE, Header, Code)
};
static_assert(WireSize<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE> == 8);

struct MSG_E_C_REQ_MOBILE_ITEM_WEAR {
    QUOR_MSG_PREAMBLE(E_C_REQ_MOBILE_ITEM_WEAR)
    std::uint16_t wItemSlotIndex = 0;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_MOBILE_ITEM_WEAR, Header, Code, wItemSlotIndex)
};
static_assert(WireSize<MSG_E_C_REQ_MOBILE_ITEM_WEAR> == 10);

// Identical in shape to the other answers that hold only btResult, so Code alone shows which
// request a nine-byte answer belongs to.
struct MSG_E_S_ANS_MOBILE_ITEM_WEAR {
    QUOR_MSG_PREAMBLE(E_S_ANS_MOBILE_ITEM_WEAR)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_MOBILE_ITEM_WEAR, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_MOBILE_ITEM_WEAR> == 9);

// The slot array has a fixed length and travels whole, so the frame is 8 + 1 + 20 x 2 = 49 bytes
// whether one slot or twenty are chosen.
struct MSG_E_C_REQ_MOBILE_ITEM_DESTROY {
    QUOR_MSG_PREAMBLE(E_C_REQ_MOBILE_ITEM_DESTROY)
    std::uint8_t btSelectCnt = 0;
    // The braces start the array as twenty zeros, not as the 0xFFFF filler, so whoever builds the
    // request has to write the filler too. With 3 slots chosen, btSelectCnt is 3, entries 0 to 2
    // hold slots and entries 3 to 19 hold 0xFFFF.
    std::array<std::uint16_t, 20> wItemSlotIndex{};  // slots to destroy; entries beyond the count hold 0xFFFF
    QUOR_WIRE_RECORD(MSG_E_C_REQ_MOBILE_ITEM_DESTROY, Header, Code, btSelectCnt, wItemSlotIndex)
};
static_assert(WireSize<MSG_E_C_REQ_MOBILE_ITEM_DESTROY> == 49);

struct MSG_E_S_ANS_MOBILE_ITEM_DESTROY {
    QUOR_MSG_PREAMBLE(E_S_ANS_MOBILE_ITEM_DESTROY)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_MOBILE_ITEM_DESTROY, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_MOBILE_ITEM_DESTROY> == 9);

struct MSG_E_C_REQ_MOBILE_ITEM_ENCHANT {
    QUOR_MSG_PREAMBLE(E_C_REQ_MOBILE_ITEM_ENCHANT)
    std::uint16_t wItemSlotIndex = 0;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_MOBILE_ITEM_ENCHANT, Header, Code, wItemSlotIndex)
};
static_assert(WireSize<MSG_E_C_REQ_MOBILE_ITEM_ENCHANT> == 10);

// The only one of the item action answers with a second byte, so it is 10 bytes long where the
// wear, destroy and upgrade answers have 9.
struct MSG_E_S_ANS_MOBILE_ITEM_ENCHANT {
    QUOR_MSG_PREAMBLE(E_S_ANS_MOBILE_ITEM_ENCHANT)
    std::uint8_t btResult = 0;
    std::uint8_t btResultLevel = 0;  // new enhance level
    QUOR_WIRE_RECORD(MSG_E_S_ANS_MOBILE_ITEM_ENCHANT, Header, Code, btResult, btResultLevel)
};
static_assert(WireSize<MSG_E_S_ANS_MOBILE_ITEM_ENCHANT> == 10);

// Both slots are 16-bit and adjacent, so exchanging them keeps the size at 12 and would turn the
// material into the item. The material comes first on the wire.
struct MSG_E_C_REQ_MOBILE_ITEM_UPGRADE {
    QUOR_MSG_PREAMBLE(E_C_REQ_MOBILE_ITEM_UPGRADE)
    std::uint16_t wMixerSlotIndex = 0;  // mix material
    std::uint16_t wItemSlotIndex = 0;   // item mixed
    QUOR_WIRE_RECORD(MSG_E_C_REQ_MOBILE_ITEM_UPGRADE, Header, Code, wMixerSlotIndex, wItemSlotIndex)
};
static_assert(WireSize<MSG_E_C_REQ_MOBILE_ITEM_UPGRADE> == 12);

struct MSG_E_S_ANS_MOBILE_ITEM_UPGRADE {
    QUOR_MSG_PREAMBLE(E_S_ANS_MOBILE_ITEM_UPGRADE)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_MOBILE_ITEM_UPGRADE, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_MOBILE_ITEM_UPGRADE> == 9);

// A notification from the client with no body; no answer record is declared for it here.
struct MSG_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE {
    QUOR_MSG_PREAMBLE(E_C_NOTIFY_MOBILE_INVENTORY_CLOSE)
    QUOR_WIRE_RECORD(MSG_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE, Header, Code)
};
static_assert(WireSize<MSG_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE> == 8);

// Five 16-bit counts make up the body, 8 + 5 x 2 = 18 bytes. The order is kills, life potions,
// mana potions, power scrolls, defense scrolls, and since the widths are equal the size assert
// cannot detect a swap.
struct MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC {
    QUOR_MSG_PREAMBLE(E_C_REQ_INFINITE_TOWER_STAGE_SYNC)
    std::uint16_t wKillMonCount = 0;
    std::uint16_t wUseLifePotionCount = 0;
    std::uint16_t wUseManaPotionCount = 0;
    std::uint16_t wUsePowerScrollCount = 0;
    std::uint16_t wUseDefenseScrollCount = 0;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC, Header, Code, wKillMonCount, wUseLifePotionCount,
                     wUseManaPotionCount, wUsePowerScrollCount, wUseDefenseScrollCount)
};
static_assert(WireSize<MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC> == 18);

// Returns a result only; none of the counts from the request is echoed, so there is nothing in it
// to compare them with.
struct MSG_E_S_ANS_INFINITE_TOWER_STAGE_SYNC {
    QUOR_MSG_PREAMBLE(E_S_ANS_INFINITE_TOWER_STAGE_SYNC)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_INFINITE_TOWER_STAGE_SYNC, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_INFINITE_TOWER_STAGE_SYNC> == 9);

struct MSG_E_C_REQ_INFINITE_TOWER_STAGE_ENTER {
    QUOR_MSG_PREAMBLE(E_C_REQ_INFINITE_TOWER_STAGE_ENTER)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_INFINITE_TOWER_STAGE_ENTER, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_INFINITE_TOWER_STAGE_ENTER> == 8);

// Carries two stage numbers that must not be mixed up: wStageIndex is the stage itself, while
// wTableStageIndex selects the table row. Both are 16-bit, so a swap would go unnoticed by the
// assert: 8 + 1 + 2 + 2 + 7 x 4 = 41.
struct MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER {
    QUOR_MSG_PREAMBLE(E_S_ANS_INFINITE_TOWER_STAGE_ENTER)
    std::uint8_t btResult = 0;
    std::uint16_t wStageIndex = 0;       // tower stage, from 1
    std::uint16_t wTableStageIndex = 0;  // row of the tower stage table
    std::int32_t nMonLevel = 0;
    std::int32_t nMonHP = 0;
    std::int32_t nDamageMin = 0;
    std::int32_t nDamageMax = 0;
    std::int32_t nDefense = 0;
    std::int32_t nAttackRating = 0;
    std::int32_t nSuccessfulBlocking = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER, Header, Code, btResult, wStageIndex,
                     wTableStageIndex, nMonLevel, nMonHP, nDamageMin, nDamageMax, nDefense, nAttackRating,
                     nSuccessfulBlocking)
};
static_assert(WireSize<MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER> == 41);

// As in MSG_E_C_REQ_DUNGEON_FINISH, btResult is two bytes wide, which makes this request 10 bytes
// and not 9.
struct MSG_E_C_REQ_INFINITE_TOWER_STAGE_FINISH {
    QUOR_MSG_PREAMBLE(E_C_REQ_INFINITE_TOWER_STAGE_FINISH)
    std::uint16_t btResult = 0;  // finish type
    QUOR_WIRE_RECORD(MSG_E_C_REQ_INFINITE_TOWER_STAGE_FINISH, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_C_REQ_INFINITE_TOWER_STAGE_FINISH> == 10);

// Followed by 3 x DivazudeDevudRewardItemInfo after the inline one.
struct MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH {
    // The experience values are unsigned here but signed in MSG_E_S_ANS_DUNGEON_REWARD, so code
    // serving both has to convert deliberately.
    QUOR_MSG_PREAMBLE(E_S_ANS_INFINITE_TOWER_STAGE_FINISH)
    std::uint8_t btResult = 0;
    std::uint32_t nGetExp = 0;
    std::uint8_t btBeforeLevel = 0;
    std::uint8_t btAfterLevel = 0;
    std::uint32_t dwMobileExp = 0;
    std::uint32_t dwLevelUpExp = 0;
    std::uint32_t dwGetPoint = 0;
    std::uint32_t dwTotalPoint = 0;
    // The first of four rewards. MsgRuns::kTowerFinishRewards counts only the three behind the
    // record, so a loop over the run alone misses this one.
    DivazudeDevudRewardItemInfo rewardItem;  // held inline
    QUOR_WIRE_RECORD(MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH, Header, Code, btResult, nGetExp, btBeforeLevel,
                     btAfterLevel, dwMobileExp, dwLevelUpExp, dwGetPoint, dwTotalPoint, rewardItem)
};
// The fields before rewardItem come to 31 bytes, which leaves 5 for the reward itself. With three
// more behind the record the whole frame is 36 + 3 x 5 = 51 bytes.
static_assert(WireSize<MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH> == 36);

struct MSG_E_C_REQ_INFINITE_TOWER_STAGE_REWARD {
    QUOR_MSG_PREAMBLE(E_C_REQ_INFINITE_TOWER_STAGE_REWARD)
    std::uint8_t btRewardSelect = 0;  // chosen reward slot
    QUOR_WIRE_RECORD(MSG_E_C_REQ_INFINITE_TOWER_STAGE_REWARD, Header, Code, btRewardSelect)
};
static_assert(WireSize<MSG_E_C_REQ_INFINITE_TOWER_STAGE_REWARD> == 9);

struct MSG_E_S_ANS_INFINITE_TOWER_STAGE_REWARD {
    QUOR_MSG_PREAMBLE(E_S_ANS_INFINITE_TOWER_STAGE_REWARD)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_INFINITE_TOWER_STAGE_REWARD, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_INFINITE_TOWER_STAGE_REWARD> == 9);

struct MSG_E_C_REQ_INFINITE_TOWER_STAGE_EXIT {
    QUOR_MSG_PREAMBLE(E_C_REQ_INFINITE_TOWER_STAGE_EXIT)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_INFINITE_TOWER_STAGE_EXIT, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_INFINITE_TOWER_STAGE_EXIT> == 8);

struct MSG_E_S_ANS_INFINITE_TOWER_STAGE_EXIT {
    QUOR_MSG_PREAMBLE(E_S_ANS_INFINITE_TOWER_STAGE_EXIT)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_INFINITE_TOWER_STAGE_EXIT, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_INFINITE_TOWER_STAGE_EXIT> == 9);

struct MSG_E_C_REQ_INFINITE_TOWER_RANKING_INFO {
    QUOR_MSG_PREAMBLE(E_C_REQ_INFINITE_TOWER_RANKING_INFO)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_INFINITE_TOWER_RANKING_INFO, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_INFINITE_TOWER_RANKING_INFO> == 8);

// Followed by 10 x RankingInfo (top ranks), 3 x RankingInfo (around the player) and a 40-byte
// time text "yyyy-MM-dd HH:mm", zero-filled.
struct MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO {
    // The record holds no count for what follows: a reader uses MsgRuns::kRankingTop and
    // kRankingAround, and the time text starts only after all 10 + 3 = 13 entries. Changing either
    // constant moves the text as well.
    QUOR_MSG_PREAMBLE(E_S_ANS_INFINITE_TOWER_RANKING_INFO)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO> == 9);

// Declared by the protocol; has no code and is never sent.
struct MSG_E_C_REQ_INFINITE_TOWER_STAGE_SELECT {
    // This preamble declares no kCode and leaves Code at 0. The record is still part of
    // AllMessageRecords, so a template that walks that list and uses T::kCode for every entry
    // would not compile.
    QUOR_MSG_PREAMBLE_NO_CODE
    QUOR_WIRE_RECORD(MSG_E_C_REQ_INFINITE_TOWER_STAGE_SELECT, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_INFINITE_TOWER_STAGE_SELECT> == 8);

// Declared by the protocol; has no code and is never read.
struct MSG_E_S_ANS_INFINITE_TOWER_STAGE_SELECT {
    QUOR_MSG_PREAMBLE_NO_CODE
    std::uint8_t btResult = 0;
    // Signed, unlike wStageIndex next to it, so it can hold a negative number.
    std::int16_t sMoveCount = 0;
    std::uint16_t wStageIndex = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_INFINITE_TOWER_STAGE_SELECT, Header, Code, btResult, sMoveCount, wStageIndex)
};
static_assert(WireSize<MSG_E_S_ANS_INFINITE_TOWER_STAGE_SELECT> == 13);

}  // namespace quor
