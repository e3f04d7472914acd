#pragma once

#include <memory>

namespace quor {

class MobileItemData;

// One equipment part of a character: what it shows, and the worn record (none for the default look).
class PartData {
public:
    int ItemType = -1;   // -1 = empty
    int ItemIndex = -1;  // -1 = empty
    int ItemSlot = 0;    // the item row's ItemSlot of the worn item
    int Level = 0;
    int ExtOption = 0;                     // not set by the client
    std::shared_ptr<MobileItemData> data;  // shared with the inventory list that holds it

    // Back to empty; ExtOption is kept.
    void Rest() {
        ItemType = -1;
        ItemIndex = -1;
        ItemSlot = 0;
        Level = 0;
        data = nullptr;
    }
};

}  // namespace quor
