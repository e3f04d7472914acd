/*
 * Runs queries against the generated SQLite databases and checks that they give the same rows as
 * the table assets loaded directly. SqliteTest keeps its connections and its folder in static
 * state, so both fixtures close it and set the folder before each test, then close and clear it
 * afterwards. The first query opens the files, which means a test that wants other databases must
 * write them and set the folder before it queries. Further tests cover refused statements, damaged
 * files and the configuration switch that turns the databases off.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "data/data_set.h"
#include "data/effect_table.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/skill_table.h"
#include "data/sqlite_test.h"
#include "data/table_database_writer.h"
#include "data/table_row_columns.h"
#include "support/app_fixture.h"
#include "support/data_assets.h"
#include "support/test_paths.h"

namespace quor {
namespace {

using Kind = SqliteTest::DataBaseKind;

// The databases the build generated from the data set.
std::filesystem::path GeneratedFolder() {
    // Without the variable the path is relative to the working directory, so the tests then have
    // to be started from the folder that holds "build".
    const char* b = std::getenv("QUOR_BINARY_DIR");
    return std::filesystem::path(b ? b : "build") / "StreamingAssets";
}

// Every column of two rows, compared through the row type's column list.
template <class Row>
void ExpectSameRows(const std::vector<Row>& got, const std::vector<const Row*>& want,
                    const std::string& what) {
    // Stops before the loop indexes past the shorter list. ASSERT leaves only this helper, so the
    // calling test goes on with its next comparison.
    ASSERT_EQ(got.size(), want.size()) << what;
    // Rows are compared by position, so the order has to match as well. Each column's field is a
    // variant of member pointers, and std::visit picks the one with the right type, so a column
    // added to the row type's list is compared without a change here.
    for (std::size_t r = 0; r < got.size(); ++r)
        for (const auto& c : RowColumns<Row>())
            std::visit(
                [&](auto m) { EXPECT_EQ(got[r].*m, want[r]->*m) << what << " row " << r << " " << c.name; },
                c.field);
}

// Gives whole tables the same pointer form that the FindAll lookups return. The pointers lead into
// the argument, so it must outlive the result and must not grow meanwhile.
template <class Row>
std::vector<const Row*> All(const std::vector<Row>& rows) {
    std::vector<const Row*> out;
    for (const auto& r : rows) out.push_back(&r);
    return out;
}

// Runs a query and converts its single table into typed rows. A refused query is reported as a
// failure and gives an empty list; a query that matches nothing has no table and gives an empty
// list without a failure.
template <class Row>
std::vector<Row> Query(Kind kind, const SqlQuery& q) {
    std::string error;
    auto result = SqliteTest::ExecuteDataSet(kind, q, &error);
    EXPECT_TRUE(result.has_value()) << error;
    std::vector<Row> rows;
    // Must come before front(), since a result without rows holds no table at all.
    if (!result || result->Tables.empty()) return rows;
    EXPECT_EQ(result->Tables.size(), 1u);
    EXPECT_TRUE(ReadRows(result->Tables.front(), rows, &error)) << error;
    return rows;
}

// The assets are loaded by the member initialisers, and the fixture object is built anew for each
// test, so a test may copy or read these tables without affecting another.
struct Tables {
    std::unique_ptr<GameTable> game = datatest::LoadSystemTable<GameTable>("Game.asset");
    std::unique_ptr<SkillTable> skill = datatest::LoadSystemTable<SkillTable>("skill.asset");
    std::unique_ptr<EffectTable> effect = datatest::LoadSystemTable<EffectTable>("Effect.asset");
};

class SqliteSource : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing first drops connections that an earlier test may have left open on another
        // folder.
        SqliteTest::Close();
        SqliteTest::SetDatabaseFolder(GeneratedFolder());
        // A failure here skips the test body, so the tests can dereference the three tables
        // without checking them again.
        ASSERT_TRUE(t.game && t.skill && t.effect);
    }
    // GoogleTest runs this after a failed assertion too, so a test that pointed SqliteTest at its
    // own folder can't pass that on to the next one.
    void TearDown() override {
        SqliteTest::Close();
        SqliteTest::SetDatabaseFolder({});
    }
    Tables t;
};

// Reads each of the six kinds in full and compares it with its sheet. The literal queries have no
// ORDER BY, yet the comparison is by position, so the databases have to return rows in the asset's
// order.
TEST_F(SqliteSource, EveryKindReadsTheSameRowsAsItsTableAsset) {
    using namespace std::string_literals;
    ExpectSameRows(Query<SkillTable::HIT_EFFECT::Param>(Kind::HitEffect, {"SELECT * FROM HIT_EFFECT", {}}),
                   All(t.skill->HIT_EFFECTs), "HIT_EFFECT");
    ExpectSameRows(Query<SkillTable::QUOR_SKILL::Param>(Kind::Skill, {"SELECT * FROM QUOR_SKILL", {}}),
                   All(t.skill->QUOR_SKILLs), "QUOR_SKILL");
    ExpectSameRows(Query<SkillTable::PASSIVE_OBJECT_INFO::Param>(Kind::PassiveObject,
                                                                 {"SELECT * FROM PASSIVE_OBJECT_INFO", {}}),
                   All(t.skill->PASSIVE_OBJECT_INFOs), "PASSIVE_OBJECT_INFO");
    ExpectSameRows(Query<SkillTable::AI::Param>(Kind::AI, {"SELECT * FROM AI", {}}), All(t.skill->AIs), "AI");
    // The Effects sheet is stored under another table name, CHR_EFFECT_SHOW.
    ExpectSameRows(
        Query<EffectTable::Effect::Param>(Kind::CharacterEffect, {"SELECT * FROM CHR_EFFECT_SHOW", {}}),
        All(t.effect->Effects), "CHR_EFFECT_SHOW");
    ExpectSameRows(Query<GameTable::FormulaData::Param>(Kind::FormulaData, SqliteTest::FormulaAllQuery()),
                   All(t.game->FormulaDatas), "FormulaData");
}

// Compares the filtered queries of the readers with the same filter applied to the asset rows. A
// name without rows is included, for which both sides have to be empty.
TEST_F(SqliteSource, ReaderQueriesSelectWhatTheAssetLookupsSelect) {
    for (const std::string name : {"DarkKnight", "Warrior", "Nobody"}) {
        auto got = Query<SkillTable::AI::Param>(Kind::AI, SqliteTest::AIQuery(name));
        auto want = t.skill->FindAllAI([&](const auto& r) { return r.CharacterName == name; });
        // The AI query leaves out ID and MonsterID.
        for (auto& g : got) g.ID = 0, g.MonsterID = 0;
        std::vector<SkillTable::AI::Param> trimmed;
        // The asset rows are copied before the two columns are cleared, because the pointers in
        // want lead into the shared table.
        for (const auto* w : want) trimmed.push_back(*w), trimmed.back().ID = 0, trimmed.back().MonsterID = 0;
        ExpectSameRows(got, All(trimmed), "AI " + name);
    }
    for (const std::string cls : {"Warrior", "Sorcerer", "Archer"}) {
        auto got = Query<SkillTable::QUOR_SKILL::Param>(Kind::Skill, SqliteTest::SkillQuery(cls));
        auto want = t.skill->FindAllQUOR_SKILL([&](const auto& r) { return r.Class == cls; });
        ASSERT_EQ(got.size(), want.size()) << cls;
        // The skill query returns only part of the columns, so a sample of selected ones is
        // compared instead of the whole row.
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].SkillIndex, want[i]->SkillIndex);
            EXPECT_EQ(got[i].SkillName, want[i]->SkillName);
            EXPECT_DOUBLE_EQ(got[i].CoolTime, want[i]->CoolTime);
            EXPECT_EQ(got[i].SFX_END, want[i]->SFX_END);
            EXPECT_TRUE(got[i].Class.empty() && got[i].HanSkillName.empty());  // not selected
        }
    }
    {
        std::string error;
        auto r = SqliteTest::ExecuteDataSet(Kind::Skill, SqliteTest::SkillQuery("Warrior"), &error);
        ASSERT_TRUE(r && !r->Tables.empty()) << error;
        // Counts the selected columns, so a column added to or dropped from the skill query shows
        // up here.
        EXPECT_EQ(r->Tables[0].Columns.size(), 50u);
    }
    for (const std::string who : {"Warrior", "Sorcerer"}) {
        auto got =
            Query<EffectTable::Effect::Param>(Kind::CharacterEffect, SqliteTest::CharacterEffectQuery(who));
        ExpectSameRows(got, t.effect->FindAllEffect([&](const auto& r) { return r.character == who; }), who);
    }
    auto passive = Query<SkillTable::PASSIVE_OBJECT_INFO::Param>(Kind::PassiveObject,
                                                                 SqliteTest::PassiveObjectQuery(20));
    ASSERT_EQ(passive.size(), 1u);
    EXPECT_EQ(passive[0].ObjectName, "FlameBolt");
    EXPECT_EQ(passive[0].Path, "skill/sorcerer/");
}

// Separates an empty answer from a refusal: a valid query without matches returns a result whose
// table list is empty, while a refused one returns no result. Callers have to test both before
// they read a row.
TEST_F(SqliteSource, QueryWithoutRowsGivesNoTableAndValueTypesAreKept) {
    auto none = SqliteTest::ExecuteDataSet(Kind::AI, SqliteTest::AIQuery("Nobody"));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->Tables.empty());

    auto r = SqliteTest::ExecuteDataSet(Kind::HitEffect, SqliteTest::HitEffectQuery("Slash"));
    ASSERT_TRUE(r && r->Tables.size() == 1);
    const DataTable& tbl = r->Tables[0];
    ASSERT_EQ(tbl.Columns.size(), 3u);
    EXPECT_EQ(tbl.Columns[0].name, "hitIndex");
    // The column keeps the database's own type, so an integer isn't turned into text on the way.
    EXPECT_EQ(tbl.Columns[0].type, DataValueType::Integer);
    EXPECT_EQ(tbl.Columns[1].type, DataValueType::Text);
    EXPECT_EQ(tbl.GetInt(0, "hitIndex"), 1);
    EXPECT_EQ(tbl.GetText(0, "objectName"), "Hit_Slash");
    // An unknown column and a row number past the end both answer nullopt, so a reader can ask
    // without checking the bounds first.
    EXPECT_EQ(tbl.GetText(0, "missing"), std::nullopt);
    EXPECT_EQ(tbl.GetText(5, "path"), std::nullopt);
}

// Opening is lazy but not per kind: a single passive-object query opens the files of all six
// kinds. Three of the kinds live in skill.db, which is why four files are enough.
TEST_F(SqliteSource, FirstQueryOpensAllFourFilesAndSkillKindsShareOne) {
    // Shows that SetUp left nothing open; otherwise the checks after the query would prove
    // nothing.
    EXPECT_FALSE(SqliteTest::IsOpen(Kind::AI));
    ASSERT_TRUE(SqliteTest::ExecuteDataSet(Kind::PassiveObject, SqliteTest::PassiveObjectQuery(20)));
    for (Kind k : {Kind::CharacterEffect, Kind::Skill, Kind::PassiveObject, Kind::HitEffect, Kind::AI,
                   Kind::FormulaData})
        EXPECT_TRUE(SqliteTest::IsOpen(k)) << static_cast<int>(k);
    EXPECT_EQ(SqliteTest::ConnectedFile(Kind::PassiveObject).filename(), "skill.db");
    EXPECT_EQ(SqliteTest::ConnectedFile(Kind::PassiveObject), SqliteTest::ConnectedFile(Kind::HitEffect));
    EXPECT_EQ(SqliteTest::ConnectedFile(Kind::Skill), SqliteTest::ConnectedFile(Kind::HitEffect));
    EXPECT_EQ(SqliteTest::ConnectedFile(Kind::AI).filename(), "AI.db");
}

// A formula is looked up by skill, class and MAX or MIN. If that row doesn't exist, the row with
// skill -1 and class ALL is used, still with the same MAX or MIN. Skill 999 has no row of its own,
// so its MIN comes from the common MIN row.
TEST_F(SqliteSource, FormulaFallsBackToTheCommonRow) {
    auto own = SqliteTest::FindFormula(12, "Warrior", "MAX");
    ASSERT_TRUE(own && !own->Tables.empty());
    const auto* row = t.game->FindFormulaData(
        [](const auto& r) { return r.SkillIndex == 12 && r.Class == "Warrior" && r.MaxMin == "MAX"; });
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(own->Tables[0].GetText(0, "Formula"), row->Formula);

    auto common = SqliteTest::FindFormula(999, "Warrior", "MIN");
    ASSERT_TRUE(common && !common->Tables.empty());
    const auto* all = t.game->FindFormulaData(
        [](const auto& r) { return r.SkillIndex == -1 && r.Class == "ALL" && r.MaxMin == "MIN"; });
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(common->Tables[0].GetText(0, "Formula"), all->Formula);
    // "MIDDLE" has neither an own nor a common row, and then FindFormula gives no result at all,
    // unlike a plain query, which gives a result without tables.
    EXPECT_FALSE(SqliteTest::FindFormula(12, "Warrior", "MIDDLE"));
}

TEST_F(SqliteSource, HitEffectLookupsAgreeAndTheFirstRowWins) {
    SkillTable table = *t.skill;
    // The second Slash row exists only in this copy and not in the database. If the table lookup
    // took the last match, it would answer "effect/other/Hit_Second" and disagree with the
    // database lookup in the loop.
    table.HIT_EFFECTs.push_back({99, 9, "effect/other", "Hit_Second", "Slash"});
    for (const std::string kind : {"Slash", "Blunt", "Fire", "Arrow", "Nothing"}) {
        std::string a, b;
        int ia = 0, ib = 0;
        const bool fa = SqliteTest::TryGetHitEffectName_GameTable(table, kind, a, ia);
        const bool fb = SqliteTest::TryGetHitEffectName_ORG(kind, b, ib);
        EXPECT_EQ(fa, fb) << kind;
        EXPECT_EQ(a, b) << kind;
        EXPECT_EQ(ia, ib) << kind;
    }
    std::string name;
    int index = 0;
    EXPECT_TRUE(SqliteTest::TryGetHitEffectName_GameTable(table, "Slash", name, index));
    // The name is the row's path and object name joined by a slash.
    EXPECT_EQ(name, "effect/hit/Hit_Slash");
    EXPECT_EQ(index, 1);
    // The variables still hold the Slash answer, so this shows that a failed lookup overwrites
    // them with "" and -1 and doesn't leave old values behind.
    EXPECT_FALSE(SqliteTest::TryGetHitEffectName_GameTable(table, "Nothing", name, index));
    EXPECT_EQ(name, "");
    EXPECT_EQ(index, -1);
}

TEST_F(SqliteSource, ValuesAreBoundNeverPartOfTheText) {
    // A database of our own rows with quotes in the names.
    const auto dir = testsupport::FreshDir("sqlite-quotes");
    SkillTable skill = *t.skill;
    // The name holds a single and a double quote, so it would break a query text that quoted the
    // value in either way.
    skill.AIs.push_back({50, 7, "Cleave", "Skill01", "Ma'ri \"the\" Bold", 100, 10, 0, 1, 0});
    std::string error;
    ASSERT_TRUE(WriteTableDatabases(skill, *t.game, *t.effect, dir, &error)) << error;
    // No query has run since SetUp closed the connections, so the next one opens the files just
    // written and not the generated ones.
    SqliteTest::SetDatabaseFolder(dir);

    auto rows = Query<SkillTable::AI::Param>(Kind::AI, SqliteTest::AIQuery("Ma'ri \"the\" Bold"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SkillName, "Cleave");
    EXPECT_EQ(rows[0].CharacterName, "Ma'ri \"the\" Bold");
    // Text that would widen a pasted query matches nothing.
    for (const std::string evil : {"' OR '1'='1", "x\" OR \"1\"=\"1", "Goblin'; DROP TABLE AI; --"}) {
        auto r = SqliteTest::ExecuteDataSet(Kind::AI, SqliteTest::AIQuery(evil));
        ASSERT_TRUE(r) << evil;
        EXPECT_TRUE(r->Tables.empty()) << evil;
    }
    // The Goblin row is still there after the text with DROP TABLE was passed in as a value.
    EXPECT_EQ(Query<SkillTable::AI::Param>(Kind::AI, SqliteTest::AIQuery("Goblin")).size(), 1u);
}

// Each case must be refused with a message that names the reason: more than one statement, a
// statement that changes data, too few or too many values for the placeholders, an unknown table,
// or an empty text.
TEST_F(SqliteSource, OnlySingleReadingStatementsWithMatchingValuesRun) {
    struct Case {
        SqlQuery query;
        const char* why;
    };
    const Case cases[] = {
        {{"SELECT * FROM AI; DELETE FROM AI", {}}, "one statement"},
        {{"DELETE FROM AI", {}}, "only reading"},
        {{"SELECT * FROM AI WHERE CharacterName = ?1", {}}, "parameters"},
        {{"SELECT * FROM AI", {std::string("extra")}}, "parameters"},
        {{"SELECT * FROM NO_SUCH_TABLE", {}}, "no such table"},
        {{"", {}}, "empty"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SqliteTest::ExecuteDataSet(Kind::AI, c.query, &error)) << c.query.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.query.text << " -> " << error;
    }
    // All rows are still present, so neither DELETE ran, including the one placed behind a valid
    // SELECT.
    EXPECT_EQ(Query<SkillTable::AI::Param>(Kind::AI, {"SELECT * FROM AI", {}}).size(), t.skill->AIs.size());
}

TEST_F(SqliteSource, MissingDamagedOrIncompleteDatabasesAreRefusedPerKind) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        std::vector<Kind> refused;
        const char* why;
    };
    auto garbage = [](const char* file) {
        // Captures the pointer by value, which stays valid because the callers pass string
        // literals.
        return [file](const std::filesystem::path& dir) {
            std::ofstream(dir / file, std::ios::binary | std::ios::trunc)
                << "this is not a database at all, sorry";
        };
    };
    const Case cases[] = {
        {"missing",
         [](const auto& dir) { std::filesystem::remove(dir / "AI.db"); },
         {Kind::AI},
         "missing file"},
        {"garbage", garbage("skill.db"), {Kind::HitEffect, Kind::Skill, Kind::PassiveObject}, "skill.db"},
        {"truncated",
         [](const auto& dir) {
             const auto p = dir / "chrEffect.db";
             // Half a file keeps its valid header, so looking only at the start of the file
             // wouldn't notice the damage.
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
         },
         {Kind::CharacterEffect},
         "chrEffect.db"},
        {"no table",
         [](const auto& dir) {
             // A skill database without its passive-object table.
             SkillTable skill;
             GameTable game;
             EffectTable effect;
             const auto other = dir / "other";
             ASSERT_TRUE(WriteTableDatabases(skill, game, effect, other, nullptr));
             // The copied file is a complete SQLite database with the wrong contents, so it opens
             // normally and can be refused only by looking for the expected tables.
             std::filesystem::copy_file(other / "AI.db", dir / "skill.db",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         {Kind::HitEffect, Kind::Skill, Kind::PassiveObject},
         "no table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Connections from the previous case still point at its folder, so they have to go before
        // the next set is used.
        SqliteTest::Close();
        const auto dir = testsupport::FreshDir(std::string("sqlite-") + c.name);
        std::string error;
        ASSERT_TRUE(WriteTableDatabases(*t.skill, *t.game, *t.effect, dir, &error)) << error;
        c.spoil(dir);
        SqliteTest::SetDatabaseFolder(dir);
        SqliteTest::CopyDB();
        for (Kind k : {Kind::CharacterEffect, Kind::Skill, Kind::PassiveObject, Kind::HitEffect, Kind::AI,
                       Kind::FormulaData}) {
            const bool refused = std::find(c.refused.begin(), c.refused.end(), k) != c.refused.end();
            std::string why;
            // "SELECT 1" names no table, so the result depends only on whether this kind's
            // database was accepted.
            auto r = SqliteTest::ExecuteDataSet(k, {"SELECT 1", {}}, &why);
            EXPECT_EQ(r.has_value(), !refused) << static_cast<int>(k) << " " << why;
            if (refused) {
                EXPECT_NE(SqliteTest::OpenError(k).find(c.why), std::string::npos)
                    << SqliteTest::OpenError(k);
                // The query reports the stored open error itself, so a caller sees why the file
                // was refused without asking OpenError.
                EXPECT_EQ(why, SqliteTest::OpenError(k));
            } else {
                EXPECT_EQ(SqliteTest::OpenError(k), "");
            }
        }
        // The asset lookups are untouched by a refused database.
        std::string name;
        int index = 0;
        EXPECT_TRUE(SqliteTest::TryGetHitEffectName_GameTable(*t.skill, "Fire", name, index));
    }
}

// Needs no database. Column names are matched with their case, so "modelfile" is unknown and gives
// Max. The file list has one entry per file and not per kind, and its order is checked at both
// ends.
TEST(SqliteTestColumns, NamesMapToTheirColumn) {
    EXPECT_EQ(SqliteTest::GetItemIndexByColumnName("ModelFile"), SqliteTest::eColumn::ModelFile);
    EXPECT_EQ(SqliteTest::GetItemIndexByColumnName("ItemIndex"), SqliteTest::eColumn::ItemIndex);
    EXPECT_EQ(SqliteTest::GetItemIndexByColumnName("modelfile"), SqliteTest::eColumn::Max);
    EXPECT_EQ(SqliteTest::EnumToDBFileName().at(Kind::PassiveObject), "/skill.db");
    ASSERT_EQ(SqliteTest::AllToDBFileName().size(), 4u);
    EXPECT_EQ(SqliteTest::AllToDBFileName()[0].first, Kind::HitEffect);
    EXPECT_EQ(SqliteTest::AllToDBFileName()[3].second, "/chrEffect.db");
}

// In the running game the configuration switch decides.
class SqliteSwitch : public testsupport::AppFixture {
protected:
    // Only the static state is prepared here. Each test sets config.UseSqlite before it first asks
    // for AppMgr::Instance().
    void SetUp() override {
        SqliteTest::Close();
        SqliteTest::SetDatabaseFolder(GeneratedFolder());
    }
    void TearDown() override {
        SqliteTest::Close();
        SqliteTest::SetDatabaseFolder({});
    }
};

TEST_F(SqliteSwitch, OffAnswersNoneAndOpensNothing) {
    config.UseSqlite = false;
    ASSERT_NE(AppMgr::Instance(), nullptr);
    // Starts with text so that the check below shows the call cleared it: being switched off isn't
    // reported as an error.
    std::string error = "x";
    EXPECT_FALSE(SqliteTest::ExecuteDataSet(Kind::AI, SqliteTest::AIQuery("Goblin"), &error));
    EXPECT_EQ(error, "");
    SqliteTest::CopyDB();
    EXPECT_FALSE(SqliteTest::IsOpen(Kind::AI));
    std::string name;
    int index = 0;
    // The database lookup fails like an unknown kind does, with the index set to -1 over the 0 it
    // was given.
    EXPECT_FALSE(SqliteTest::TryGetHitEffectName_ORG("Slash", name, index));
    EXPECT_EQ(index, -1);
}

TEST_F(SqliteSwitch, OnReadsTheDatabasesAndTheSingletonIsKept) {
    config.UseSqlite = true;
    ASSERT_NE(AppMgr::Instance(), nullptr);
    auto* sqlite = SqliteTest::Instance();
    ASSERT_NE(sqlite, nullptr);
    EXPECT_TRUE(sqlite->kept());
    std::string name;
    int index = 0;
    EXPECT_TRUE(SqliteTest::TryGetHitEffectName_ORG("Arrow", name, index));
    EXPECT_EQ(name, "effect/hit/Hit_Arrow");
    EXPECT_EQ(index, 4);
    // The hit-effect lookup alone was enough to open the formula database too.
    EXPECT_TRUE(SqliteTest::IsOpen(Kind::FormulaData));

    // The asset form over the skill table GameInfo holds gives the same answer.
    ASSERT_NE(GameInfo::Instance(), nullptr);
    std::string fromAsset;
    int assetIndex = 0;
    EXPECT_TRUE(SqliteTest::TryGetHitEffectName_GameTable("Arrow", fromAsset, assetIndex));
    EXPECT_EQ(fromAsset, name);
    EXPECT_EQ(assetIndex, index);
}

}  // namespace
}  // namespace quor
