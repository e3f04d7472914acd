/*
 * Fixed-length records for the frames exchanged with the main server; each lists its wire fields
 * in a QUOR_WIRE_RECORD. A request starts from NetUtil::NewMessage, which fills in Size and Code,
 * then gets its other fields and goes through BuildFrame or StructureToPtr. On receipt,
 * NetUtil::ReadCode gives the Code that selects the record, and WireReader loads it and then any
 * sub-records, which start at the record's wire size. The static_asserts stop the build when a
 * field is added, dropped or resized, but swapping two fields keeps the total and goes unnoticed.
 */
#pragma once

// Main-server messages: device key, account login, character list, character slots, terms.

#include <cstdint>

#include "proto/msg_common.h"
#include "proto/msg_sub_records.h"

namespace quor {

struct MSG_E_C_MAIN_REQ_REG_MOBILE_KEY {
    QUOR_MSG_PREAMBLE(E_C_MAIN_REQ_REG_MOBILE_KEY)
    WText<510> key;
    QUOR_WIRE_RECORD(MSG_E_C_MAIN_REQ_REG_MOBILE_KEY, Header, Code, key)
};
// Size and Code take 8 bytes and the text 510, which is 255 UTF-16 units. The frame has this
// length however short the key is.
static_assert(WireSize<MSG_E_C_MAIN_REQ_REG_MOBILE_KEY> == 518);

struct MSG_E_S_MAIN_ANS_REG_MOBILE_KEY {
    QUOR_MSG_PREAMBLE(E_S_MAIN_ANS_REG_MOBILE_KEY)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_MAIN_ANS_REG_MOBILE_KEY, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_MAIN_ANS_REG_MOBILE_KEY> == 9);

struct MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST {
    QUOR_MSG_PREAMBLE(E_C_MAIN_REQ_LOAD_CHARACTERLIST)
    WText<22> accountid;
    std::uint16_t worldidx = 0;  // server of the PC game
    QUOR_WIRE_RECORD(MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST, Header, Code, accountid, worldidx)
};
static_assert(WireSize<MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST> == 32);

// Followed by btCharacterCount x CharacterListBaseInfo.
struct MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST {
    // The record is 34 bytes and a CharacterListBaseInfo is 26, so with 3 characters the runs fill
    // bytes 34 to 111 and the frame is 112 bytes long.
    QUOR_MSG_PREAMBLE(E_S_MAIN_ANS_LOAD_CHARACTERLIST)
    std::uint8_t btResult = 0;
    // Starts at wire offset 9, straight after the one-byte btResult. The wire form has no padding,
    // so the struct's memory must not be copied to or from a frame as a block.
    std::uint16_t nWorldIdx = 0;
    WText<22> accountname;
    // The count to hand to WireReader::ReadRun, so this record has to be read before its runs.
    // With 0, nothing follows.
    std::uint8_t btCharacterCount = 0;
    QUOR_WIRE_RECORD(MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST, Header, Code, btResult, nWorldIdx, accountname,
                     btCharacterCount)
};
static_assert(WireSize<MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST> == 34);

struct MSG_E_C_MAIN_REQ_REG_CHARACTER {
    QUOR_MSG_PREAMBLE(E_C_MAIN_REQ_REG_CHARACTER)
    WText<510> key;
    std::uint8_t slotindex = 0;
    WText<22> accountname;
    std::uint16_t worldidx = 0;
    WText<22> charname;
    std::uint8_t btClass = 0;  // server class byte
    std::uint8_t btTicketState = 0;
    QUOR_WIRE_RECORD(MSG_E_C_MAIN_REQ_REG_CHARACTER, Header, Code, key, slotindex, accountname, worldidx,
                     charname, btClass, btTicketState)
};
static_assert(WireSize<MSG_E_C_MAIN_REQ_REG_CHARACTER> == 567);

// Followed by one account slot (MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA).
struct MSG_E_S_MAIN_ANS_REG_CHARACTER {
    // With its one 178-byte slot the whole frame is 10 + 178 = 188 bytes.
    QUOR_MSG_PREAMBLE(E_S_MAIN_ANS_REG_CHARACTER)
    std::uint8_t btResult = 0;
    std::uint8_t btSlotIndex = 0;
    QUOR_WIRE_RECORD(MSG_E_S_MAIN_ANS_REG_CHARACTER, Header, Code, btResult, btSlotIndex)
};
static_assert(WireSize<MSG_E_S_MAIN_ANS_REG_CHARACTER> == 10);

// As long as MSG_E_C_MAIN_REQ_DEL_CHARACTER, 519 bytes, but here the single byte comes before the
// key and there after it. Only Code tells the two apart.
struct MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER {
    QUOR_MSG_PREAMBLE(E_C_MAIN_REQ_LOAD_REG_CHARACTER)
    std::uint8_t FirstConnect = 0;  // 1 when the device key was just created
    WText<510> key;
    QUOR_WIRE_RECORD(MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER, Header, Code, FirstConnect, key)
};
static_assert(WireSize<MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER> == 519);

// Followed by 20 account slots, slot 0 first.
struct MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER {
    // No field carries the number of slots, so the reader must supply 20 itself. The whole frame
    // is 9 + 20 x 178 = 3569 bytes.
    QUOR_MSG_PREAMBLE(E_S_MAIN_ANS_LOAD_REG_CHARACTER)
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER> == 9);

struct MSG_E_C_MAIN_REQ_DEL_CHARACTER {
    QUOR_MSG_PREAMBLE(E_C_MAIN_REQ_DEL_CHARACTER)
    WText<510> key;
    std::uint8_t slotindex = 0;
    QUOR_WIRE_RECORD(MSG_E_C_MAIN_REQ_DEL_CHARACTER, Header, Code, key, slotindex)
};
static_assert(WireSize<MSG_E_C_MAIN_REQ_DEL_CHARACTER> == 519);

struct MSG_E_S_MAIN_ANS_DEL_CHARACTER {
    QUOR_MSG_PREAMBLE(E_S_MAIN_ANS_DEL_CHARACTER)
    std::uint8_t btResult = 0;
    std::uint8_t btSlotIndex = 0;
    // Starts at wire offset 10 here, but at 9 in MSG_E_S_ANS_ID_PW, which has no slot byte.
    std::int32_t nUUID = 0;  // user id
    QUOR_WIRE_RECORD(MSG_E_S_MAIN_ANS_DEL_CHARACTER, Header, Code, btResult, btSlotIndex, nUUID)
};
static_assert(WireSize<MSG_E_S_MAIN_ANS_DEL_CHARACTER> == 14);

struct MSG_E_C_MAIN_REQ_REG_AGREE {
    QUOR_MSG_PREAMBLE(E_C_MAIN_REQ_REG_AGREE)
    std::uint8_t btSlotIndex = 0;
    WText<22> szAccountName;
    QUOR_WIRE_RECORD(MSG_E_C_MAIN_REQ_REG_AGREE, Header, Code, btSlotIndex, szAccountName)
};
static_assert(WireSize<MSG_E_C_MAIN_REQ_REG_AGREE> == 31);

struct MSG_E_S_MAIN_ANS_REG_AGREE {
    QUOR_MSG_PREAMBLE(E_S_MAIN_ANS_REG_AGREE)
    std::uint8_t btResult = 0;
    std::uint8_t btSlotIndex = 0;
    QUOR_WIRE_RECORD(MSG_E_S_MAIN_ANS_REG_AGREE, Header, Code, btResult, btSlotIndex)
};
static_assert(WireSize<MSG_E_S_MAIN_ANS_REG_AGREE> == 10);

// Account login, Korean edition (ID and password). Travels on the main-server connection.
struct MSG_E_C_REQ_ID_PW {
    // The id holds 11 UTF-16 units and the password 21, one more each than SeverDefine's
    // MAX_LOGIN_ID_SIZE of 10 and MAX_PASSWORD_SIZE of 20.
    QUOR_MSG_PREAMBLE(E_C_REQ_ID_PW)
    WText<22> szId;
    WText<42> szPassword;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_ID_PW, Header, Code, szId, szPassword)
};
static_assert(WireSize<MSG_E_C_REQ_ID_PW> == 72);

