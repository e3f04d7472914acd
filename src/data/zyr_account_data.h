#pragma once

// One account slot linked to the device, one entry of a browsed character list, and the monster
// correction of the dungeon being entered.

#include <cstdint>
#include <string>

#include "proto/wire_text.h"

namespace quor {

class ZyrAccountData {
public:
    int Num = 0;               // slot number 0..19, fixed at creation
    std::string AccountID;     // PC-game account id; empty = free slot
    std::string MainCharName;  // character registered to the slot
    std::uint16_t MainCharWorldIdx = 0;
    int MainCharLevel = 0;
    int MainCharSvrClass = 0;   // the server's class byte
    int MainCharBaseClass = 0;  // base class, -1 after a reset
    int MainCharCharClass = 0;  // full class, -1 after a reset
    int MainCharTicketState = 0;
    std::string ServerIP;  // game-server host of the slot
    int Port = 0;

    // The fields as the main server sent them (every unit, padding included); requests that name
    // the slot's account or character send these back unchanged. Set from the texts when the
    // slot is filled locally.
    WText<22> AccountIDWire;
    WText<22> MainCharNameWire;

    explicit ZyrAccountData(int num = 0) : Num(num) {}

    // Empties id and name, zeroes world and level, the three class fields -1; keeps Num, host, port and
    // the ticket state.
    void Reset();
    // Stores id, name, world, level, server class and ticket state and derives the classes from
    // the server class. The host and port are not stored.
    void SetData(const std::string& id, const std::string& charName, std::uint16_t world, int level,
                 int svrClass, const std::string& host, int port, int ticketState);

    bool Occupied() const { return !AccountID.empty(); }
};

class ZyrAccountCharInfo {
public:
    std::string AccountName;
    std::string CharName;
    std::uint8_t SvrClass = 0;   // server class byte
    std::uint8_t BaseClass = 0;  // base class
    std::uint8_t CharClass = 0;  // full class
    std::uint16_t Level = 0;
    std::uint16_t WolrdIdx = 0;
    std::uint8_t btHaveTicket = 0;  // passed back unchanged on registration

    // The names as they go back to the main server on registration.
    WText<22> AccountNameWire;
    WText<22> CharNameWire;
};

// The factors monster creation multiplies the monster table's values by.
class DungeonMonsterCorrectData {
public:
    std::int32_t nMonLevel = 30;
    std::int32_t nMonHP = 80;
    std::int32_t nDamageMin = 48;
    std::int32_t nDamageMax = 48;
    std::int32_t nDefense = 41;
    std::int32_t nAttackRating = 150;
    std::int32_t nSuccessfulBlocking = 55;
};

}  // namespace quor
