/*
 * Stores typed key/value settings in an SQLite file and serves them from memory. Open examines the
 * file, opens it and has Load copy the rows into values_; a damaged file is renamed and replaced,
 * and other failures leave a store that works in memory only. Getters read values_ alone, while
 * setters and Delete change it and note the key in dirty_. Save writes the noted keys in one
 * transaction, and the destructor calls it for whatever is still pending. The end of the code
 * picks the default directory and holds the process-wide current store.
 */
#include "engine/settings.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/private_files.h"

namespace engine {
namespace {

constexpr const char* kFileName = "settings.db";
// These numbers are written to the kind column, so changing one makes entries in existing files be
// skipped or read as another type.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves stmt_ null and keeps its code, from which Load decides whether the
    // file is damaged.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Finalizing a null statement does nothing, so this also holds after a failed prepare. The
    // connection must outlive the object.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int prepare_code() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Codes that mean the file opened and is not a usable settings store, as opposed to one that
// cannot be opened or read at all (no permission, an I/O error, a lock, out of memory): those must
// not cost the user their data, the file stays as it is.
bool IsDamage(int code) {
    // Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xFF gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string ErrorText(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    // The general text comes from the code alone; the connection, which may be null, adds its own
    // detail only when it says something different.
    if (db && sqlite3_errmsg(db)) {
        std::string detail = sqlite3_errmsg(db);
        if (detail != text) text += ": " + detail;
    }
    return text;
}

enum class FileLook { Database, Foreign, Unreadable };

// Database: an empty file (SQLite makes it a database) or one that starts like a database.
// Foreign: a file that reads and is something else. Unreadable: it cannot be opened or read.
FileLook LookAt(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    // Tested before opening, since opening a named pipe for reading could block.
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "not a regular file";
        return FileLook::Unreadable;
    }
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        why = std::strerror(errno);
        return FileLook::Unreadable;
    }
    char header[16] = {};
    const std::size_t n = std::fread(header, 1, sizeof header, f);
    const bool failed = std::ferror(f) != 0;
    // Read before fclose, which may overwrite errno.
    if (failed) why = std::strerror(errno);
    std::fclose(f);
    if (failed) return FileLook::Unreadable;
    if (n == 0) return FileLook::Database;
    // The literal has 15 characters and its terminating zero makes 16, the size of the header, so
    // the zero is compared too. A file of 1 to 15 bytes is therefore Foreign.
    return n == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0
               ? FileLook::Database
               : FileLook::Foreign;
}

Settings* g_current = nullptr;

}  // namespace

Settings::Settings() { report_.message = "settings kept in memory"; }

Settings::~Settings() {
    // A failure here is only logged; a caller that must know whether the changes were written has
    // to call Save itself.
    if (db_ && HasPendingChanges()) Save();
    if (db_) sqlite3_close(db_);
}

void Settings::Log(const std::string& line) const {
    if (log_) log_(line);
}