// Account login, global edition (platform token); same code as MSG_E_C_REQ_ID_PW.
struct MSG_E_C_REQ_GLOBAL_ID_PW {
    // Because the code is shared, Code alone cannot select the layout. The two forms differ in
    // length, 72 bytes against 4134.
    QUOR_MSG_PREAMBLE(E_C_REQ_ID_PW)
    std::int32_t nGameAccountNo = 0;
    // Room for 2048 UTF-16 units. A token that does not fit makes NetUtil::StructureToPtr fail; it
    // is not sent cut short.
    WText<4096> szToken;  // platform login token
    WText<22> szId;
    std::int32_t UUID = 0;
    QUOR_WIRE_RECORD(MSG_E_C_REQ_GLOBAL_ID_PW, Header, Code, nGameAccountNo, szToken, szId, UUID)
};
static_assert(WireSize<MSG_E_C_REQ_GLOBAL_ID_PW> == 4134);

struct MSG_E_S_ANS_ID_PW {
    QUOR_MSG_PREAMBLE(E_S_ANS_ID_PW)
    std::uint8_t btResult = 0;
    std::int32_t nUUID = 0;
    QUOR_WIRE_RECORD(MSG_E_S_ANS_ID_PW, Header, Code, btResult, nUUID)
};
static_assert(WireSize<MSG_E_S_ANS_ID_PW> == 13);

// Declared by the protocol; has no code and is never sent.
struct MSG_E_C_MAIN_REQ_REG_ACCOUNT {
    // Without a kCode, NetUtil::NewMessage fills in Header.Size and leaves Code at its initial
    // value.
    QUOR_MSG_PREAMBLE_NO_CODE
    WText<510> key;
    std::uint8_t btSlotIndex = 0;
    WText<22> accountid;
    QUOR_WIRE_RECORD(MSG_E_C_MAIN_REQ_REG_ACCOUNT, Header, Code, key, btSlotIndex, accountid)
};
static_assert(WireSize<MSG_E_C_MAIN_REQ_REG_ACCOUNT> == 541);

// The reading form of the test answers 900002 and 900004.
struct MSG_E_S_MAIN_ANS_REG_ACCOUNT {
    // One record serves two answers, so no single code could be tied to it; the caller picks it
    // after looking at the frame's Code.
    QUOR_MSG_PREAMBLE_NO_CODE
    std::uint8_t btResult = 0;
    QUOR_WIRE_RECORD(MSG_E_S_MAIN_ANS_REG_ACCOUNT, Header, Code, btResult)
};
static_assert(WireSize<MSG_E_S_MAIN_ANS_REG_ACCOUNT> == 9);

}  // namespace quor
