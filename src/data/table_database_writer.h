#pragma once

// Writes the table databases ("skill.db", "AI.db", "FormulaData.db", "chrEffect.db") from the rows
// of the table assets, so that both sources hold the same data. Used by the build's generator and
// by tests that need databases of their own rows.

#include <filesystem>
#include <string>
#include <string_view>

namespace quor {

class SkillTable;
class GameTable;
class EffectTable;

// Creates the four files in `folder` (replacing any of the same name): every database table holds
// the columns of its asset sheet in sheet order and its rows in sheet order. Each file is written
// under a temporary name and renamed when complete. Returns false with the reason on failure.
// An SQL identifier in double quotes, inner quotes doubled. Only for our own sheet and column
// names: values always travel as bound parameters.
std::string QuoteSqlIdentifier(std::string_view name);

bool WriteTableDatabases(const SkillTable& skill, const GameTable& game, const EffectTable& effect,
                         const std::filesystem::path& folder, std::string* error);

}  // namespace quor
