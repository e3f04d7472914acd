#pragma once

// Every wire record of both servers, and the fixed lengths of the runs that follow some answers.

#include <cstddef>

#include "proto/msg_game.h"
#include "proto/msg_header.h"
#include "proto/msg_main.h"
#include "proto/msg_sub_records.h"
#include "proto/msg_test.h"
#include "proto/sever_define.h"

namespace quor {

// Fixed run lengths (the variable runs take their count from a field of the record).
struct MsgRuns {
    static constexpr std::size_t kCharacterEquipment = SeverDefine::EQUIPMENT_LENGTH;  // after 10006
    static constexpr std::size_t kRegisteredSlots = 20;                                // after 1008
    static constexpr std::size_t kRegisteredSlotOne = 1;                               // after 1006
    static constexpr std::size_t kDungeonRewards = 10;                                 // after 10012
    static constexpr std::size_t kTowerTickets = 50;       // after 10020 in the tower game type
    static constexpr std::size_t kTowerFinishRewards = 3;  // after 10038, past the inline one
    static constexpr std::size_t kRankingTop = 10;         // after 10044
    static constexpr std::size_t kRankingAround = 3;       // after the top ranks
    using RankingTime = WText<40>;                         // last of 10044
    using LastTowerFail = std::uint8_t;                    // last of 10020, tower game type
};

template <class... T>
struct WireTypeList {
    static constexpr std::size_t kCount = sizeof...(T);
};

// Every message record (with or without a code of its own).
using AllMessageRecords = WireTypeList<
    // common
    MSG_E_C_REQ_EXIT, MSG_E_C_NOTIFY_HEARTBEAT, MSG_E_C_REQ_RECONNECT, MSG_E_S_ANS_RECONNECT,
    // main server
    MSG_E_C_MAIN_REQ_REG_MOBILE_KEY, MSG_E_S_MAIN_ANS_REG_MOBILE_KEY, MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST,
    MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST, MSG_E_C_MAIN_REQ_REG_CHARACTER, MSG_E_S_MAIN_ANS_REG_CHARACTER,
    MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER, MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER, MSG_E_C_MAIN_REQ_DEL_CHARACTER,
    MSG_E_S_MAIN_ANS_DEL_CHARACTER, MSG_E_C_MAIN_REQ_REG_AGREE, MSG_E_S_MAIN_ANS_REG_AGREE, MSG_E_C_REQ_ID_PW,
    MSG_E_C_REQ_GLOBAL_ID_PW, MSG_E_S_ANS_ID_PW, MSG_E_C_MAIN_REQ_REG_ACCOUNT, MSG_E_S_MAIN_ANS_REG_ACCOUNT,
    // game server
    MSG_E_C_REQ_CHARACTER, MSG_E_S_ANS_CHARACTER, MSG_E_C_REQ_DUNGEON_ENTER, MSG_E_S_ANS_DUNGEON_ENTER,
    MSG_E_C_REQ_DUNGEON_FINISH, MSG_E_S_ANS_DUNGEON_FINISH, MSG_E_C_REQ_DUNGEON_REWARD,
    MSG_E_S_ANS_DUNGEON_REWARD, MSG_E_C_REQ_DUNGEON_EXIT, MSG_E_S_ANS_DUNGEON_EXIT, MSG_E_C_REQ_GAMBLE_START,
    MSG_E_S_ANS_GAMBLE_START, MSG_E_C_REQ_GAMBLE_HISTORY, MSG_E_S_ANS_GAMBLE_HISTORY,
    MSG_E_C_REQ_MOBILE_ITEM_INFO_LOAD, MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD,
    MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS, MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL,
    MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE, MSG_E_C_REQ_MOBILE_ITEM_WEAR, MSG_E_S_ANS_MOBILE_ITEM_WEAR,
    MSG_E_C_REQ_MOBILE_ITEM_DESTROY, MSG_E_S_ANS_MOBILE_ITEM_DESTROY, MSG_E_C_REQ_MOBILE_ITEM_ENCHANT,
    MSG_E_S_ANS_MOBILE_ITEM_ENCHANT, MSG_E_C_REQ_MOBILE_ITEM_UPGRADE, MSG_E_S_ANS_MOBILE_ITEM_UPGRADE,
    MSG_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE, MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC,
    MSG_E_S_ANS_INFINITE_TOWER_STAGE_SYNC, MSG_E_C_REQ_INFINITE_TOWER_STAGE_ENTER,
    MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER, MSG_E_C_REQ_INFINITE_TOWER_STAGE_FINISH,
    MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH, MSG_E_C_REQ_INFINITE_TOWER_STAGE_REWARD,
    MSG_E_S_ANS_INFINITE_TOWER_STAGE_REWARD, MSG_E_C_REQ_INFINITE_TOWER_STAGE_EXIT,
    MSG_E_S_ANS_INFINITE_TOWER_STAGE_EXIT, MSG_E_C_REQ_INFINITE_TOWER_RANKING_INFO,
    MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO, MSG_E_C_REQ_INFINITE_TOWER_STAGE_SELECT,
    MSG_E_S_ANS_INFINITE_TOWER_STAGE_SELECT,
    // test commands
    MSG_E_C_REQ_TEST_SET_MOBILE_INFO, MSG_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET,
    MSG_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM, MSG_E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM,
    MSG_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY, MSG_E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY,
    MSG_E_C_REQ_TEST_CHEAT_MSG, MSG_E_S_ANS_TEST_CHEAT_MSG>;

// Every sub-record, and the frame prefixes.
using AllSubRecords =
    WireTypeList<MSG_HEADER, MSG_CODE, CharacterListBaseInfo, MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA,
                 EQUIITEMDATA, RewardItemInfo, GambleHistoryInfo, DungeonTicketInfo, MobileItemPacketData,
                 DivazudeDevudRewardItemInfo, RankingInfo, USEITEMINFO, SimpleItemInfo>;

}  // namespace quor
