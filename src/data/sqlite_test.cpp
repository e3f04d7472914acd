/*
 * Answers table queries from SQLite files and turns the rows into DataSet values. One process-wide
 * State holds the folder, the open connections and the reasons for failed openings, and the static
 * methods work on it. ExecuteDataSet opens the files through CopyDB on first use, picks the
 * connection of the kind and hands the query to Run, which prepares, checks, binds and steps it.
 * The folder has to be set before that first query. A result without rows has no table at all, so
 * callers test Tables for emptiness before they read row 0.
 */
#include "data/sqlite_test.h"
#include "data/table_database_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include <sqlite3.h>

#include "core/app_mgr.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "data/game_info.h"
#include "data/skill_table.h"
#include "data/table_row_columns.h"

namespace quor {

namespace {

using Kind = SqliteTest::DataBaseKind;

struct DbCloser {
    // sqlite3_close refuses a connection that still has unfinalized statements, so every statement
    // must be gone first; the functions below keep theirs local for this reason.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Owned jointly by the map entries of the kinds it serves; the file closes when the last of them
// goes.
struct Connection {
    std::unique_ptr<sqlite3, DbCloser> db;
    std::filesystem::path file;
};

// Connections are shared: Skill and PassiveObject use the one of HitEffect.
struct State {
    std::filesystem::path folder;
    std::map<Kind, std::shared_ptr<Connection>> connections;
    // A kind whose file opened but lacks its table has an entry here and none in connections.
    std::map<Kind, std::string> errors;
};

// Built on the first call, so it is ready however early another static initializer asks for it.
State& state() {
    static State s;
    return s;
}

// The kinds served by the file that is opened under `owner`.
std::vector<Kind> KindsOfFile(Kind owner) {
    if (owner == Kind::HitEffect) return {Kind::HitEffect, Kind::Skill, Kind::PassiveObject};
    return {owner};
}

// In the running game the switch decides; without a game world (tools) it is not consulted.
bool SourceSwitchedOff() {
    if (!GameWorld::Get()) return false;
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    // With a world set, a missing app manager or configuration counts as switched off, just as a
    // false UseSqlite does.
    return !(config && config->UseSqlite);
}

void LogFailure(const std::string& text) { PushLog(text, eLogLevel::Level2); }

// Joins the quoted column names of a row type in their listed order and skips the names in except,
// which must match exactly. Columns A, B and C without B give the quoted A and C with a comma
// between them.
template <class Row>
std::string ColumnList(std::initializer_list<std::string_view> except = {}) {
    std::string out;
    for (const auto& c : RowColumns<Row>()) {
        if (std::find(except.begin(), except.end(), std::string_view(c.name)) != except.end()) continue;
        out += (out.empty() ? "" : ", ") + QuoteSqlIdentifier(c.name);
    }
    return out;
}

// Fills why only when it returns false. A view of the same name does not count as a table.
bool TableExists(sqlite3* db, std::string_view table, std::string& why) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &raw,
                           nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    StmtPtr stmt(raw);
    // The length is passed because a string_view need not end in a zero byte.
    sqlite3_bind_text(stmt.get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) return true;
    // SQLITE_DONE means the lookup worked and found nothing; other codes are real errors and carry
    // SQLite's own message.
    why = rc == SQLITE_DONE ? "no table " + std::string(table) : sqlite3_errmsg(db);
    return false;
}

// Opens one file read-only and checks that it is a sound database.
std::shared_ptr<Connection> OpenFile(const std::filesystem::path& path, std::string& why) {
    std::error_code ec;
    // The error_code form answers false for a path that cannot be examined instead of throwing,
    // which CopyDB relies on.
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "missing file";
        return nullptr;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    auto conn = std::make_shared<Connection>();
    // SQLite usually hands back a handle even when opening fails, and that handle must be closed
    // too, so it gets its owner before rc is looked at.
    conn->db.reset(raw);
    conn->file = path;
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : "cannot open";
        return nullptr;
    }
    sqlite3_stmt* check = nullptr;
    // Opening alone may not read the file, so one that is no database can show itself only here.
    // The argument 1 ends the check at the first problem; a sound file yields the single row "ok".
    if (sqlite3_prepare_v2(raw, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(raw);
        return nullptr;
    }
    StmtPtr stmt(check);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) {
        why = sqlite3_errmsg(raw);
        return nullptr;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    if (!text || std::string_view(text) != "ok") {
        why = std::string("damaged database: ") + (text ? text : "");
        return nullptr;
    }
    return conn;
}

// Guesses a column type from its declaration, ignoring case; the first match wins. VARCHAR(20)
// gives Text and DOUBLE gives Real. NUMERIC matches nothing and gives Null, as does a computed
// column, which has no declaration; Run then looks at the first row instead.
DataValueType TypeOfDeclared(const char* decl) {
    if (!decl) return DataValueType::Null;
    std::string d(decl);
    std::transform(d.begin(), d.end(), d.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (d.find("INT") != std::string::npos) return DataValueType::Integer;
    if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos)
        return DataValueType::Text;
    if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos ||
        d.find("DOUB") != std::string::npos)
        return DataValueType::Real;
    return DataValueType::Null;
}

// The case numbers are the positions of the alternatives inside DataValue, so reordering that
// variant would mislabel columns.
DataValueType TypeOfValue(const DataValue& v) {
    switch (v.index()) {
        case 1:
            return DataValueType::Integer;
        case 2:
            return DataValueType::Real;
        case 3:
            return DataValueType::Text;
        default:
            return DataValueType::Null;
    }
}

// Parameter positions start at 1 in SQLite. SQLITE_TRANSIENT makes SQLite copy the text, so the
// value need not outlive the call.
bool Bind(sqlite3_stmt* stmt, int at, const DataValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return sqlite3_bind_int64(stmt, at, *i) == SQLITE_OK;
    if (const auto* d = std::get_if<double>(&v)) return sqlite3_bind_double(stmt, at, *d) == SQLITE_OK;
    if (const auto* s = std::get_if<std::string>(&v))
        return sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    return sqlite3_bind_null(stmt, at) == SQLITE_OK;
}

// Goes by the type stored in this row's cell, not by the declared column type, since SQLite lets
// the two differ. Blobs come back as text.
DataValue Read(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(stmt, col));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, col);
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            // sqlite3_column_text has to run before sqlite3_column_bytes, because it may convert
            // the value and so change its length. Passing the length keeps zero bytes inside the
            // value.
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
        }
        default:
            return std::monostate{};
    }
}

