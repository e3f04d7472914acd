/*
 * Checks loading of JSON and text assets by paths relative to a root folder and written without an
 * extension. The first test fills a fresh folder, loads from it, then goes through paths that must
 * fail with a matching message.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "support/test_paths.h"

namespace {

void Write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it.
    std::ofstream(p, std::ios::binary) << text;
}

TEST(Resources, LoadsDataAndTextAssetsByPathAndRefusesBadOnes) {
    const auto root = testsupport::FreshDir("resources");
    Write(root / "System/Config.json", R"({"Nation": 0, "GameType": 2})");
    Write(root / "Text/Hello.txt", "안녕");
    Write(root / "Broken.json", "{\"a\": ");
    // This file really exists, so refusing "../outside" must come from the path check, not from a
    // failed lookup.
    Write(root.parent_path() / "outside.json", "{}");
    engine::Resources res(root);

    auto config = res.LoadJson("System/Config");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->value("GameType", 0), 2);
    EXPECT_EQ(res.LoadText("Text/Hello").value_or(""), "안녕");
    EXPECT_TRUE(res.Exists("System/Config"));

    struct Bad {
        const char* path;
        const char* error_start;
    };
    for (const Bad& b : {Bad{"Missing/Thing", "resource not found"}, Bad{"Broken", "malformed JSON"},
                         Bad{"../outside", "invalid resource path"},
                         Bad{"/etc/passwd", "invalid resource path"}, Bad{"", "invalid resource path"}}) {
        std::string error;
        EXPECT_FALSE(res.LoadJson(b.path, &error).has_value()) << b.path;
        // rfind from position 0 matches only at the start, making this a prefix test.
        EXPECT_EQ(error.rfind(b.error_start, 0), 0u) << b.path << ": " << error;
    }
}

TEST(Resources, DefaultRootIsTheBuiltInResourcesFolder) {
    EXPECT_EQ(engine::Resources().Root().filename(), "resources");
}

}  // namespace
