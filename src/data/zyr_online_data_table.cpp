/*
 * Parses the asset's JSON into four row vectors and searches them. Load opens the document, reads
 * the sheets one after another and hands the table over only if all of them succeeded.
 */
#include "data/zyr_online_data_table.h"

#include <nlohmann/json.hpp>

namespace quor {

// The column lists are the same macros that declare the row fields in the header, so a column is
// added in one place.
QUOR_ROW_COLUMNS(ZyrOnlineDataTable::Item::Param, QUOR_ITEM_COLUMNS)
QUOR_ROW_COLUMNS(ZyrOnlineDataTable::Monster::Param, QUOR_ZYR_MONSTER_COLUMNS)
QUOR_ROW_COLUMNS(ZyrOnlineDataTable::Skill_kor::Param, QUOR_SKILL_KOR_COLUMNS)
QUOR_ROW_COLUMNS(ZyrOnlineDataTable::MonsterStat::Param, QUOR_MONSTER_STAT_COLUMNS)

TableLoadResult<ZyrOnlineDataTable> ZyrOnlineDataTable::Load(std::string_view json, std::string assetName) {
    static constexpr const char* kSheets[] = {"Items", "Monsters", "Skill_kors", "MonsterStats"};
    TableLoadResult<ZyrOnlineDataTable> result;
    nlohmann::json doc;
    table_detail::SheetContext ctx;
    if (!table_detail::OpenAsset(json, assetName, TypeName, kSheets, doc, ctx, result.error)) return result;
    auto t = std::make_unique<ZyrOnlineDataTable>();
    auto& e = result.error;
    // The chain stops at the first sheet that fails, so its error is not overwritten by a later
    // sheet.
    const bool ok = ReadSheet(ctx, "Items", t->Items, e) && ReadSheet(ctx, "Monsters", t->Monsters, e) &&
                    ReadSheet(ctx, "Skill_kors", t->Skill_kors, e) &&
                    ReadSheet(ctx, "MonsterStats", t->MonsterStats, e);
    if (ok) result.table = std::move(t);
    return result;
}

QUOR_SHEET_LOOKUPS_IMPL(ZyrOnlineDataTable, Item, Items, ID)
QUOR_SHEET_LOOKUPS_IMPL(ZyrOnlineDataTable, Monster, Monsters, ID)
QUOR_SHEET_LOOKUPS_IMPL(ZyrOnlineDataTable, Skill_kor, Skill_kors, ID)
QUOR_SHEET_LOOKUPS_IMPL(ZyrOnlineDataTable, MonsterStat, MonsterStats, ID)

const ZyrOnlineDataTable::Item::Param* ZyrOnlineDataTable::FindItem(int type, int index) const {
    // A linear scan in sheet order, so the earliest row wins among duplicates. The pointer refers
    // into `Items`.
    for (const auto& r : Items)
        if (r.Type == type && r.ItemIndex == index) return &r;
    return nullptr;
}

}  // namespace quor
