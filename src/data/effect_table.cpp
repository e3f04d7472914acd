/*
 * Builds the effect table from JSON text: OpenAsset prepares the document and sheet context, then
 * ReadSheet fills the rows. The table is handed over only if both succeed; otherwise the result
 * carries the error.
 */
#include "data/effect_table.h"

#include <nlohmann/json.hpp>

namespace quor {

QUOR_ROW_COLUMNS(EffectTable::Effect::Param, QUOR_EFFECT_COLUMNS)

TableLoadResult<EffectTable> EffectTable::Load(std::string_view json, std::string assetName) {
    static constexpr const char* kSheets[] = {"Effects"};
    TableLoadResult<EffectTable> result;
    nlohmann::json doc;
    table_detail::SheetContext ctx;
    if (!table_detail::OpenAsset(json, assetName, TypeName, kSheets, doc, ctx, result.error)) return result;
    auto t = std::make_unique<EffectTable>();
    if (ReadSheet(ctx, "Effects", t->Effects, result.error)) result.table = std::move(t);
    return result;
}

QUOR_SHEET_LOOKUPS_IMPL(EffectTable, Effect, Effects, ID)

}  // namespace quor
