// The bundle-loading test script: a bundle read through the cache by version and shared by every
// instance until quit; a missing or broken bundle ends the routine with its error, nothing loaded.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/asset_bundle_mgr.h"
#include "devtools/caching_load_example.h"
#include "engine/asset_bundle.h"
#include "engine/bundle_cache.h"
#include "engine/bundle_writer.h"
#include "engine/engine_log.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/shader_library.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class CachingLoad : public testsupport::AppFixture {
protected:
    CachingLoad() {
        dir_ = fs::temp_directory_path() /
               ("quor-caching-load-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "AssetBundles");
        AssetBundleMgr::SetCacheDir(dir_ / "cache");
        logId_ =
            engine::EngineLog::AddListener([this](const std::string& condition, const std::string&,
                                                  engine::EngineLog::Type) { errors_.push_back(condition); });
    }
    ~CachingLoad() override {
        engine::EngineLog::RemoveListener(logId_);
        CachingLoadExample::assetBundle_.reset();
        AssetBundleMgr::SetCacheDir({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path BundleFile() const { return dir_ / CachingLoadExample::kBundlePath; }
    void WriteBundle(const std::string& templateText) {
        engine::BundleWriter w;
        ASSERT_TRUE(w.Add("Prefabs/Cube.tpl",
                          engine::ByteView(reinterpret_cast<const std::uint8_t*>(templateText.data()),
                                           templateText.size())));
        const std::string text = "hello";
        ASSERT_TRUE(w.Add("Text/readme.txt",
                          engine::ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
        ASSERT_TRUE(w.WriteFile(BundleFile()));
    }
    // A script placed in the scene, loading from this test's folder with that version.
    CachingLoadExample* Place(std::int32_t version) {
        auto* script = world().CreateObject("CachingLoad")->AddComponent<CachingLoadExample>();
        script->path = BundleFile().string();
        script->version = version;
        return script;
    }
    engine::BundleCache& Cache() { return *AssetBundleMgr::Instance()->cache(); }

    fs::path dir_;
    int logId_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(CachingLoad, TheBundleLoadsThroughTheCacheAndIsSharedUntilQuit) {
    WriteBundle(R"({"builder": "Cube", "params": {"size": 2}})");
    Place(3);
    EXPECT_EQ(CachingLoadExample::assetBundle_, nullptr);
    Frame();
    Frame();
    ASSERT_NE(CachingLoadExample::assetBundle_, nullptr) << ::testing::PrintToString(errors_);
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(Cache().Has("assetsbundle_0", 3));
    // A template comes back; another kind of asset or a missing one does not.
    const auto cube = CachingLoadExample::LoadAsset("Cube.tpl");
    ASSERT_TRUE(cube.has_value());
    EXPECT_EQ(cube->builder, "Cube");
    EXPECT_EQ(cube->params["size"], 2);
    EXPECT_FALSE(CachingLoadExample::LoadAsset("readme.txt").has_value());
    EXPECT_FALSE(CachingLoadExample::LoadAsset("Sphere.tpl").has_value());

    // A second instance with the same version reads the cached copy even with the file gone,
    // and every instance sees the one bundle.
    const engine::AssetBundle* first = CachingLoadExample::assetBundle_.get();
    fs::remove(BundleFile());
    Place(3);
    Frame();
    Frame();
    ASSERT_NE(CachingLoadExample::assetBundle_, nullptr);
    EXPECT_NE(CachingLoadExample::assetBundle_.get(), first) << "loaded again, from the cache";
    EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);
    EXPECT_TRUE(CachingLoadExample::LoadAsset("Cube.tpl").has_value());

    // Quitting unloads it; what was taken from it stays.
    world().Quit();
    EXPECT_EQ(CachingLoadExample::assetBundle_, nullptr);
    EXPECT_FALSE(CachingLoadExample::LoadAsset("Cube.tpl").has_value());
    EXPECT_EQ(cube->builder, "Cube");
}

TEST_F(CachingLoad, AMissingOrBrokenBundleEndsWithTheError) {
    struct Case {
        const char* name;
        std::string file;  // empty: no file
        std::int32_t version;
    };
    for (const Case& c : {Case{"missing", "", 1}, Case{"not a bundle", "garbage, not an archive", 2},
                          Case{"truncated", "SQLite format 3", 3}}) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        fs::remove(BundleFile());
        if (!c.file.empty()) {
            ASSERT_TRUE(engine::WriteFileAtomic(
                BundleFile(),
                engine::ByteView(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size())));
        }
        Place(c.version);
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(CachingLoadExample::assetBundle_, nullptr);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0].rfind("WWW download had an error:", 0), 0u) << errors_[0];
        EXPECT_GT(errors_[0].size(), std::string("WWW download had an error:").size());
        EXPECT_FALSE(Cache().Has("assetsbundle_0", c.version)) << "nothing cached";
    }
    // A cached copy that went bad is an error too, and leaves the cache: the next load reads the
    // file again.
    WriteBundle(R"({"builder": "Cube"})");
    const std::string bad = "no longer an archive";
    ASSERT_TRUE(
        Cache().Store("assetsbundle_0", 7,
                      engine::ByteView(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size())));
    errors_.clear();
    Place(7);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(CachingLoadExample::assetBundle_, nullptr);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_FALSE(Cache().Has("assetsbundle_0", 7));
    Place(7);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_NE(CachingLoadExample::assetBundle_, nullptr);
}

// A cache that cannot be used never becomes ready: the routine ends with the error instead of
// waiting for it for ever.
TEST_F(CachingLoad, AnUnusableCacheIsTheErrorToo) {
    WriteBundle(R"({"builder": "Cube"})");
    const fs::path blocker = dir_ / "not-a-folder";
    ASSERT_TRUE(
        engine::WriteFileAtomic(blocker, engine::ByteView(reinterpret_cast<const std::uint8_t*>("x"), 1)));
    AssetBundleMgr::SetCacheDir(blocker / "cache");
    Place(1);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(CachingLoadExample::assetBundle_, nullptr);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind("WWW download had an error:the bundle cache is not ready", 0), 0u)
        << errors_[0];
}

TEST_F(CachingLoad, RefreshShaderRebindsTheMaterialsOfKnownShaders) {
    world().AddSystem<engine::ShaderLibrary>().Add("Unlit/Texture");
    engine::Object* root = world().CreateObject("Model");
    engine::Object* child = world().CreateObject("Part", root);
    child->SetActive(false);
    auto known = std::make_shared<engine::Material>();
    known->shader = "Unlit/Texture";
    auto unknown = std::make_shared<engine::Material>();
    unknown->shader = "Custom/FromElsewhere";
    root->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({known, nullptr});
    child->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({unknown, known});
    EXPECT_EQ(CachingLoadExample::RefreshShader(root), 2);
    EXPECT_EQ(known->shader, "Unlit/Texture");
    EXPECT_EQ(unknown->shader, "Custom/FromElsewhere");
    EXPECT_EQ(CachingLoadExample::RefreshShader(nullptr), 0);
}

}  // namespace
}  // namespace quor
