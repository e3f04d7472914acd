#pragma once

// The optional SQLite source of the character-effect, skill, passive-object, hit-effect, AI and
// formula tables. Opens the table databases of a folder read-only, runs the readers' queries with
// bound parameters and returns the rows as plain in-memory tables (DataSet).
//
// Which source the readers use is the configuration switch UseSqlite. While the game runs (a game
// world is set) a query answers none unless the app manager's configuration has the switch on;
// outside the game (tools, the build's generator) the switch is not consulted.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/f_scene_singleton.h"
#include "data/data_set.h"

namespace quor {

class SkillTable;

class SqliteTest : public FSceneSingleton<SqliteTest> {
public:
    static constexpr const char* kClassName = "SqliteTest";

    enum class DataBaseKind : int {
        CharacterEffect = 0,
        Skill = 1,
        PassiveObject = 2,
        HitEffect = 3,
        AI = 4,
        FormulaData = 5,
    };

    // Columns of the item database the tables describe (read by no query).
    enum class eColumn : int {
        Max = -1,
        ItemIndex = 0,
        Name = 1,
        DamMin = 2,
        DamMax = 3,
        Defence = 4,
        MagDef = 5,
        Def = 6,
        ModelPath = 7,
        ModelFile = 8,
    };

    // kind -> file name ("/skill.db", ...), all six kinds.
    static const std::map<DataBaseKind, std::string>& EnumToDBFileName();
    // The four files to open, each under one kind, in opening order: HitEffect, AI, FormulaData,
    // CharacterEffect.
    static const std::vector<std::pair<DataBaseKind, std::string>>& AllToDBFileName();
    // The database table each kind reads.
    static std::string_view TableName(DataBaseKind kind);

    // Where the database files are (the application's streaming-assets folder); set by the
    // composition root before the first query. Changing it does not reopen open databases.
    static void SetDatabaseFolder(std::filesystem::path folder);
    static const std::filesystem::path& DatabaseFolder();

    // Opens every database that has no connection yet; returns at once when the game runs with
    // the switch off or when any connection is already open. A file that is missing, is not a
    // sound database or lacks a kind's table leaves that kind without a database, with the reason
    // logged (level 2) and kept (OpenError). Never throws.
    static void CopyDB();

    // Runs one query (a single statement, read-only) on the database of a kind. None when the
    // game runs with the switch off, when the kind has no database, or when the query fails; the
    // reason then goes to `error` (empty for the switch-off case) and, for failures, to the log.
    static std::optional<DataSet> ExecuteDataSet(DataBaseKind db, const SqlQuery& query,
                                                 std::string* error = nullptr);

    // Whether a kind has an open database; the file its connection reads (empty without one);
    // why it has none after an opening attempt (empty when open or not tried).
    static bool IsOpen(DataBaseKind kind);
    static std::filesystem::path ConnectedFile(DataBaseKind kind);
    static std::string OpenError(DataBaseKind kind);

    // Close every connection and forget the opening errors, so the next query opens again.
    static void Close();
    static void Clear() { Close(); }

    // The eColumn whose name equals the text, or Max (-1).
    static eColumn GetItemIndexByColumnName(std::string_view name);

    // The readers' queries. Every value is a bound parameter.
    static SqlQuery HitEffectQuery(std::string_view attackKind);
    static SqlQuery AIQuery(std::string_view characterName);
    static SqlQuery CharacterEffectQuery(std::string_view characterName);
    static SqlQuery PassiveObjectQuery(int skillIndex);
    static SqlQuery SkillQuery(std::string_view className);
    static SqlQuery FormulaAllQuery();
    static SqlQuery FormulaQuery(int skillIndex, std::string_view className, std::string_view maxMin);
    // The formula of a skill, class and "MAX"/"MIN" from the database: the asked row, else the
    // row of SkillIndex -1 and Class "ALL"; none when neither exists or the query fails.
    static std::optional<DataSet> FindFormula(int skillIndex, std::string_view className,
                                              std::string_view maxMin, std::string* error = nullptr);

    // The hit effect of an attack kind from the asset sheet HIT_EFFECT: the first row whose
    // attackKind equals the kind gives path + "/" + objectName and its hitIndex. False with an
    // empty name and index -1 without such a row.
    static bool TryGetHitEffectName_GameTable(const SkillTable& table, std::string_view attackKind,
                                              std::string& hitEffectName, int& hitIndex);
    // The same over the skill table GameInfo holds; false when there is none.
    static bool TryGetHitEffectName_GameTable(std::string_view attackKind, std::string& hitEffectName,
                                              int& hitIndex);
    // The same from the database (first row of HitEffectQuery); false, empty name and -1 when
    // the query yields no row or no database answers.
    static bool TryGetHitEffectName_ORG(std::string_view attackKind, std::string& hitEffectName,
                                        int& hitIndex);

    void OnCreate() override;
};

}  // namespace quor
