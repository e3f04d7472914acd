// What the client stores in its data directory (the settings with the device key, the bundle
// cache) is readable by its own user only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/bundle_cache.h"
#include "engine/private_files.h"
#include "engine/settings.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Masking leaves just the permission bits, so the result can be compared for equality with an
// exact set of them; one extra group or other bit fails the test.
fs::perms ModeOf(const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; }

TEST(PrivateFiles, TheDataDirectoryItsSettingsAndItsCacheAreTheUsersAlone) {
    const fs::path root = testsupport::FreshDir("private-files");
    const fs::path dataDir = root / "nested" / "quor";
    {
        // Neither nested nor quor exists yet, so Open has to create both, and both are checked
        // below, not just the last level.
        auto settings = engine::Settings::Open(dataDir);
        ASSERT_TRUE(settings);
        settings->SetString("KeyID", "device-key");
    }
    EXPECT_EQ(ModeOf(root / "nested"), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(dataDir), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(dataDir / "settings.db"), fs::perms::owner_read | fs::perms::owner_write);

    engine::BundleCache cache(dataDir / "BundleCache");
    ASSERT_TRUE(cache.Store("ui", 1, engine::AsBytes("bundle")));
    EXPECT_EQ(ModeOf(dataDir / "BundleCache"), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(dataDir / "BundleCache" / "ui@1.bundle"),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(PrivateFiles, AnExistingFolderKeepsItsModeAndAFileInTheWayIsAnError) {
    const fs::path root = testsupport::FreshDir("private-files-existing");
    // Mode 0750 differs from the 0700 given to new folders, so a call that tightened an existing
    // folder would show in the check below.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace);
    std::error_code ec;
    EXPECT_TRUE(engine::CreatePrivateDirectories(root, ec)) << ec.message();
    EXPECT_EQ(ModeOf(root), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    const fs::path file = root / "plain";
    { std::ofstream(file) << "x"; }
    EXPECT_FALSE(engine::CreatePrivateDirectories(file, ec));
    EXPECT_TRUE(ec);
    // A regular file cannot be a parent folder. Only the return value is checked, because ec
    // already holds the error of the previous call.
    EXPECT_FALSE(engine::CreatePrivateDirectories(file / "below", ec));
}

}  // namespace
