/*
 * Turns the text of the game asset into a GameTable and supplies the row readers and key lookups
 * that the class declares. Load opens the document, reads the sheets one after another into a new
 * table and hands that table over only when every sheet was read. The readers are generated from
 * the same column lists that declare the row fields, so both follow a change to a list. A new
 * sheet needs its reader, its step in Load and its lookups added here.
 */
#include "data/game_table.h"

#include <nlohmann/json.hpp>

namespace quor {

// Each line binds a row type to its column list for ReadSheet. Sound has no line, since its rows
// are the SoundRow type, which comes from outside this table.
QUOR_ROW_COLUMNS(GameTable::World::Param, QUOR_WORLD_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::MobileEquipmentInfo::Param, QUOR_MOBILE_EQUIPMENT_INFO_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::MobileItemEnchant::Param, QUOR_MOBILE_ITEM_ENCHANT_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::MobileMix::Param, QUOR_MOBILE_MIX_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::Character::Param, QUOR_CHARACTER_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::Monster::Param, QUOR_GAME_MONSTER_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::Stage::Param, QUOR_STAGE_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::StageReward::Param, QUOR_STAGE_REWARD_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::StageRewardView::Param, QUOR_STAGE_REWARD_VIEW_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::RewardBoard::Param, QUOR_REWARD_BOARD_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::ServerList::Param, QUOR_SERVER_LIST_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::FormulaData::Param, QUOR_FORMULA_DATA_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::ItemTooltip::Param, QUOR_ITEM_TOOLTIP_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::ItemTooltipText::Param, QUOR_ITEM_TOOLTIP_TEXT_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::InfiniteStageReward::Param, QUOR_INFINITE_STAGE_REWARD_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::InfiniteStage::Param, QUOR_INFINITE_STAGE_COLUMNS)
QUOR_ROW_COLUMNS(GameTable::InfiniteMonsterGroup::Param, QUOR_INFINITE_MONSTER_GROUP_COLUMNS)

TableLoadResult<GameTable> GameTable::Load(std::string_view json, std::string assetName) {
    // The result carries either a table or an error text, so callers test the table before using
    // it.
    TableLoadResult<GameTable> result;
    nlohmann::json doc;
    table_detail::SheetContext ctx;
    // A text that cannot be opened as this asset ends here: the table stays null and the reason is
    // already in the result.
    if (!table_detail::OpenAsset(json, assetName, TypeName, SoundSheet::kGameSheets, doc, ctx, result.error))
        return result;
    auto t = std::make_unique<GameTable>();
    auto& e = result.error;
    // The chain stops at the first sheet that fails, so the error is about that sheet and later
    // ones are not read. If "Stages" fails, "StageRewards" and all after it are skipped.
    const bool ok =
        ReadSheet(ctx, "Worlds", t->Worlds, e) &&
        ReadSheet(ctx, "MobileEquipmentInfos", t->MobileEquipmentInfos, e) &&
        ReadSheet(ctx, "MobileItemEnchants", t->MobileItemEnchants, e) &&
        ReadSheet(ctx, "MobileMixs", t->MobileMixs, e) && ReadSheet(ctx, "Characters", t->Characters, e) &&
        ReadSheet(ctx, "Monsters", t->Monsters, e) && ReadSheet(ctx, "Stages", t->Stages, e) &&
        ReadSheet(ctx, "StageRewards", t->StageRewards, e) &&
        ReadSheet(ctx, "StageRewardViews", t->StageRewardViews, e) &&
        ReadSheet(ctx, "RewardBoards", t->RewardBoards, e) &&
        ReadSheet(ctx, "ServerLists", t->ServerLists, e) && ReadSheet(ctx, "Sounds", t->Sounds, e) &&
        ReadSheet(ctx, "FormulaDatas", t->FormulaDatas, e) &&
        ReadSheet(ctx, "ItemTooltips", t->ItemTooltips, e) &&
        ReadSheet(ctx, "ItemTooltipTexts", t->ItemTooltipTexts, e) &&
        ReadSheet(ctx, "InfiniteStageRewards", t->InfiniteStageRewards, e) &&
        ReadSheet(ctx, "InfiniteStages", t->InfiniteStages, e) &&
        ReadSheet(ctx, "InfiniteMonsterGroups", t->InfiniteMonsterGroups, e);
    // All or nothing: after a failure the partly filled table is destroyed on return and never
    // reaches the caller.
    if (ok) result.table = std::move(t);
    return result;
}

// Defines the lookups declared in the class; the last argument is the key field.
// InfiniteStageReward uses MinStage because its rows have no ID column.
QUOR_SHEET_LOOKUPS_IMPL(GameTable, World, Worlds, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, MobileEquipmentInfo, MobileEquipmentInfos, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, MobileItemEnchant, MobileItemEnchants, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, MobileMix, MobileMixs, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, Character, Characters, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, Monster, Monsters, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, Stage, Stages, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, StageReward, StageRewards, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, StageRewardView, StageRewardViews, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, RewardBoard, RewardBoards, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, ServerList, ServerLists, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, Sound, Sounds, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, FormulaData, FormulaDatas, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, ItemTooltip, ItemTooltips, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, ItemTooltipText, ItemTooltipTexts, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, InfiniteStageReward, InfiniteStageRewards, MinStage)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, InfiniteStage, InfiniteStages, ID)
QUOR_SHEET_LOOKUPS_IMPL(GameTable, InfiniteMonsterGroup, InfiniteMonsterGroups, ID)

}  // namespace quor
