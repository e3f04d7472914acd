/*
 * Decides from a row's ten class columns whether a base class can use an item, and fills item
 * descriptions, optionally with their table row.
 */
#include "data/item_support.h"

#include <algorithm>

namespace quor {

namespace {
// The class value serves directly as the column index, so anything outside 0..9 must be turned
// away before the array is read.
bool IsBaseClass(eCLASS_TYPE cls) {
    const int c = static_cast<int>(cls);
    return c >= 0 && c <= 9;
}
}  // namespace

bool ItemSupport::IsClassItem(eCLASS_TYPE cls, const ItemRow& row) {
    if (!IsBaseClass(cls)) return false;
    return ClassColumnsOf(row)[static_cast<std::size_t>(cls)] > 0;
}

bool ItemSupport::IsClassOnlyItem(eCLASS_TYPE cls, const ItemRow& row) {
    if (!IsBaseClass(cls)) return false;
    const auto cols = ClassColumnsOf(row);
    // Columns 0,1,0.. are exclusive to class 1; 0,1,-1.. count as two set and belong to no one
    // alone.
    const auto set = std::count_if(cols.begin(), cols.end(), [](int v) { return v != 0; });
    return set == 1 && cols[static_cast<std::size_t>(cls)] != 0;
}

bool ItemSupport::IsClassOnlyItem(eCLASS_TYPE cls, int itemtype, int itemindex,
                                  const ZyrOnlineDataTable& table) {
    const auto* row = table.FindItem(itemtype, itemindex);
    return row && IsClassOnlyItem(cls, *row);
}

ItemData::ItemData(std::int64_t uid, int type, int index, int level, const ZyrOnlineDataTable* table)
    : UID(uid), Type(type), Index(index), Level(level) {
    // The row is borrowed, so the table must outlive this object; without a table the pointer
    // stays null and IsClassItem returns false.
    if (table) TableData = table->FindItem(type, index);
}

ItemData::ItemData(std::int64_t id, int index, int level) : UID(id), Index(index), Level(level) {}

ItemData::ItemData(std::int64_t id, int type, int index, int level, int slot, std::string name,
                   std::string path, std::string file)
    : UID(id),
      Type(type),
      Index(index),
      Level(level),
      Slot(slot),
      Name(std::move(name)),
      Path(std::move(path)),
      File(std::move(file)) {}

}  // namespace quor
