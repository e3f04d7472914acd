// Writes the table databases (skill.db, AI.db, FormulaData.db, chrEffect.db) from the table
// assets, so the optional SQLite source holds the same rows as the assets.
//
//   table_db_tool <folder with Game.asset, skill.asset, Effect.asset> <output folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/skill_table.h"
#include "data/table_database_writer.h"

namespace {

// Binary mode keeps line ends as stored. An empty file counts as read: copying no characters sets
// the fail bit on ss, not on in, so the result is true with empty text.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

// Prints its own message for a read or parse failure, so the caller only has to test the pointer.
template <class Table>
std::unique_ptr<Table> Load(const std::filesystem::path& folder, const char* file) {
    std::string text;
    if (!ReadFile(folder / file, text)) {
        std::fprintf(stderr, "table_db_tool: cannot read %s\n", (folder / file).c_str());
        return nullptr;
    }
    auto result = Table::Load(text, std::string("System/") + file);
    if (!result) std::fprintf(stderr, "table_db_tool: %s\n", result.error.Describe().c_str());
    // The table is a member of result, so it needs an explicit move; a unique_ptr cannot be
    // copied.
    return std::move(result.table);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: table_db_tool <asset folder> <output folder>\n");
        return 2;
    }
    const std::filesystem::path in = argv[1];
    const std::filesystem::path out = argv[2];
    auto game = Load<quor::GameTable>(in, "Game.asset");
    auto skill = Load<quor::SkillTable>(in, "skill.asset");
    auto effect = Load<quor::EffectTable>(in, "Effect.asset");
    // Tested after all three loads, so one run reports every bad asset, and nothing is written
    // unless all tables are present. Failures here exit with 1, wrong usage with 2.
    if (!game || !skill || !effect) return 1;
    std::string error;
    if (!quor::WriteTableDatabases(*skill, *game, *effect, out, &error)) {
        std::fprintf(stderr, "table_db_tool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