// Every path returns a store, never null; the report tells which of the four outcomes it was.
std::unique_ptr<Settings> Settings::Open(const std::filesystem::path& data_dir, LogSink log) {
    std::unique_ptr<Settings> s(new Settings());
    s->log_ = std::move(log);
    s->file_ = data_dir / kFileName;
    // Moves `s` out, so its result must be returned at once and `s` not used again.
    auto memory_only = [&](const std::string& why) {
        if (s->db_) {
            sqlite3_close(s->db_);
            s->db_ = nullptr;
        }
        s->report_.status = OpenStatus::MemoryOnly;
        s->report_.message = "settings kept in memory only: " + why;
        s->Log(s->report_.message);
        return std::move(s);
    };

    std::error_code ec;
    CreatePrivateDirectories(data_dir, ec);
    if (ec) return memory_only("cannot create " + data_dir.string() + ": " + ec.message());

    // Opens the file and reads it; on damage the file is moved aside once and a fresh one made.
    auto try_open = [&](bool& damaged, std::string& error) {
        damaged = false;
        if (s->db_) {
            sqlite3_close(s->db_);
            s->db_ = nullptr;
        }
        int rc =
            sqlite3_open_v2(s->file_.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite usually hands back a connection even when opening fails. It is kept for the error
        // text and closed later, by memory_only or before the file is moved.
        if (rc != SQLITE_OK) {
            error = ErrorText(s->db_, rc);
            // Damage leads to a rename, which needs a file that is there.
            damaged = IsDamage(rc) && std::filesystem::exists(s->file_);
            return false;
        }
        // Waits up to 1000 ms for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(s->db_, 1000);
        // The file holds the device key: the user's alone (SQLite gives its journals the same mode).
        std::error_code pe;
        MakePrivateFile(s->file_, pe);
        // Not fatal: the store is still loaded and used with the permissions it has.
        if (pe) s->Log("settings: cannot restrict " + s->file_.string() + ": " + pe.message());
        return s->Load(error, damaged);
    };

    // Taken before SQLite opens the file, because opening creates a missing one and would hide the
    // difference between Opened and Created.
    const bool existed = std::filesystem::exists(s->file_, ec);
    bool damaged = false;
    std::string error;
    // A non-empty file without the database header is not ours; it is moved aside before SQLite
    // opens it, so that SQLite does not first discard a journal lying next to it.
    std::string why;
    const FileLook look = existed ? LookAt(s->file_, why) : FileLook::Database;
    if (look == FileLook::Unreadable)
        return memory_only(s->file_.string() + " cannot be read (" + why + "); the file is left as it is");
    if (look == FileLook::Foreign) {
        damaged = true;
        error = "not a database";
    } else if (try_open(damaged, error)) {
        s->report_.status = existed ? OpenStatus::Opened : OpenStatus::Created;
        s->report_.message = (existed ? "settings read from " : "settings created at ") + s->file_.string();
        return s;
    }
    // A lock, a permission or an I/O error ends here: the session runs without the file rather
    // than replacing it.
    if (!damaged) return memory_only(s->file_.string() + ": " + error + "; the file is left as it is");

    // Move the damaged file, with the journal files that belong to it, out of the way.
    sqlite3_close(s->db_);
    s->db_ = nullptr;
    std::filesystem::path aside;
    // Takes the first free number: with settings.db.corrupt-1 and settings.db.corrupt-2 present,
    // the file becomes settings.db.corrupt-3. Earlier copies are thus not overwritten.
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path candidate = s->file_;
        candidate += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(candidate, ec)) {
            aside = candidate;
            break;
        }
    }
    if (aside.empty()) return memory_only(s->file_.string() + " is damaged and no free name to move it to");
    std::filesystem::rename(s->file_, aside, ec);
    if (ec)
        return memory_only(s->file_.string() + " is damaged (" + error +
                           ") and cannot be moved: " + ec.message());
    // The suffix goes after the new name, so settings.db-wal becomes settings.db.corrupt-1-wal and
    // still matches its database. Left behind, a journal could be applied to the fresh file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = s->file_;
        side += suffix;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::path side_aside = aside;
            side_aside += suffix;
            std::filesystem::rename(side, side_aside, ec);
        }
    }
    std::string fresh_error;
    bool fresh_damaged = false;
    // There is no second recovery: any failure on the fresh file, damage included, falls back to
    // memory.
    if (!try_open(fresh_damaged, fresh_error)) return memory_only(s->file_.string() + ": " + fresh_error);
    s->report_.status = OpenStatus::Recovered;
    s->report_.moved_to = aside;
    s->report_.message = "settings file " + s->file_.string() + " was unreadable (" + error + "); moved to " +
                         aside.string() + " and started empty";
    s->Log(s->report_.message);
    return s;
}

// Reads every entry of the open file into memory. False with `error` when the file is not a usable
// store; `damaged` tells whether that is the file's fault rather than a passing condition.
bool Settings::Load(std::string& error, bool& damaged) {
    values_.clear();
    damaged = false;
    // Classifies the code and returns false, so that callers can return its result directly.
    auto fail = [&](int code, const char* what) {
        damaged = IsDamage(code);
        error = std::string(what) + ": " + ErrorText(db_, code);
        return false;
    };
    {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok()) return fail(check.prepare_code(), "check");
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc, "check");
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
            error = "integrity check failed";
            // Set by hand, because the check ran without an SQLite error that IsDamage could
            // judge.
            damaged = true;
            return false;
        }
    }
    // The value column has no declared type, so SQLite keeps integers, floats and texts as they
    // were bound; the row loop relies on that when it compares kind with storage type.
    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS settings ("
                     "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        int rc = sqlite3_errcode(db_);
        // A read-only database passes on to the select below, which decides whether its rows can
        // be read.
        if ((rc & 0xFF) != SQLITE_READONLY) return fail(rc, "schema");
    }
    Statement rows(db_, "SELECT key, kind, value FROM settings");
    if (!rows.ok()) {
        // The file is a database but not one of ours (a table of another shape).
        error = "unexpected table: " + ErrorText(db_, rows.prepare_code());
        // A missing column is reported as the generic SQLITE_ERROR, which IsDamage leaves out; for
        // this fixed query it means the table has the wrong shape.
        damaged = (rows.prepare_code() & 0xFF) == SQLITE_ERROR || IsDamage(rows.prepare_code());
        return false;
    }
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* st = rows.get();
        const unsigned char* key_text = sqlite3_column_text(st, 0);
        if (!key_text) {
            ++skipped;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(key_text),
                        static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        const int kind = sqlite3_column_int(st, 1);
        const int type = sqlite3_column_type(st, 2);
        // Kind and storage type must agree, otherwise the row is counted as skipped and its key
        // reads as absent.
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // Checked before narrowing: 3000000000 fits the column but not an int, and is skipped
            // rather than wrapped.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                ++skipped;
                continue;
            }
            values_[key] = static_cast<int>(v);
        } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            values_[key] = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (kind == kKindText && type == SQLITE_TEXT) {
            // The byte count is asked for after the text, so it belongs to the UTF-8 form, and
            // using it keeps zero bytes inside the string.
            const unsigned char* text = sqlite3_column_text(st, 2);
            values_[key] = std::string(reinterpret_cast<const char*>(text),
                                       static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        } else {
            ++skipped;
        }
    }
    // Anything but SQLITE_DONE means the read stopped partway, so the rows already taken are
    // dropped rather than served as a complete set.
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail(rc, "read");
    }
    if (skipped > 0) {
        // Left in the file untouched; a later Set of the same key replaces them.
        Log("settings: " + std::to_string(skipped) + " unreadable entries ignored in " + file_.string());
    }
    return true;
}

