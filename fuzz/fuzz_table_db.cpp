// Arbitrary bytes as the SQLite table databases the client can read its skill, hit-effect, AI,
// formula and character-effect rows from: each file is opened read-only, every reader's query runs
// with its bound parameters, and a file that is no database, or lacks its table, answers nothing.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/log_sink.h"
#include "data/sqlite_test.h"
#include "scratch_dir.h"

namespace {

std::filesystem::path Dir() {
    static const std::filesystem::path dir = FuzzScratchDir("table-db");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quor::LogSink::Instance().SetSwitches({});
    quor::SqliteTest::SetDatabaseFolder(Dir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kind = quor::SqliteTest::DataBaseKind;
    for (const auto& entry : quor::SqliteTest::AllToDBFileName()) {
        const std::string& file = entry.second;
        std::ofstream out(Dir() / std::filesystem::path(file).filename(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    quor::SqliteTest::CopyDB();
    (void)quor::SqliteTest::ExecuteDataSet(Kind::HitEffect, quor::SqliteTest::HitEffectQuery("Normal"));
    (void)quor::SqliteTest::ExecuteDataSet(Kind::AI, quor::SqliteTest::AIQuery("Goblin"));
    (void)quor::SqliteTest::ExecuteDataSet(Kind::CharacterEffect,
                                           quor::SqliteTest::CharacterEffectQuery("Warrior"));
    (void)quor::SqliteTest::ExecuteDataSet(Kind::FormulaData, quor::SqliteTest::FormulaAllQuery());
    (void)quor::SqliteTest::FindFormula(1, "Warrior", "MAX");
    std::string name;
    int index = 0;
    (void)quor::SqliteTest::TryGetHitEffectName_ORG("Normal", name, index);
    quor::SqliteTest::Close();
    quor::LogSink::Instance().Clear();
    return 0;
}