// Logs the reason, hands it to the caller if wanted, and returns false so that a caller can fail
// in one statement. The log comes first because the text is moved away afterwards.
bool Failed(std::string* error, std::string why) {
    LogFailure(why);
    if (error) *error = std::move(why);
    return false;
}

// Runs `query` on one connection into `out`.
bool Run(sqlite3* db, Kind kind, const SqlQuery& query, DataSet& out, std::string* error) {
    const std::string where = "SqliteTest " + std::to_string(static_cast<int>(kind)) + ": ";
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, query.text.c_str(), static_cast<int>(query.text.size()), &raw, &tail) !=
        SQLITE_OK)
        return Failed(error, where + sqlite3_errmsg(db));
    StmtPtr stmt(raw);
    // Text that is blank or only a comment prepares without an error but yields no statement.
    if (!stmt) return Failed(error, where + "empty query");
    // SQLite compiles the first statement only and points tail at the rest. Trailing spaces and
    // semicolons pass, so "SELECT 1; " runs, while "SELECT 1; SELECT 2" is refused rather than
    // half done.
    if (tail && std::any_of(tail, query.text.c_str() + query.text.size(),
                            [](unsigned char c) { return !std::isspace(c) && c != ';'; }))
        return Failed(error, where + "one statement per query");
    // Comes before binding and stepping, so a writing statement is refused without being started.
    if (!sqlite3_stmt_readonly(stmt.get())) return Failed(error, where + "only reading queries are run");
    const int count = sqlite3_bind_parameter_count(stmt.get());
    // SQLite would treat an unbound parameter as NULL and quietly match nothing, so a wrong number
    // of values is an error here. A query that uses ?1 twice still counts one parameter.
    if (count != static_cast<int>(query.params.size()))
        return Failed(error, where + "query has " + std::to_string(count) + " parameters, " +
                                 std::to_string(query.params.size()) + " values given");
    for (int i = 0; i < count; ++i)
        if (!Bind(stmt.get(), i + 1, query.params[static_cast<std::size_t>(i)]))
            return Failed(error, where + sqlite3_errmsg(db));

    DataTable table;
    const int columns = sqlite3_column_count(stmt.get());
    for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(stmt.get(), c);
        table.Columns.push_back({name ? name : "", TypeOfDeclared(sqlite3_column_decltype(stmt.get(), c))});
    }
    for (;;) {
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return Failed(error, where + sqlite3_errmsg(db));
        std::vector<DataValue> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) row.push_back(Read(stmt.get(), c));
        // Columns without a usable declaration take the type of their value in the first row. If
        // that value is NULL the column stays Null, even when later rows hold values.
        if (table.Rows.empty())
            for (int c = 0; c < columns; ++c)
                if (table.Columns[static_cast<std::size_t>(c)].type == DataValueType::Null)
                    table.Columns[static_cast<std::size_t>(c)].type =
                        TypeOfValue(row[static_cast<std::size_t>(c)]);
        table.Rows.push_back(std::move(row));
    }
    // Without rows no table is added, yet the query still counts as successful.
    if (!table.Rows.empty()) out.Tables.push_back(std::move(table));
    return true;
}

}  // namespace