// Notes only the key. Save looks up the value at that moment, so after several changes just the
// last state is written.
void Settings::Touch(std::string_view key) { dirty_.emplace(key); }

bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The key stays noted without a value, which is how Save knows to delete its row.
    Touch(key);
}

void Settings::DeleteAll() {
    values_.clear();
    // Keys noted earlier are covered by the wipe of the table. Those set from now on are noted
    // again, and Save writes them after the wipe.
    dirty_.clear();
    clear_all_ = true;
}

// A value of another type is not converted: a key stored with SetFloat gives the default here.
// GetFloat and GetString follow the same rule.
int Settings::GetInt(std::string_view key, int default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : default_value;
}

float Settings::GetFloat(std::string_view key, float default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : default_value;
}

std::string Settings::GetString(std::string_view key, std::string_view default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(default_value);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(default_value);
}

void Settings::SetInt(std::string_view key, int value) {
    // Replaces the type along with the value, so a key that held text holds an int afterwards.
    values_.insert_or_assign(std::string(key), value);
    Touch(key);
}

void Settings::SetFloat(std::string_view key, float value) {
    // The previous value stays. SQLite would store a NaN as NULL, which Load skips.
    if (!std::isfinite(value)) {
        Log("settings: refused to store a non-finite value for \"" + std::string(key) + "\"");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    Touch(key);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    Touch(key);
}

// On failure the noted changes are kept, so a later call tries all of them again.
bool Settings::Save() {
    if (!HasPendingChanges()) return true;
    if (!db_) {
        // An empty file_ tells a store that never had a file from one whose Open fell back to
        // memory; the latter reports false below.
        if (report_.status == OpenStatus::MemoryOnly && file_.empty()) {
            // A memory store by choice: nothing to write.
            dirty_.clear();
            clear_all_ = false;
            return true;
        }
        Log("settings: not saved, no settings file is open");
        return false;
    }
    auto fail = [&](const char* what) {
        // The message is built before the rollback, which would replace the connection's error
        // code.
        Log(std::string("settings: save failed (") + what + "): " + ErrorText(db_, sqlite3_errcode(db_)));
        Exec(db_, "ROLLBACK");
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the changes.
    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail("begin");
    if (clear_all_ && !Exec(db_, "DELETE FROM settings")) return fail("clear");
    {
        // Both statements live in this block so that they are finalized before the commit.
        Statement upsert(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
        Statement erase(db_, "DELETE FROM settings WHERE key = ?1");
        if (!upsert.ok() || !erase.ok()) return fail("prepare");
        for (const std::string& key : dirty_) {
            auto it = values_.find(key);
            sqlite3_stmt* st = it == values_.end() ? erase.get() : upsert.get();
            // A statement that has been stepped must be reset before it can be bound again for the
            // next key.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on the
            // string's lifetime.
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (it != values_.end()) {
                const Value& v = it->second;
                if (const int* i = std::get_if<int>(&v)) {
                    sqlite3_bind_int(st, 2, kKindInt);
                    sqlite3_bind_int64(st, 3, *i);
                } else if (const float* f = std::get_if<float>(&v)) {
                    sqlite3_bind_int(st, 2, kKindFloat);
                    sqlite3_bind_double(st, 3, static_cast<double>(*f));
                } else {
                    const std::string& t = std::get<std::string>(v);
                    sqlite3_bind_int(st, 2, kKindText);
                    sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE) return fail("write");
        }
    }
    if (!Exec(db_, "COMMIT")) return fail("commit");
    // Forgotten only once the commit has succeeded.
    dirty_.clear();
    clear_all_ = false;
    return true;
}

// A relative XDG_DATA_HOME is ignored and HOME is tried next; with neither usable, the result
// depends on the directory the process was started in.
std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "quor";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "quor";
    return std::filesystem::current_path() / "quor-data";
}

Settings& CurrentSettings() {
    // Made on first use and kept in memory only. Values set on it are not carried over when a real
    // store is installed later.
    static Settings fallback;
    return g_current ? *g_current : fallback;
}

// The pointer is not owned: pass null, or another store, before the current one is destroyed, or
// CurrentSettings would return a dangling reference.
void SetCurrentSettings(Settings* settings) { g_current = settings; }

}  // namespace engine
