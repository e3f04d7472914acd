#pragma once

// Declarations of the column lists of the sheets that have a database form, so code outside the
// tables' own files (the database writer, the readers of query results) can use them.

#include "core/table_reader.h"
#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/skill_table.h"

namespace quor {

#define QUOR_DECLARE_ROW_COLUMNS(Row) \
    template <>                       \
    std::span<const ::quor::TableColumn<Row>> RowColumns<Row>();

QUOR_DECLARE_ROW_COLUMNS(SkillTable::AI::Param)
QUOR_DECLARE_ROW_COLUMNS(SkillTable::HIT_EFFECT::Param)
QUOR_DECLARE_ROW_COLUMNS(SkillTable::QUOR_SKILL::Param)
QUOR_DECLARE_ROW_COLUMNS(SkillTable::PASSIVE_OBJECT_INFO::Param)
QUOR_DECLARE_ROW_COLUMNS(EffectTable::Effect::Param)
QUOR_DECLARE_ROW_COLUMNS(GameTable::FormulaData::Param)

}  // namespace quor
