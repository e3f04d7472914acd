// The offline executable's own patch site, asked over loopback HTTP as the title asks it.

#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "app/built_in_site.h"
#include "support/test_paths.h"

namespace quor {
namespace {

// Fills a fresh folder with a manifest, one bundle, a nested file and a file outside the served
// folder, then starts the site and asks it for each path of a table. After Stop the same client
// must get no response, and a second site over a folder that does not exist must refuse to start
// and say why.
TEST(BuiltInSite, ServesTheStatusTheManifestAndTheBundlesOfItsFolderOnly) {
    const auto dir = testsupport::FreshDir("built_in_site");
    const auto bundles = dir / "bundles";
    std::filesystem::create_directories(bundles / "sub");
    std::ofstream(bundles / "patch.json") << R"({"version": 1, "packages": []})";
    std::ofstream(bundles / "ui") << "ui-bundle";
    std::ofstream(bundles / "sub" / "x") << "x";
    std::ofstream(dir / "secret") << "secret";

    BuiltInSite site(bundles);
    std::string error;
    ASSERT_TRUE(site.Start(&error)) << error;
    ASSERT_EQ(site.BaseUrl().rfind("http://127.0.0.1:", 0), 0u);
    httplib::Client client(site.BaseUrl());
    // Bounds the waits, so that a site that accepts but never answers fails the test instead of
    // hanging it.
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(2, 0);
    struct Case {
        const char* path;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"/server_KOR.json", 200, BuiltInSite::StatusBody()},
        {"/server_ENG.json", 200, BuiltInSite::StatusBody()},
        {"/Android/patch.json", 200, R"({"version": 1, "packages": []})"},
        {"/Android/ui", 200, "ui-bundle"},
        {"/Android/nope", 404, ""},
        {"/Android/sub/x", 404, ""},
        {"/Android/../secret", 404, ""},
        {"/secret", 404, ""},
    };
    for (const Case& c : cases) {
        auto res = client.Get(c.path);
        // A result is false only when no response came at all; a 404 still counts as one and goes
        // on to the status check.
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(res->body, c.body) << c.path;
        }
    }
    site.Stop();
    EXPECT_FALSE(client.Get("/server_KOR.json"));

    BuiltInSite empty(dir / "none");
    EXPECT_FALSE(empty.Start(&error));
    EXPECT_NE(error.find("no bundle manifest"), std::string::npos);
    // With an error code the clean-up cannot throw.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace quor
