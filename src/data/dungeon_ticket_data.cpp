/*
 * Keeps a key's expiry as a moment on the real-time clock, from which the time left and the expiry
 * date are worked out on request.
 */
#include "data/dungeon_ticket_data.h"

#include <cmath>

#include "data/real_time.h"

namespace quor {

DungeonTicketData::DungeonTicketData(std::string getTicketStr, int remainSeconds, eDungeonTicketState s)
    : get_data_time_string(std::move(getTicketStr)),
      ticket_state(s),
      remainSeconds_(remainSeconds),
      get_expire_time_startup(static_cast<float>(RealTimeSinceStartup() + remainSeconds)) {}

double DungeonTicketData::GetRemainDiffTime() const {
    return static_cast<double>(get_expire_time_startup) - RealTimeSinceStartup();
}

engine::DateTime DungeonTicketData::GetExpireDateNowTime() const {
    const engine::DateTime now = engine::LocalNow();
    // Truncation goes toward zero: 90.7 seconds left add 90, and -0.5 adds 0.
    const auto left = static_cast<std::int64_t>(std::trunc(GetRemainDiffTime()));
    engine::DateTime t = engine::DateTime::FromEpochSeconds(now.ToEpochSeconds() + left);
    t.millisecond = now.millisecond;
    return t;
}

}  // namespace quor