const std::map<Kind, std::string>& SqliteTest::EnumToDBFileName() {
    static const std::map<Kind, std::string> names = {
        {Kind::CharacterEffect, "/chrEffect.db"},
        {Kind::Skill, "/skill.db"},
        {Kind::PassiveObject, "/skill.db"},
        {Kind::HitEffect, "/skill.db"},
        {Kind::AI, "/AI.db"},
        {Kind::FormulaData, "/FormulaData.db"},
    };
    return names;
}

// HitEffect stands for skill.db here, and KindsOfFile spreads that connection to Skill and
// PassiveObject. A new kind needs an entry in EnumToDBFileName and TableName, and either a file
// here or a place in KindsOfFile.
const std::vector<std::pair<Kind, std::string>>& SqliteTest::AllToDBFileName() {
    static const std::vector<std::pair<Kind, std::string>> files = {
        {Kind::HitEffect, "/skill.db"},
        {Kind::AI, "/AI.db"},
        {Kind::FormulaData, "/FormulaData.db"},
        {Kind::CharacterEffect, "/chrEffect.db"},
    };
    return files;
}

// The views point at string literals, so they stay valid. A number outside the enum gives an empty
// name.
std::string_view SqliteTest::TableName(DataBaseKind kind) {
    switch (kind) {
        case Kind::CharacterEffect:
            return "CHR_EFFECT_SHOW";
        case Kind::Skill:
            return "QUOR_SKILL";
        case Kind::PassiveObject:
            return "PASSIVE_OBJECT_INFO";
        case Kind::HitEffect:
            return "HIT_EFFECT";
        case Kind::AI:
            return "AI";
        case Kind::FormulaData:
            return "FormulaData";
    }
    return {};
}

void SqliteTest::SetDatabaseFolder(std::filesystem::path folder) { state().folder = std::move(folder); }
const std::filesystem::path& SqliteTest::DatabaseFolder() { return state().folder; }

void SqliteTest::CopyDB() {
    if (SourceSwitchedOff()) return;
    auto& s = state();
    // One open connection is enough to skip the whole pass, so a kind that failed while another
    // opened stays without a database until Close is called.
    if (!s.connections.empty()) return;
    // The databases are read in place from the folder; there is no application package to copy
    // them out of on this platform.
    for (const auto& [owner, _] : AllToDBFileName()) {
        if (s.connections.count(owner)) continue;
        const std::string& name = EnumToDBFileName().at(owner);
        // The listed names begin with a slash, and joining such a path would replace the folder
        // instead of extending it. relative_path strips the slash, so folder "data" and
        // "/skill.db" give data/skill.db.
        const auto path = s.folder / std::filesystem::path(name).relative_path();
        std::string why;
        auto conn = OpenFile(path, why);
        if (!conn) {
            // A file that cannot be opened fails all the kinds it serves, so each gets the reason.
            for (Kind k : KindsOfFile(owner)) s.errors[k] = path.string() + ": " + why;
            LogFailure("SqliteTest: " + path.string() + ": " + why);
            continue;
        }
        for (Kind k : KindsOfFile(owner)) {
            std::string missing;
            // Tables are checked kind by kind: if skill.db lacks only PASSIVE_OBJECT_INFO, Skill
            // and HitEffect still get the connection.
            if (!TableExists(conn->db.get(), TableName(k), missing)) {
                s.errors[k] = path.string() + ": " + missing;
                LogFailure("SqliteTest: " + path.string() + ": " + missing);
                continue;
            }
            s.errors.erase(k);
            s.connections[k] = conn;
        }
    }
}

