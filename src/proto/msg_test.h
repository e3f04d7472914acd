/*
 * Records for the game server's test commands and their answers, built and read through NetUtil
 * and WireReader like other messages. Three of the requests consist of Size and Code alone, so the
 * code is the whole command. The answers declared here add one result byte, while two requests are
 * answered with a record from msg_main.h. No runs are declared to follow any of them.
 */
#pragma once

// Test-command messages of the game server.

#include <array>
#include <cstdint>

#include "proto/msg_common.h"

namespace quor {

// Its answer 900002 is read as MSG_E_S_MAIN_ANS_REG_ACCOUNT.
struct MSG_E_C_REQ_TEST_SET_MOBILE_INFO {
    // Nothing follows the 8-byte prefix, so a record fresh from NetUtil::NewMessage is complete
    // and can be framed as it is.
    QUOR_MSG_PREAMBLE(E_C_REQ_TEST_SET_MOBILE_INFO)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_TEST_SET_MOBILE_INFO, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_TEST_SET_MOBILE_INFO> == 8);

// Its answer 900004 is read as MSG_E_S_MAIN_ANS_REG_ACCOUNT.
struct MSG_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET {
    // The account name fills bytes 8 to 29 and the character name bytes 30 to 51, 11 UTF-16 units
    // each.
    QUOR_MSG_PREAMBLE(E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET)
    WText<22> accountname;
    WText<22> charName;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET, Header, Code, accountname, charName)
};
static_assert(WireSize<MSG_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET> == 52);

struct MSG_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM {
    QUOR_MSG_PREAMBLE(E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM> == 8);

// Has the same 9-byte layout as the other two answers below, so only Code shows which command was
// answered.
struct MSG_E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM {
    QUOR_MSG_PREAMBLE(E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM> == 9);

struct MSG_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY {
    QUOR_MSG_PREAMBLE(E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY)
    QUOR_WIRE_RECORD(MSG_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY, Header, Code)
};
static_assert(WireSize<MSG_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY> == 8);

struct MSG_E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY {
    QUOR_MSG_PREAMBLE(E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY> == 9);

struct MSG_E_C_REQ_TEST_CHEAT_MSG {
    QUOR_MSG_PREAMBLE(E_C_REQ_TEST_CHEAT_MSG)
    WText<510> Msg;  // a test command line
    // Msg goes out as a full 510 bytes whatever the command's length, giving 8 + 510 = 518.
    QUOR_WIRE_RECORD(MSG_E_C_REQ_TEST_CHEAT_MSG, Header, Code, Msg)
};
static_assert(WireSize<MSG_E_C_REQ_TEST_CHEAT_MSG> == 518);

struct MSG_E_S_ANS_TEST_CHEAT_MSG {
    QUOR_MSG_PREAMBLE(E_S_ANS_TEST_CHEAT_MSG)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_TEST_CHEAT_MSG, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_ANS_TEST_CHEAT_MSG> == 9);

}  // namespace quor
