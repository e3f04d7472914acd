/*
 * Draws one key row: its date text and a coloured state or time left. UpdateSlot computes the
 * remaining seconds from the expiry time and the running clock, then lets StateText choose the
 * wording.
 */
#include "lobby/ui_key_slot.h"

#include <cstdint>
#include <optional>

#include "data/real_time.h"
#include "engine/format.h"
#include "engine/ui/label.h"
#include "lobby/lobby_screen_support.h"

namespace quor {

using namespace lobbyscreens;

std::optional<std::string> UIKeySlot::StateText(eDungeonTicketState state, double r) {
    if (state == eDungeonTicketState::Use && r <= 0.0) state = eDungeonTicketState::Expires;
    switch (state) {
        case eDungeonTicketState::Use: {
            // Fractions of a second are dropped and only the largest unit is shown: 90000 seconds
            // count as a day, 5400 as 1 hour, 300 as 5 minutes.
            const auto total = static_cast<int64_t>(r);
            const int64_t days = total / 86400;
            const int64_t hours = (total % 86400) / 3600;
            const int64_t minutes = (total % 3600) / 60;
            const int64_t seconds = total % 60;
            const std::string f = Text(5061);
            if (days >= 1) return "[FFFFFFFF]" + Text(1975);
            if (hours > 0) return "[8E7E7EFF]" + engine::Format(f, hours, Text(5062), "");
            if (minutes > 0) return "[8E7E7EFF]" + engine::Format(f, minutes, Text(5063), "");
            // Under a minute the text shows a fixed "1" with the unit text of the minutes case, so
            // 59 and 5 seconds read the same.
            if (seconds > 0) return "[FF0000FF]" + engine::Format(f, "1", Text(5063), " " + Text(5064));
            return "[8E7E7EFF]" + engine::Format(f, "", "", "");
        }
        case eDungeonTicketState::Used:
            return "[079680FF]" + Text(5065);
        case eDungeonTicketState::Expires:
            return "[726464FF]" + Text(5066);
        case eDungeonTicketState::Empty:
            return std::string();
    }
    // Reached by a value outside the enum; UpdateSlot then leaves the label's text alone.
    return std::nullopt;
}

void UIKeySlot::UpdateSlot(int index, KeyInfo data) {
    _index = index;
    const double r = static_cast<double>(data.get_expire_time_startup) - RealTimeSinceStartup();
    if (data.dungeonTicketState_ == eDungeonTicketState::Use && r <= 0.0)
        data.dungeonTicketState_ = eDungeonTicketState::Expires;
    _keyinfo = data;
    if (engine::ui::Label* l = kDate.Get(object())) l->SetText(data.getTicketTimeStr_);
    if (engine::ui::Label* l = kDungeonState.Get(object()))
        if (auto text = StateText(data.dungeonTicketState_, r)) l->SetText(*text);
}

void UIKeySlot::OnClickSlot() { PlayClick(); }

}  // namespace quor
