/*
 * Checks the Settings store, which keeps typed values under string keys and writes them to
 * settings.db, an SQLite file in a given folder. Most tests write through one store, let it close
 * at the end of a block and open the folder again to see what reached the disk. Others damage,
 * lock or block the file first and check the reported status: Recovered means the old file was
 * moved aside and a new one is in use, MemoryOnly that the file was left alone and Save fails.
 * SQLite is also called directly, to plant bad rows and to hold a lock as a second user of the
 * file.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;

// Reads in binary so the bytes compare exactly; a file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. It does not create folders, so the parent must exist.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Opens its own connection, creating the file if it is missing. An ASSERT in here returns from
// this helper only, so the calling test goes on after a failure.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(Settings, ValuesSurviveReopen) {
    auto dir = testsupport::FreshDir("settings-roundtrip");
    // This key would end the statement early if keys were pasted into SQL text, so it has to be
    // passed as data.
    const std::string tricky_key = "x'); DROP TABLE settings;--";
    // The length is given because construction from a plain literal would stop at the NUL and keep
    // just "a".
    const std::string text_with_nul("a\0b", 3);
    {
        auto s = Settings::Open(dir);
        EXPECT_EQ(s->report().status, Settings::OpenStatus::Created);
        s->SetInt("KeyType", 0);
        s->SetString("KeyID", "device-123");
        s->SetFloat("Volume", 0.75f);
        s->SetInt("PACKAGE_VERSION0", -5);
        s->SetString(tricky_key, "\xEB\xB0\xB0\xEA\xB2\xBD");  // Korean text
        s->SetString("nul", text_with_nul);
        s->SetInt("overwritten", 1);
        s->SetInt("overwritten", 2);
        EXPECT_TRUE(s->Save());
        EXPECT_FALSE(s->HasPendingChanges());
        // Set after the Save above, so only the destructor can bring it to the file.
        s->SetInt("unsaved-but-destroyed", 9);  // the destructor saves it
    }
    auto s = Settings::Open(dir);
    EXPECT_EQ(s->report().status, Settings::OpenStatus::Opened);
    EXPECT_TRUE(s->Has("KeyType"));
    // The default of 99 tells a stored 0 from a missing key.
    EXPECT_EQ(s->GetInt("KeyType", 99), 0);
    EXPECT_EQ(s->GetString("KeyID"), "device-123");
    // 0.75 has an exact binary form, so plain equality holds.
    EXPECT_EQ(s->GetFloat("Volume"), 0.75f);
    EXPECT_EQ(s->GetInt("PACKAGE_VERSION0"), -5);
    EXPECT_EQ(s->GetString(tricky_key), "\xEB\xB0\xB0\xEA\xB2\xBD");
    EXPECT_EQ(s->GetString("nul"), text_with_nul);
    EXPECT_EQ(s->GetInt("overwritten"), 2);
    EXPECT_EQ(s->GetInt("unsaved-but-destroyed"), 9);
}

TEST(Settings, HasDeleteAndDefaults) {
    auto dir = testsupport::FreshDir("settings-delete");
    {
        auto s = Settings::Open(dir);
        EXPECT_FALSE(s->Has("FirstNotice"));
        EXPECT_EQ(s->GetInt("FirstNotice", 7), 7);
        EXPECT_EQ(s->GetString("missing", "fallback"), "fallback");
        s->SetInt("FirstNotice", 1);
        s->SetInt("KeyType", 0);
        s->SetString("KeyID", "k");
        ASSERT_TRUE(s->Save());
        // Both keys are already in the file, so the next Save must remove rows, not just skip
        // writing them.
        s->Delete("KeyType");
        s->Delete("KeyID");
        // Deleting an absent key does no harm: the Save below still succeeds.
        s->Delete("never-there");
        EXPECT_FALSE(s->Has("KeyType"));
        ASSERT_TRUE(s->Save());
    }
    {
        auto s = Settings::Open(dir);
        EXPECT_FALSE(s->Has("KeyType"));
        EXPECT_FALSE(s->Has("KeyID"));
        EXPECT_TRUE(s->Has("FirstNotice"));
        // Order matters: the clear must remove FirstNotice from the file but spare the key set
        // after it, though both are saved together by the destructor.
        s->DeleteAll();
        s->SetInt("after-clear", 3);
    }
    auto s = Settings::Open(dir);
    EXPECT_FALSE(s->Has("FirstNotice"));
    EXPECT_EQ(s->GetInt("after-clear"), 3);
}

TEST(Settings, TypeMismatchReadsGiveTheDefault) {
    // Built without a folder, this store lives in memory alone, and its Save counts as a success.
    Settings s;
    s.SetString("text", "12");
    s.SetInt("int", 12);
    s.SetFloat("float", 1.5f);
    // Reads do not convert: the text "12" is not parsed, and below even the int 12 is not given
    // out as a float.
    EXPECT_EQ(s.GetInt("text", -1), -1);
    EXPECT_EQ(s.GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(s.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("int", "d"), "d");
    EXPECT_EQ(s.GetInt("float", -1), -1);
    s.SetInt("text", 5);  // a new type replaces the old value
    EXPECT_EQ(s.GetInt("text"), 5);
    s.SetFloat("nan", std::nanf(""));
    // NaN is refused, so the key is not created at all.
    EXPECT_FALSE(s.Has("nan"));
    EXPECT_TRUE(s.Save()) << "an in-memory store has nothing to write";
}

TEST(Settings, CorruptFileIsMovedAsideAndReported) {
    auto dir = testsupport::FreshDir("settings-corrupt");
    // 5000 bytes with no SQLite header, so the file is clearly not a database.
    const std::string garbage(5000, 'Z');
    WriteFile(dir / "settings.db", garbage);
    // SQLite pairs a journal with its database by name. Left behind, this one would be taken to
    // belong to the new settings.db, so it has to move along.
    WriteFile(dir / "settings.db-journal", "stale journal");

    std::vector<std::string> log;
    auto s = Settings::Open(dir, [&](const std::string& line) { log.push_back(line); });
    ASSERT_EQ(s->report().status, Settings::OpenStatus::Recovered);
    EXPECT_EQ(s->report().moved_to, dir / "settings.db.corrupt-1");
    EXPECT_EQ(ReadFile(dir / "settings.db.corrupt-1"), garbage) << "the old bytes are kept";
    // The journal's new name is built from the database's new name, which keeps the pair together.
    EXPECT_EQ(ReadFile(dir / "settings.db.corrupt-1-journal"), "stale journal");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("settings.db.corrupt-1"), std::string::npos) << log.back();
    EXPECT_FALSE(s->Has("anything"));

    s->SetInt("fresh", 1);
    ASSERT_TRUE(s->Save());
    // Destroys the store first, so that the next one opens a closed file.
    s.reset();
    auto again = Settings::Open(dir);
    EXPECT_EQ(again->report().status, Settings::OpenStatus::Opened);
    EXPECT_EQ(again->GetInt("fresh"), 1);
    again.reset();

    // A second damaged file gets the next free name; the first one stays.
    WriteFile(dir / "settings.db", "SQLite format 3\0 but truncated");
    auto third = Settings::Open(dir);
    EXPECT_EQ(third->report().status, Settings::OpenStatus::Recovered);
    // corrupt-1 is taken, so the number goes up to 2 instead of overwriting the earlier copy.
    EXPECT_EQ(third->report().moved_to, dir / "settings.db.corrupt-2");
    EXPECT_TRUE(fs::exists(dir / "settings.db.corrupt-1"));
}

TEST(Settings, ForeignDatabaseIsMovedAside) {
    auto dir = testsupport::FreshDir("settings-foreign");
    // A valid SQLite file whose settings table has other columns: the format alone is not enough,
    // the table's layout must fit too.
    RunSql(dir / "settings.db", "CREATE TABLE settings (a, b); INSERT INTO settings VALUES (1, 2);");
    auto s = Settings::Open(dir);
    EXPECT_EQ(s->report().status, Settings::OpenStatus::Recovered);
    EXPECT_TRUE(fs::exists(s->report().moved_to));
}

TEST(Settings, UnreadableEntriesAreSkippedNotErased) {
    auto dir = testsupport::FreshDir("settings-badrows");
    {
        auto s = Settings::Open(dir);
        s->SetInt("good", 4);
    }
    // Three rows that cannot be loaded: text where a number is due, an unknown kind, and
    // 99999999999, which is above the 32-bit limit of 2147483647.
    RunSql(dir / "settings.db",
           "INSERT INTO settings VALUES ('int-as-text', 0, 'oops');"
           "INSERT INTO settings VALUES ('unknown-kind', 9, 1);"
           "INSERT INTO settings VALUES ('too-big', 0, 99999999999);");
    std::vector<std::string> log;
    {
        auto s = Settings::Open(dir, [&](const std::string& line) { log.push_back(line); });
        EXPECT_EQ(s->report().status, Settings::OpenStatus::Opened);
        EXPECT_EQ(s->GetInt("good"), 4);
        EXPECT_FALSE(s->Has("int-as-text"));
        EXPECT_FALSE(s->Has("too-big"));
        // The bad rows share one summary line instead of getting one each.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("3 unreadable"), std::string::npos) << log[0];
        // Gives the destructor something to save, so the file is written while the bad rows are in
        // it.
        s->SetInt("other", 1);
    }
    // The rows are still in the file after a save of other keys.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // One good row, three unreadable ones and "other" make 5.
    EXPECT_EQ(sqlite3_column_int(st, 0), 5);
    // The statement must be finalized first, because sqlite3_close refuses while one is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(Settings, LockedFileIsLeftAloneAndTheStoreRunsInMemory) {
    auto dir = testsupport::FreshDir("settings-locked");
    {
        auto s = Settings::Open(dir);
        s->SetInt("kept", 1);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &holder), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first access. It is
    // held until the ROLLBACK below, so Open meets a busy file, not a damaged one.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto s = Settings::Open(dir);
        EXPECT_EQ(s->report().status, Settings::OpenStatus::MemoryOnly);
        EXPECT_FALSE(fs::exists(dir / "settings.db.corrupt-1"));
        s->SetInt("in-memory", 2);
        EXPECT_EQ(s->GetInt("in-memory"), 2);
        // False although the value can be read back: unlike a store built without a folder, this
        // one was meant to reach the disk.
        EXPECT_FALSE(s->Save());
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // With the lock gone the same file opens normally and still has its value.
    auto s = Settings::Open(dir);
    EXPECT_EQ(s->GetInt("kept"), 1);
}

// A settings file that cannot be opened or read is not damaged: it stays exactly where and as it
// is, and this run keeps its values in memory and says so.
TEST(Settings, AFileThatCannotBeReadIsLeftUntouched) {
    {
        // Something that is not a readable file stands where the file goes.
        auto dir = testsupport::FreshDir("settings-unreadable-dir");
        // A folder with something in it stands under the file's name, so it cannot be opened as a
        // database; the inner folder shows later that nothing was moved or cleared.
        fs::create_directories(dir / "settings.db" / "inside");
        std::vector<std::string> log;
        auto s = Settings::Open(dir, [&](const std::string& line) { log.push_back(line); });
        EXPECT_EQ(s->report().status, Settings::OpenStatus::MemoryOnly);
        EXPECT_NE(s->report().message.find("left as it is"), std::string::npos) << s->report().message;
        EXPECT_FALSE(log.empty());
        EXPECT_TRUE(fs::is_directory(dir / "settings.db" / "inside"));
        EXPECT_FALSE(fs::exists(dir / "settings.db.corrupt-1"));
        s->SetInt("k", 3);
        EXPECT_EQ(s->GetInt("k"), 3);
        EXPECT_FALSE(s->Save());
    }
    {
        // No permission to read (only meaningful when the tests do not run as root).
        auto dir = testsupport::FreshDir("settings-unreadable-perm");
        {
            auto s = Settings::Open(dir);
            s->SetInt("kept", 1);
        }
        fs::permissions(dir / "settings.db", fs::perms::none);
        // Root can read the file whatever its permission bits, so the access is tried and the
        // checks run only when it really fails.
        std::FILE* probe = std::fopen((dir / "settings.db").c_str(), "rb");
        if (probe) std::fclose(probe);
        if (!probe) {
            auto s = Settings::Open(dir);
            EXPECT_EQ(s->report().status, Settings::OpenStatus::MemoryOnly);
            EXPECT_FALSE(fs::exists(dir / "settings.db.corrupt-1"));
            EXPECT_TRUE(fs::exists(dir / "settings.db"));
        }
        // Access is given back so that the reopen can prove the content unchanged.
        fs::permissions(dir / "settings.db", fs::perms::owner_read | fs::perms::owner_write);
        auto s = Settings::Open(dir);
        EXPECT_EQ(s->GetInt("kept"), 1);
    }
}

TEST(Settings, UnusableDirectoryRunsInMemory) {
    auto dir = testsupport::FreshDir("settings-nodir");
    // A plain file in the middle of the path makes it impossible to create "sub" below it.
    WriteFile(dir / "plain-file", "x");
    std::vector<std::string> log;
    auto s =
        Settings::Open(dir / "plain-file" / "sub", [&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(s->report().status, Settings::OpenStatus::MemoryOnly);
    EXPECT_FALSE(log.empty());
    s->SetString("k", "v");
    EXPECT_EQ(s->GetString("k"), "v");
    EXPECT_FALSE(s->Save());
}

TEST(Settings, DefaultDataDirFollowsTheUsersDataFolder) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may become invalid once setenv changes the variable.
    const std::string saved = old_xdg ? old_xdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(engine::DefaultDataDir(), fs::path("/tmp/xdg-data/quor"));
    // The XDG rules say a relative path is to be ignored, so the result falls back to the folder
    // under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(engine::DefaultDataDir(), fs::path(home) / ".local/share/quor");
    }
    // The environment is shared by the whole process. A variable that was not set is removed
    // again, since set-but-empty is a different state.
    if (old_xdg) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(Settings, CurrentStoreCanBeInstalled) {
    // Nothing is installed yet, so this goes to the built-in fallback store.
    engine::CurrentSettings().SetInt("fallback", 1);
    Settings mine;
    engine::SetCurrentSettings(&mine);
    EXPECT_EQ(&engine::CurrentSettings(), &mine);
    EXPECT_FALSE(engine::CurrentSettings().Has("fallback"));
    // mine is a local, so it must be uninstalled before the test returns. The fallback comes back
    // with its values intact.
    engine::SetCurrentSettings(nullptr);
    EXPECT_TRUE(engine::CurrentSettings().Has("fallback"));
    // The fallback outlives this test, so it is emptied for later ones in the same process.
    engine::CurrentSettings().DeleteAll();
}

}  // namespace
