/*
 * Two lists of names kept as macros, so that one list can generate several pieces of code. The
 * includer passes a one-argument macro as X, and the preprocessor expands it once per name, in the
 * order written. Nothing is put between the expansions, so the passed macro must bring its own
 * commas or semicolons.
 */
#pragma once

// The answers the connection manager handles, by connection: one handler each
// (NetManager::Recv_<name>, net_manager_dispatch.cpp), found by the answer's code. A code that is
// not listed is logged and ignored.

#define QUOR_MAIN_ANSWERS(X)           \
    X(E_S_MAIN_ANS_REG_MOBILE_KEY)     \
    X(E_S_MAIN_ANS_LOAD_CHARACTERLIST) \
    X(E_S_MAIN_ANS_REG_CHARACTER)      \
    X(E_S_MAIN_ANS_LOAD_REG_CHARACTER) \
    X(E_S_MAIN_ANS_DEL_CHARACTER)      \
    X(E_S_MAIN_ANS_REG_AGREE)          \
    X(E_S_ANS_ID_PW)

// Each line but the last ends in a backslash, which joins the list into one macro. A name added at
// the end needs a backslash on the line before it, and a // comment inside would swallow the names
// after it.
#define QUOR_GAME_ANSWERS(X)                 \
    X(E_S_ANS_EXIT)                          \
    X(E_C_NOTIFY_HEARTBEAT)                  \
    X(E_S_ANS_RECONNECT)                     \
    X(E_S_ANS_CHARACTER)                     \
    X(E_S_ANS_DUNGEON_ENTER)                 \
    X(E_S_ANS_DUNGEON_FINISH)                \
    X(E_S_ANS_DUNGEON_REWARD)                \
    X(E_S_ANS_DUNGEON_EXIT)                  \
    X(E_S_ANS_GAMBLE_START)                  \
    X(E_S_ANS_GAMBLE_HISTORY)                \
    X(E_S_ANS_MOBILE_ITEM_INFO_LOAD)         \
    X(E_S_NOTIFY_MOBILE_CHARACTER_STATUS)    \
    X(E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL)  \
    X(E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE)  \
    X(E_S_ANS_MOBILE_ITEM_WEAR)              \
    X(E_S_ANS_MOBILE_ITEM_DESTROY)           \
    X(E_S_ANS_MOBILE_ITEM_ENCHANT)           \
    X(E_S_ANS_MOBILE_ITEM_UPGRADE)           \
    X(E_S_ANS_INFINITE_TOWER_STAGE_SYNC)     \
    X(E_S_ANS_INFINITE_TOWER_STAGE_REWARD)   \
    X(E_S_ANS_INFINITE_TOWER_STAGE_ENTER)    \
    X(E_S_ANS_INFINITE_TOWER_STAGE_FINISH)   \
    X(E_S_ANS_INFINITE_TOWER_STAGE_EXIT)     \
    X(E_S_ANS_INFINITE_TOWER_RANKING_INFO)   \
    X(E_S_ANS_TEST_SET_MOBILE_INFO)          \
    X(E_S_ANS_TEST_ADD_MOBILE_DUNGEONTICKET) \
    X(E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM)  \
    X(E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY)   \
    X(E_S_ANS_TEST_CHEAT_MSG)
