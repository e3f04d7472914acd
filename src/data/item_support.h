#pragma once

// Class-usability rules of items, and the developer tools' item description.

#include <array>
#include <cstdint>
#include <string>

#include "data/class_type.h"
#include "data/zyr_online_data_table.h"

namespace quor {

// The ten class columns of a row, in base-class order (Sorcerer .. Reaver).
template <class Row>
std::array<int, 10> ClassColumnsOf(const Row& r) {
    return {r.Sorcerer, r.Warrior, r.Archer, r.Spellblade, r.Warlord,
            r.Conjurer, r.Brawler, r.Lancer, r.Runecaster, r.Reaver};
}

class ItemSupport {
public:
    using ItemRow = ZyrOnlineDataTable::Item::Param;

    // True when `cls` is a base class 0..9 and the row's column of that class is positive.
    static bool IsClassItem(eCLASS_TYPE cls, const ItemRow& row);
    // True when exactly one of the ten class columns is non-zero (negatives count) and it is `cls`'s.
    static bool IsClassOnlyItem(eCLASS_TYPE cls, const ItemRow& row);
    // The same on the first item row of that type and index; false without one.
    static bool IsClassOnlyItem(eCLASS_TYPE cls, int itemtype, int itemindex,
                                const ZyrOnlineDataTable& table);
    static bool IsMultEqui(const ItemRow&) { return false; }
};

// An item description (used by the developer tools' character popup).
class ItemData {
public:
    std::int64_t UID = 0;
    int Type = 0;
    int Index = 0;
    int Level = 0;
    int Slot = 0;
    std::string Name;
    std::string Path;
    std::string File;
    const ZyrOnlineDataTable::Item::Param* TableData = nullptr;

    ItemData() = default;
    // Stores the four values and looks up the first item row of that type and index (when a
    // table is given).
    ItemData(std::int64_t uid, int type, int index, int level, const ZyrOnlineDataTable* table);
    // Stores id, index and level only (type 0, no row).
    ItemData(std::int64_t id, int index, int level);
    // Stores all eight values; looks nothing up.
    ItemData(std::int64_t id, int type, int index, int level, int slot, std::string name, std::string path,
             std::string file);

    bool IsClassItem(eCLASS_TYPE cls) const { return TableData && ItemSupport::IsClassItem(cls, *TableData); }
    bool IsMultEqui() const { return false; }
};

}  // namespace quor
