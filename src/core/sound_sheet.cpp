/*
 * Reads only the "Sounds" sheet out of the game table asset, checking the asset's type and sheet
 * names first.
 */
#include "core/sound_sheet.h"

#include <nlohmann/json.hpp>

namespace quor {

QUOR_ROW_COLUMNS(SoundRow, QUOR_SOUND_COLUMNS)

TableLoadResult<SoundSheet> SoundSheet::Load(std::string_view json, std::string assetName) {
    TableLoadResult<SoundSheet> result;
    nlohmann::json doc;
    table_detail::SheetContext ctx;
    if (!table_detail::OpenAsset(json, assetName, TypeName, kGameSheets, doc, ctx, result.error))
        return result;
    auto t = std::make_unique<SoundSheet>();
    // The table is handed over only after a complete read; otherwise result.table stays empty and
    // result.error tells why.
    if (ReadSheet(ctx, "Sounds", t->Sounds, result.error)) result.table = std::move(t);
    return result;
}

}  // namespace quor
