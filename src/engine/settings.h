#pragma once

// Persisted settings: int, float and text values by key, kept in an SQLite file
// ("settings.db") in the data directory.
//
// Values are read from memory; changes are written to the file by Save (and by the destructor).
// A file that cannot be read as a settings store (not a database, damaged, wrong table shape) is
// renamed to "settings.db.corrupt-<n>", reported through the open report and the log sink, and a
// fresh store starts empty: the old data is kept on disk, never overwritten. A file that cannot be
// opened or read (no permission, an I/O error, a lock held by another process), or no usable
// directory, is not damage: the file is left untouched, the store runs in memory only and says
// so; Save then reports failure.
//
// Reading a key with the wrong type (GetInt on a text value) gives the default.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class Settings {
public:
    using LogSink = std::function<void(const std::string&)>;

    enum class OpenStatus {
        Opened,      // an existing store was read
        Created,     // no store existed; a new one was made
        Recovered,   // a damaged store was moved aside; a new one was made
        MemoryOnly,  // no file could be used; values last for this run only
    };
    struct OpenReport {
        OpenStatus status = OpenStatus::MemoryOnly;
        std::string message;             // what happened, for the log
        std::filesystem::path moved_to;  // where a damaged file went (Recovered only)
    };

    // A store in memory only (tests, or as a stand-in before the real one is opened).
    Settings();
    // Opens or creates data_dir/settings.db; never fails, see OpenReport.
    static std::unique_ptr<Settings> Open(const std::filesystem::path& data_dir, LogSink log = {});
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    const OpenReport& report() const { return report_; }
    const std::filesystem::path& file() const { return file_; }

    bool Has(std::string_view key) const;
    void Delete(std::string_view key);
    void DeleteAll();

    int GetInt(std::string_view key, int default_value = 0) const;
    float GetFloat(std::string_view key, float default_value = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view default_value = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Writes the pending changes in one transaction. False (and a log line) when the file cannot
    // be written; the changes stay pending and are tried again by the next Save.
    bool Save();
    bool HasPendingChanges() const { return !dirty_.empty() || clear_all_; }

private:
    using Value = std::variant<int, float, std::string>;

    void Log(const std::string& line) const;
    bool Load(std::string& error, bool& damaged);
    void Touch(std::string_view key);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    LogSink log_;
    OpenReport report_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys changed or deleted since the last Save
    bool clear_all_ = false;                    // DeleteAll since the last Save
};

// The user's data folder: $XDG_DATA_HOME/quor, else $HOME/.local/share/quor, else ./quor-data.
std::filesystem::path DefaultDataDir();

// The process-wide store the game reads and writes. Until one is installed it is an in-memory
// store. The installer keeps ownership; installing nullptr goes back to the in-memory store.
Settings& CurrentSettings();
void SetCurrentSettings(Settings* settings);

}  // namespace engine