std::optional<DataSet> SqliteTest::ExecuteDataSet(DataBaseKind db, const SqlQuery& query,
                                                  std::string* error) {
    // Cleared first, so a reason left from an earlier call cannot be taken for this one's.
    if (error) error->clear();
    if (SourceSwitchedOff()) return std::nullopt;
    auto& s = state();
    // While no file could be opened, each query tries again and logs the failures again.
    if (s.connections.empty()) CopyDB();
    auto it = s.connections.find(db);
    if (it == s.connections.end()) {
        auto e = s.errors.find(db);
        if (error) *error = e != s.errors.end() ? e->second : "no database for this kind";
        return std::nullopt;
    }
    DataSet out;
    if (!Run(it->second->db.get(), db, query, out, error)) return std::nullopt;
    return out;
}

bool SqliteTest::IsOpen(DataBaseKind kind) { return state().connections.count(kind) != 0; }

std::filesystem::path SqliteTest::ConnectedFile(DataBaseKind kind) {
    auto& c = state().connections;
    auto it = c.find(kind);
    return it == c.end() ? std::filesystem::path() : it->second->file;
}

std::string SqliteTest::OpenError(DataBaseKind kind) {
    auto& e = state().errors;
    auto it = e.find(kind);
    return it == e.end() ? std::string() : it->second;
}

void SqliteTest::Close() {
    // Dropping the map entries closes the files. The folder is kept, so the next query can reopen
    // from it.
    state().connections.clear();
    state().errors.clear();
}

SqliteTest::eColumn SqliteTest::GetItemIndexByColumnName(std::string_view name) {
    static constexpr std::pair<std::string_view, eColumn> kNames[] = {
        {"ItemIndex", eColumn::ItemIndex},
        {"Name", eColumn::Name},
        {"DamMin", eColumn::DamMin},
        {"DamMax", eColumn::DamMax},
        {"Defence", eColumn::Defence},
        {"MagDef", eColumn::MagDef},
        {"Def", eColumn::Def},
        {"ModelPath", eColumn::ModelPath},
        {"ModelFile", eColumn::ModelFile},
    };
    // The comparison is exact, including case: "Def" gives 6, "def" gives Max.
    for (const auto& [n, c] : kNames)
        if (n == name) return c;
    return eColumn::Max;
}

SqlQuery SqliteTest::HitEffectQuery(std::string_view attackKind) {
    return {"SELECT \"hitIndex\", \"objectName\", \"path\" FROM \"HIT_EFFECT\" WHERE \"attackKind\" = ?1",
            {std::string(attackKind)}};
}

// Leaves out ID and MonsterID, so a reader cannot ask the result for them.
SqlQuery SqliteTest::AIQuery(std::string_view characterName) {
    return {
        "SELECT \"SkillIndex\", \"SkillName\", \"ActionState\", \"CharacterName\", \"HpCondition\", "
        "\"Rate\", "
        "\"UseNum\", \"Importance\" FROM \"AI\" WHERE \"CharacterName\" = ?1",
        {std::string(characterName)}};
}

SqlQuery SqliteTest::CharacterEffectQuery(std::string_view characterName) {
    // The text is built once and reused; only the bound name changes between calls.
    static const std::string text = "SELECT " + ColumnList<EffectTable::Effect::Param>() +
                                    " FROM \"CHR_EFFECT_SHOW\" WHERE \"character\" = ?1";
    return {text, {std::string(characterName)}};
}

SqlQuery SqliteTest::PassiveObjectQuery(int skillIndex) {
    return {
        "SELECT \"PassiveObjectIndex\", \"ObjectName\", \"Type\", \"Path\", \"SpawnObjectIndex\" FROM "
        "\"PASSIVE_OBJECT_INFO\" WHERE \"SkillIndex\" = ?1",
        {static_cast<std::int64_t>(skillIndex)}};
}

