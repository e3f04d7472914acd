/*
 * Turns the JSON of the skill asset into a SkillTable and supplies the column lists and ID lookups
 * of its four row types. Load opens the asset, then reads one sheet after another into a fresh
 * table.
 */
#include "data/skill_table.h"

#include <nlohmann/json.hpp>

namespace quor {

QUOR_ROW_COLUMNS(SkillTable::AI::Param, QUOR_AI_COLUMNS)
QUOR_ROW_COLUMNS(SkillTable::HIT_EFFECT::Param, QUOR_HIT_EFFECT_COLUMNS)
QUOR_ROW_COLUMNS(SkillTable::QUOR_SKILL::Param, QUOR_QUOR_SKILL_COLUMNS)
QUOR_ROW_COLUMNS(SkillTable::PASSIVE_OBJECT_INFO::Param, QUOR_PASSIVE_OBJECT_INFO_COLUMNS)

TableLoadResult<SkillTable> SkillTable::Load(std::string_view json, std::string assetName) {
    static constexpr const char* kSheets[] = {"AIs", "HIT_EFFECTs", "QUOR_SKILLs", "PASSIVE_OBJECT_INFOs"};
    TableLoadResult<SkillTable> result;
    nlohmann::json doc;
    table_detail::SheetContext ctx;
    if (!table_detail::OpenAsset(json, assetName, TypeName, kSheets, doc, ctx, result.error)) return result;
    auto t = std::make_unique<SkillTable>();
    auto& e = result.error;
    // The && chain stops at the first sheet that fails, so the error is the one from that sheet.
    const bool ok = ReadSheet(ctx, "AIs", t->AIs, e) && ReadSheet(ctx, "HIT_EFFECTs", t->HIT_EFFECTs, e) &&
                    ReadSheet(ctx, "QUOR_SKILLs", t->QUOR_SKILLs, e) &&
                    ReadSheet(ctx, "PASSIVE_OBJECT_INFOs", t->PASSIVE_OBJECT_INFOs, e);
    // A half-read table is dropped with t; the caller gets a table only when all four sheets were
    // read.
    if (ok) result.table = std::move(t);
    return result;
}

QUOR_SHEET_LOOKUPS_IMPL(SkillTable, AI, AIs, ID)
QUOR_SHEET_LOOKUPS_IMPL(SkillTable, HIT_EFFECT, HIT_EFFECTs, ID)
QUOR_SHEET_LOOKUPS_IMPL(SkillTable, QUOR_SKILL, QUOR_SKILLs, ID)
QUOR_SHEET_LOOKUPS_IMPL(SkillTable, PASSIVE_OBJECT_INFO, PASSIVE_OBJECT_INFOs, ID)

}  // namespace quor
