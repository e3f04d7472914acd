#pragma once

#include <cstdint>
#include <string>

#include "engine/date_time.h"

namespace quor {

enum class eDungeonTicketState : int { Use = 0, Used = 1, Expires = 2, Empty = 255 };

// One dungeon key. Its time left runs on the real-time clock (RealTimeSinceStartup).
class DungeonTicketData {
public:
    std::string get_data_time_string;  // when the key was obtained, as the server sent it
    eDungeonTicketState ticket_state = eDungeonTicketState::Empty;
    int remainSeconds_ = 0;                // seconds left when received
    float get_expire_time_startup = 0.0f;  // moment of expiry in real seconds since start-up

    DungeonTicketData() = default;
    // Expiry = the real seconds since start-up now + remainSeconds.
    DungeonTicketData(std::string getTicketStr, int remainSeconds, eDungeonTicketState s);

    // Time left in seconds (negative once expired).
    double GetRemainDiffTime() const;
    // The local date and time now plus the time left (whole seconds).
    engine::DateTime GetExpireDateNowTime() const;
};

}  // namespace quor
