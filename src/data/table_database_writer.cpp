/*
 * Writes rows of the table assets into SQLite files. WriteTableDatabases makes the folder, then
 * calls WriteFile once per database with a callback that runs WriteSheet for each table inside it.
 * WriteSheet builds the CREATE TABLE and INSERT texts and the bound values from one column list,
 * so schema and data keep the same order. Failures come back as false with a text, and the first
 * one stops the files after it.
 */
#include "data/table_database_writer.h"

#include <memory>
#include <system_error>
#include <type_traits>
#include <vector>

#include <sqlite3.h>

#include "data/table_row_columns.h"

namespace quor {

// Doubles each inner quote so that it cannot end the identifier: a"b becomes "a""b", outer quotes
// included.
std::string QuoteSqlIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {

// sqlite3_close refuses to close a connection that still has open statements. WriteSheet's StmtPtr
// is gone before WriteFile's DbPtr closes the connection.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Returns false so that a caller can report and leave in one statement. A null `error` drops the
// text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        // The text is copied before the free, because sqlite3_exec allocated it and `msg` dangles
        // afterwards.
        std::string why = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return Fail(error, why);
    }
    return true;
}

template <class Row>
bool WriteSheet(sqlite3* db, std::string_view table, const std::vector<Row>& rows, std::string* error) {
    const auto columns = RowColumns<Row>();
    std::string create = "CREATE TABLE " + QuoteSqlIdentifier(table) + " (";
    std::string insert = "INSERT INTO " + QuoteSqlIdentifier(table) + " VALUES (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The field is a variant of member pointers. Only the member's type is looked at here, so
        // no row is needed and an empty sheet still gets its table.
        const char* type = std::visit(
            [](auto member) {
                using F = std::remove_reference_t<decltype(std::declval<Row&>().*member)>;
                if constexpr (std::is_same_v<F, TableInt>)
                    return "INTEGER";
                else if constexpr (std::is_same_v<F, TableReal>)
                    return "REAL";
                else
                    return "TEXT";
            },
            columns[i].field);
        // Columns a (integer) and b (text) give `"a" INTEGER, "b" TEXT` here and `?1, ?2` in the
        // insert. The numbers match the bind index used below.
        create += (i ? ", " : "") + QuoteSqlIdentifier(columns[i].name) + " " + type;
        insert += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    create += ")";
    insert += ")";
    // The table must exist before the insert is prepared, since SQLite resolves table names while
    // preparing.
    if (!Exec(db, create.c_str(), error)) return false;

    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        return Fail(error, sqlite3_errmsg(db));
    StmtPtr stmt(raw);
    for (const auto& row : rows) {
        // A stepped statement must be reset before it accepts new bindings. Old bindings survive
        // the reset, but every column is bound again for each row.
        sqlite3_reset(stmt.get());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // SQLite counts parameters from 1, the column list from 0.
            const int at = static_cast<int>(i + 1);
            std::visit(
                [&](auto member) {
                    const auto& v = row.*member;
                    using F = std::remove_cvref_t<decltype(v)>;
                    if constexpr (std::is_same_v<F, TableInt>)
                        sqlite3_bind_int(stmt.get(), at, v);
                    else if constexpr (std::is_same_v<F, TableReal>)
                        sqlite3_bind_double(stmt.get(), at, v);
                    else
                        sqlite3_bind_text(stmt.get(), at, v.data(), static_cast<int>(v.size()),
                                          SQLITE_TRANSIENT);
                },
                columns[i].field);
        }
        if (sqlite3_step(stmt.get()) != SQLITE_DONE) return Fail(error, sqlite3_errmsg(db));
    }
    return true;
}

// Writes one database file through `fill`, under a temporary name first.
template <class Fill>
bool WriteFile(const std::filesystem::path& folder, const std::string& file, Fill fill, std::string* error) {
    // Both names lie in the same folder, so the rename does not have to cross file systems.
    const auto final = folder / file;
    const auto temp = folder / (file + ".tmp");
    std::error_code ec;
    // A temporary file left by an interrupted run would already hold tables, and CREATE TABLE
    // would then fail.
    std::filesystem::remove(temp, ec);
    bool ok = false;
    {
        // This inner scope closes the connection before the file is renamed or removed.
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Ownership is taken before `rc` is checked, because a failed open usually still returns a
        // handle that must be closed.
        DbPtr db(raw);
        if (rc != SQLITE_OK) {
            Fail(error, file + ": " + (raw ? sqlite3_errmsg(raw) : "cannot open"));
        } else {
            std::string why;
            // One transaction spans all sheets of the file, which also avoids a commit per row.
            // When a step fails, COMMIT is not reached and the close rolls back.
            ok = Exec(db.get(), "BEGIN", &why) && fill(db.get(), &why) && Exec(db.get(), "COMMIT", &why);
            if (!ok) Fail(error, file + ": " + why);
        }
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Up to here a finished file of the same name is untouched.
    std::filesystem::rename(temp, final, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Fail(error, file + ": " + ec.message());
    }
    return true;
}

}  // namespace

bool WriteTableDatabases(const SkillTable& skill, const GameTable& game, const EffectTable& effect,
                         const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(error, folder.string() + ": " + ec.message());
    // The files are written in turn. If a later one fails, those already renamed stay in place.
    return WriteFile(
               folder, "skill.db",
               [&](sqlite3* db, std::string* why) {
                   return WriteSheet(db, "HIT_EFFECT", skill.HIT_EFFECTs, why) &&
                          WriteSheet(db, "QUOR_SKILL", skill.QUOR_SKILLs, why) &&
                          WriteSheet(db, "PASSIVE_OBJECT_INFO", skill.PASSIVE_OBJECT_INFOs, why);
               },
               error) &&
           WriteFile(
               folder, "AI.db",
               [&](sqlite3* db, std::string* why) { return WriteSheet(db, "AI", skill.AIs, why); }, error) &&
           WriteFile(
               folder, "FormulaData.db",
               [&](sqlite3* db, std::string* why) {
                   return WriteSheet(db, "FormulaData", game.FormulaDatas, why);
               },
               error) &&
           WriteFile(
               folder, "chrEffect.db",
               [&](sqlite3* db, std::string* why) {
                   return WriteSheet(db, "CHR_EFFECT_SHOW", effect.Effects, why);
               },
               error);
}

}  // namespace quor
