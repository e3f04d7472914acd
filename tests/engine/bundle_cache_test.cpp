#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bundle_cache.h"
#include "support/test_paths.h"

using engine::AsBytes;
using engine::BundleCache;
using engine::Bytes;

namespace {
Bytes Sized(size_t n, char fill) { return Bytes(n, static_cast<std::uint8_t>(fill)); }
// Keeps the order Entries() gives, which the eviction test compares exactly.
std::vector<std::string> Names(const BundleCache& c) {
    std::vector<std::string> out;
    for (const auto& e : c.Entries()) out.push_back(e.name + "@" + std::to_string(e.version));
    return out;
}
}  // namespace

TEST(BundleCache, StoresAndFindsByLowerCasedNameAndVersion) {
    auto dir = testsupport::FreshDir("cache-basic");
    BundleCache cache(dir);
    ASSERT_TRUE(cache.ready());
    // The limit when none is given is 1024 * 1024 * 1024 bytes.
    EXPECT_EQ(cache.limit(), 1073741824u);
    ASSERT_TRUE(cache.Store("UI", 3, AsBytes("bundle-ui")));
    EXPECT_TRUE(std::filesystem::exists(dir / "ui@3.bundle"));
    EXPECT_TRUE(cache.Has("ui", 3));
    EXPECT_TRUE(cache.Has("Ui", 3));
    EXPECT_FALSE(cache.Has("ui", 4));
    auto bytes = cache.Load("UI", 3);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "bundle-ui");
    EXPECT_FALSE(cache.Load("ui", 2));

    // A new version replaces the old one.
    ASSERT_TRUE(cache.Store("ui", 4, AsBytes("bundle-ui-4")));
    EXPECT_FALSE(cache.Has("ui", 3));
    EXPECT_FALSE(std::filesystem::exists(dir / "ui@3.bundle"));
    EXPECT_TRUE(cache.Has("ui", 4));

    cache.Remove("UI");
    EXPECT_FALSE(cache.Has("ui", 4));
    // Back at zero only if both the replaced version and the removed one were subtracted.
    EXPECT_EQ(cache.usedBytes(), 0u);
    cache.Remove("absent");  // nothing happens
}

TEST(BundleCache, RefusesNamesThatAreNotPlainFileNames) {
    auto dir = testsupport::FreshDir("cache-names");
    // The cache sits one level down so that "../escape" would land in dir, where the last check
    // looks for it.
    BundleCache cache(dir / "bundles");
    // "@" separates name and version in the file name, so it cannot be part of a name.
    for (const char* bad : {"", "../escape", "a/b", "..", ".hidden", "a b", "x\\y", "name@1"}) {
        EXPECT_FALSE(cache.Store(bad, 1, AsBytes("x"))) << bad;
        EXPECT_FALSE(cache.Has(bad, 1)) << bad;
    }
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "escape@1.bundle"));
}

TEST(BundleCache, EvictsLeastRecentlyUsedToStayUnderTheLimit) {
    auto dir = testsupport::FreshDir("cache-evict");
    BundleCache cache(dir, 100);
    ASSERT_TRUE(cache.Store("a", 1, Sized(40, 'a')));
    ASSERT_TRUE(cache.Store("b", 1, Sized(40, 'b')));
    ASSERT_TRUE(cache.Load("a", 1));  // a is now more recent than b
    // 40 + 40 + 40 = 120 is over 100, so one entry must go. The Load above made b the oldest, and
    // 80 bytes remain.
    ASSERT_TRUE(cache.Store("c", 1, Sized(40, 'c')));
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"a@1", "c@1"}));
    EXPECT_LE(cache.usedBytes(), 100u);
    EXPECT_FALSE(std::filesystem::exists(dir / "b@1.bundle"));

    // A new version counts the room of its old version as free: a (40) + c@2 (60) fits once c@1
    // goes, so a stays; a (40) + c@3 (70) does not, so a goes.
    ASSERT_TRUE(cache.Store("c", 2, Sized(60, 'c')));
    // 40 + 60 is exactly 100: reaching the limit is allowed, only passing it evicts.
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"a@1", "c@2"}));
    ASSERT_TRUE(cache.Store("c", 3, Sized(70, 'c')));
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"c@3"}));

    // Larger than the whole limit: refused, nothing evicted.
    EXPECT_FALSE(cache.Store("huge", 1, Sized(101, 'h')));
    EXPECT_EQ(Names(cache), (std::vector<std::string>{"c@3"}));
}

TEST(BundleCache, ReopensWhatIsOnDiskAndDropsLeftovers) {
    auto dir = testsupport::FreshDir("cache-reopen");
    {
        // This cache ends with the scope, so the second one can know these bundles only from the
        // directory.
        BundleCache cache(dir);
        ASSERT_TRUE(cache.Store("system", 7, AsBytes("sys")));
        ASSERT_TRUE(cache.Store("sound", 2, AsBytes("snd")));
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // cache opens. Its name is that of an unfinished write, which opening deletes.
    std::ofstream(dir / "system@8.bundle.tmp123") << "partial";
    // The cache writes names in lower case, so this file is not one of its own and is not counted
    // as an entry.
    std::ofstream(dir / "Upper@1.bundle") << "foreign";
    BundleCache cache(dir);
    EXPECT_TRUE(cache.Has("system", 7));
    EXPECT_TRUE(cache.Has("sound", 2));
    EXPECT_EQ(cache.Entries().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "system@8.bundle.tmp123"));

    // A file that vanished behind the cache's back reads as not cached.
    std::filesystem::remove(dir / "sound@2.bundle");
    // Load and Has must agree here, or a caller asking Has would go on counting on a file that is
    // gone.
    EXPECT_FALSE(cache.Load("sound", 2));
    EXPECT_FALSE(cache.Has("sound", 2));
}