SqlQuery SqliteTest::SkillQuery(std::string_view className) {
    // The four excluded names do not appear in the result, although Class still serves as the
    // filter.
    static const std::string text =
        "SELECT " +
        ColumnList<SkillTable::QUOR_SKILL::Param>({"ID", "HanSkillName", "Class", "ModelFileName2"}) +
        " FROM \"QUOR_SKILL\" WHERE \"Class\" = ?1";
    return {text, {std::string(className)}};
}

SqlQuery SqliteTest::FormulaAllQuery() {
    static const std::string text =
        "SELECT " + ColumnList<GameTable::FormulaData::Param>() + " FROM \"FormulaData\"";
    return {text, {}};
}

SqlQuery SqliteTest::FormulaQuery(int skillIndex, std::string_view className, std::string_view maxMin) {
    return {
        "SELECT \"Formula\", \"MaxMin\" FROM \"FormulaData\" WHERE \"SkillIndex\" = ?1 AND \"Class\" = ?2 "
        "AND "
        "\"MaxMin\" = ?3",
        {static_cast<std::int64_t>(skillIndex), std::string(className), std::string(maxMin)}};
}

// Failure and absence differ in error: a failed query leaves its reason there, while a formula
// that exists in neither row returns none with error empty.
std::optional<DataSet> SqliteTest::FindFormula(int skillIndex, std::string_view className,
                                               std::string_view maxMin, std::string* error) {
    auto asked = ExecuteDataSet(Kind::FormulaData, FormulaQuery(skillIndex, className, maxMin), error);
    if (!asked) return std::nullopt;
    if (!asked->Tables.empty()) return asked;
    // Reached only when the first query worked but found no row. Skill 12 of class "A" with "MAX"
    // is then asked again as skill -1 of class "ALL", still with "MAX".
    auto common = ExecuteDataSet(Kind::FormulaData, FormulaQuery(-1, "ALL", maxMin), error);
    if (!common || common->Tables.empty()) return std::nullopt;
    return common;
}

bool SqliteTest::TryGetHitEffectName_GameTable(const SkillTable& table, std::string_view attackKind,
                                               std::string& hitEffectName, int& hitIndex) {
    const auto* row = table.FindHIT_EFFECT(
        [&](const SkillTable::HIT_EFFECT::Param& r) { return r.attackKind == attackKind; });
    if (!row) {
        // The outputs are reset so that a caller who ignores the result does not go on with an
        // earlier effect.
        hitEffectName.clear();
        hitIndex = -1;
        return false;
    }
    hitEffectName = row->path + "/" + row->objectName;
    hitIndex = row->hitIndex;
    return true;
}

bool SqliteTest::TryGetHitEffectName_GameTable(std::string_view attackKind, std::string& hitEffectName,
                                               int& hitIndex) {
    GameInfo* info = GameInfo::Instance();
    const SkillTable* table = info ? info->SkillTableData() : nullptr;
    if (!table) {
        hitEffectName.clear();
        hitIndex = -1;
        return false;
    }
    return TryGetHitEffectName_GameTable(*table, attackKind, hitEffectName, hitIndex);
}

bool SqliteTest::TryGetHitEffectName_ORG(std::string_view attackKind, std::string& hitEffectName,
                                         int& hitIndex) {
    // Set before the query, so each early return below leaves the empty name and -1; the real
    // values are written only after all checks pass.
    hitEffectName.clear();
    hitIndex = -1;
    auto result = ExecuteDataSet(Kind::HitEffect, HitEffectQuery(attackKind));
    if (!result || result->Tables.empty()) return false;
    const DataTable& t = result->Tables.front();
    const auto path = t.GetText(0, "path");
    const auto name = t.GetText(0, "objectName");
    const DataValue* index = t.Value(0, "hitIndex");
    if (!path || !name || !index) return false;
    int parsed = -1;
    // The cell may hold the index as a number or as text. Text must be a whole number from end to
    // end: "12" gives 12, while "12a" and an empty text are refused. Real and NULL cells are
    // refused as well.
    if (const auto* i = std::get_if<std::int64_t>(index)) {
        parsed = static_cast<int>(*i);
    } else if (const auto* s = std::get_if<std::string>(index)) {
        auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), parsed);
        if (ec != std::errc() || p != s->data() + s->size()) return false;
    } else {
        return false;
    }
    hitEffectName = *path + "/" + *name;
    hitIndex = parsed;
    return true;
}

void SqliteTest::OnCreate() { KeepAlive(); }

}  // namespace quor
