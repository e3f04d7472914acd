#pragma once

#include <optional>
#include <string>

#include "data/dungeon_ticket_data.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/local_ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

// One row of the key list: a copy of a character's key, independent of it.
struct KeyInfo {
    std::string getTicketTimeStr_;
    float get_expire_time_startup = 0.0f;
    eDungeonTicketState dungeonTicketState_ = eDungeonTicketState::Empty;
};

// The component on each row of the key information popup's list.
class UIKeySlot : public engine::Cloneable<UIKeySlot> {
public:
    int _index = 0;
    KeyInfo _keyinfo;
    // Labels on the row (followed into copies of the row).
    engine::ui::LocalRef<engine::ui::Label> kDate;
    engine::ui::LocalRef<engine::ui::Label> kDungeonState;

    // Draws the row; a usable key with no time left becomes Expires (in the row's copy).
    void UpdateSlot(int index, KeyInfo data);
    void OnClickSlot();
    void OnClickSelect() {}

    // The state text of a key with `remainSeconds` left; nullopt for a state outside the table.
    static std::optional<std::string> StateText(eDungeonTicketState state, double remainSeconds);
};

}  // namespace quor
