/*
 * Runs the built bundle_tool through the shell and reads its results back with the engine's own
 * loaders, then checks the bundles that the build made from the asset folders. The first test
 * chains pack, wrap and manifest, each working on what the earlier steps left in the out folder.
 * The build directory comes from the QUOR_BINARY_DIR environment variable, and both tests skip
 * when it is not set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/asset_bundle.h"
#include "engine/bundle_wrapper.h"
#include "engine/bundle_writer.h"
#include "engine/crypto.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// An empty path stands for an unset variable, and the tests take it as the sign to skip.
fs::path BinaryDir() {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    return b ? fs::path(b) : fs::path();
}

// Returns what std::system gives, which on POSIX is a wait status and not the plain exit code, so
// callers compare it only with 0. Error output is dropped to keep the expected failures quiet.
int Tool(const std::string& args) {
    const std::string cmd =
        "'" + (BinaryDir() / "tools" / "bundle_tool").string() + "' " + args + " 2>/dev/null";
    return std::system(cmd.c_str());
}

// Single quotes let a path with spaces reach the tool as one argument; the path itself must not
// contain a single quote.
std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

// Parsing runs with exceptions off, so bad JSON gives a discarded value and a missing file gives
// null. Neither is an object, and the callers' is_object() check stops the test there.
nlohmann::json ReadJsonFile(const fs::path& p) {
    auto bytes = engine::ReadWholeFile(p);
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? nlohmann::json::parse(engine::AsText(*bytes), nullptr, false) : nlohmann::json();
}

}  // namespace

TEST(BundleTool, PacksWrapsAndWritesTheManifest) {
    if (BinaryDir().empty() || !fs::exists(BinaryDir() / "tools" / "bundle_tool"))
        GTEST_SKIP() << "run through ctest";
    auto dir = testsupport::FreshDir("bundle-tool");
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "src" / "UI" / "icon.tex",
                                        engine::AsBytes(R"({"width": 8, "height": 8})")));
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "src" / "System" / "Config.asset", engine::AsBytes("{}")));
    ASSERT_EQ(Tool("pack " + Q(dir / "src") + " -o " + Q(dir / "out" / "ui")), 0);
    ASSERT_EQ(Tool("wrap " + Q(dir / "out" / "ui") + " -o " + Q(dir / "out" / "effect")), 0);

    // The wrapper opens with the build's key into the packed bundle.
    auto key = engine::LoadBundleKey();
    ASSERT_TRUE(key) << key.error();
    auto wrapped = engine::ReadWholeFile(dir / "out" / "effect");
    ASSERT_TRUE(wrapped);
    auto opened = engine::OpenBundleImage(*wrapped, &*key);
    ASSERT_TRUE(opened) << opened.error();
    // These are the names from the inner bundle, so the wrapper was both opened with the key and
    // unpacked.
    EXPECT_EQ((*opened)->Names(), (std::vector<std::string>{"System/Config.asset", "UI/icon.tex"}));

    // --bundle-version 3 is the version for packages without their own, and --set effect=5
    // overrides it for one. --order ui puts ui first, although effect comes earlier in the
    // alphabet.
    ASSERT_EQ(Tool("manifest " + Q(dir / "out") + " -o " + Q(dir / "out" / "patch.json") +
                   " --version 7 --bundle-version 3 --set effect=5 --order ui"),
              0);
    auto m = ReadJsonFile(dir / "out" / "patch.json");
    ASSERT_TRUE(m.is_object());
    EXPECT_EQ(m["version"], 7);
    ASSERT_EQ(m["packages"].size(), 2u);
    EXPECT_EQ(m["packages"][0]["name"], "ui");
    EXPECT_EQ(m["packages"][0]["version"], 3);
    EXPECT_EQ(m["packages"][0]["size"], fs::file_size(dir / "out" / "ui"));
    EXPECT_EQ(m["packages"][1]["name"], "effect");
    EXPECT_EQ(m["packages"][1]["version"], 5);

    // Failures exit non-zero: a missing folder, a foreign file among the bundles, empty input.
    EXPECT_NE(Tool("pack " + Q(dir / "absent") + " -o " + Q(dir / "x")), 0);
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "out" / "junk", engine::AsBytes("not a bundle")));
    // One file that is not a bundle fails the whole manifest instead of being left out of it.
    EXPECT_NE(Tool("manifest " + Q(dir / "out") + " -o " + Q(dir / "p.json") + " --version 1"), 0);
    EXPECT_NE(Tool("wrap " + Q(dir / "out" / "junk") + " -o " + Q(dir / "y")), 0);
}

TEST(BuiltBundles, EveryAssetFolderIsPackedAndListed) {
    if (BinaryDir().empty()) GTEST_SKIP() << "run through ctest";
    const fs::path bundles = BinaryDir() / "bundles";
    auto manifest = ReadJsonFile(bundles / "patch.json");
    ASSERT_TRUE(manifest.is_object());
    // Counts the asset folders so that the final comparison also catches packages in the manifest
    // that have no folder.
    size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(testsupport::SourceDir() / "assets" / "bundles")) {
        if (!entry.is_directory()) continue;
        ++folders;
        const std::string name = entry.path().filename().string();
        auto b = engine::AssetBundle::OpenFile(bundles / name);
        ASSERT_TRUE(b) << name << ": " << b.error();
        // Set only when the name matches and the listed size equals the file's, so an outdated
        // manifest fails as well.
        bool listed = false;
        for (const auto& p : manifest["packages"])
            if (p["name"] == name) listed = p["size"] == fs::file_size(bundles / name);
        EXPECT_TRUE(listed) << name;
    }
    EXPECT_EQ(manifest["packages"].size(), folders);
    auto sound = engine::AssetBundle::OpenFile(bundles / "sound");
    ASSERT_TRUE(sound);
    EXPECT_TRUE((*sound)->ReadAudioClip("SFX_UI_CLICK.wav"));
}
