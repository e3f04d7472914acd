/*
 * Checks ResourceMgr over its two sources: bundles packed by the build, and loose files under a
 * resource root. LocalSystemBundle loads the configured bundles in SetUp, and its tests fetch
 * tables, texts, clips and templates from them, passing templates on to SafeInstantiate to become
 * objects. BuiltInResources writes a small folder of its own and follows path handling and the
 * cache through it. The pool preparer, the resource root and the bundle folder variable outlive a
 * single call, so the code that sets them also resets them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "bundle_fixture.h"
#include "core/safe_instantiate.h"
#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/skill_table.h"
#include "data/zyr_online_data_table.h"
#include "engine/template_registry.h"
#include "engine/world.h"

namespace quor {
namespace {

// An empty path stands for an unset variable; SetUp tests for it before anything is loaded.
std::filesystem::path BuiltBundles() {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    return b ? std::filesystem::path(b) / "bundles" : std::filesystem::path();
}

// The bundles the build packs from assets/bundles, loaded as the local load type loads them.
class LocalSystemBundle : public bundletest::BundleFixture {
protected:
    // The bundle list is filled in the constructor, which gtest runs before SetUp, so it is in
    // place when the load reads it.
    LocalSystemBundle() : BundleFixture(eResLoadType::AssetBundle_Local) {
        config.listAssetBundleNameAOS = {"system", "sound"};
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once and gtest then leaves out the test body, so the
        // tests below can rely on the folder being known.
        if (BuiltBundles().empty()) GTEST_SKIP() << "run through ctest (needs the built bundles)";
        Bundles();
        loaded = ResourceMgr::LoadLocalBundles(BuiltBundles());
    }
    // The names LoadLocalBundles returned, in configured order; a bundle that fails to load is
    // missing from such a list.
    std::vector<std::string> loaded;
};

TEST_F(LocalSystemBundle, StartUpLoadsTheConfiguredBundlesAndTheTablesLoadThroughTheResourceManager) {
    EXPECT_EQ(loaded, (std::vector<std::string>{"system", "sound"}));
    EXPECT_FALSE(Bundles()->Error) << Bundles()->ErrorText();
    EXPECT_TRUE(Bundles()->IsBasicBundleLoaded());

    // Without arguments LoadTable picks the bundle and asset from the table type. The result
    // converts to bool and carries either the table or an error.
    auto game = ResourceMgr::LoadTable<GameTable>();
    ASSERT_TRUE(game) << game.error.Describe();
    // The number comes from the packed asset, so adding or removing a stage in the data means
    // changing it here too.
    EXPECT_EQ(game.table->Stages.size(), 45u);
    auto zyr = ResourceMgr::LoadTable<ZyrOnlineDataTable>();
    auto skill = ResourceMgr::LoadTable<SkillTable>();
    auto effect = ResourceMgr::LoadTable<EffectTable>();
    EXPECT_TRUE(zyr && skill && effect);

    // The text of a table asset as an asset of its own, found by the last path component.
    auto text = ResourceMgr::Instance()->LoadFromAssetBundle("System", "System/String_KOR.asset");
    // The bundle was configured as "system" and asked for as "System", so the bundle name is
    // matched without regard to case.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->kind(), engine::AssetKind::Data);
    EXPECT_FALSE(text->text().empty());
    ASSERT_TRUE(text->data());
    EXPECT_TRUE(text->data()->is_object());

    auto clip = ResourceMgr::Instance()->LoadFromAssetBundle("sound", "Sound/SFX_UI_CLICK.wav");
    ASSERT_TRUE(clip && clip->audioClip());
}

TEST_F(LocalSystemBundle, AMissingTableAssetIsAFailedLoadNamingIt) {
    // Explicit arguments replace the table type's own bundle and asset. A failure comes back in
    // the result, with the asset path as it was asked for.
    auto r = ResourceMgr::LoadTable<GameTable>("system", "System/Absent.asset");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error.asset, "System/Absent.asset");
    auto n = ResourceMgr::LoadTable<GameTable>("nosuchbundle");
    EXPECT_FALSE(n);
}

TEST_F(LocalSystemBundle, ATemplateOfTheSystemBundleIsInstantiatedThroughItsBuilder) {
    int built = 0;
    nlohmann::json seen;
    // The builder records its calls in locals of this test, while the registry belongs to the
    // fixture's world. The template must not be built again after the test body ends, because
    // those references would be dead.
    world().templates().Register("CharacterStatusGui", [&](engine::World& w, const nlohmann::json& params) {
        ++built;
        seen = params;
        return w.CreateObject("DebugLogFromTemplate");
    });
    std::vector<engine::Object*> pooled;
    // The preparer is static and captures the local vector, which is why it is removed at the end
    // of the test.
    SafeInstantiate::SetPoolPreparer([&](engine::Object* o) { pooled.push_back(o); });

    auto tpl = ResourceMgr::Instance()->LoadFromAssetBundle("system", "System/CharacterStatusGui.tpl");
    ASSERT_TRUE(tpl && tpl->templateInfo());
    engine::Object* made = SafeInstantiate::Instance()->Instantiate(*tpl, true);
    ASSERT_NE(made, nullptr);
    // The builder's object comes back under the name it was created with; instantiating does not
    // rename it.
    EXPECT_EQ(made->name(), "DebugLogFromTemplate");
    EXPECT_EQ(built, 1);
    // The 20 is a parameter stored in the template asset and handed through to the builder. The
    // fallback of 0 would show that it got lost.
    EXPECT_EQ(seen.value("keepLines", 0), 20);
    // The true flag sends the finished object through the preparer exactly once.
    EXPECT_EQ(pooled, (std::vector<engine::Object*>{made}));

    // Without the pool flag nothing is prepared; a copy of an object is a copy.
    engine::Object* plain = SafeInstantiate::Instance()->Instantiate(*made, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, made);
    EXPECT_EQ(pooled.size(), 1u);

    // Placed copies; not a template: none.
    engine::Object* placed =
        SafeInstantiate::Instance()->Instantiate(*tpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), false);
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation and only the position
    // differs from a plain copy.
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Position(), glm::vec3(1, 2, 3));
    auto table = ResourceMgr::Instance()->LoadFromAssetBundle("system", "Game.asset");
    ASSERT_TRUE(table);
    // The asset itself loads, but it holds table data and no template, so there is nothing to
    // build and the result is null.
    EXPECT_EQ(SafeInstantiate::Instance()->Instantiate(*table, false), nullptr);

    // After quit, nothing more is made.
    SafeInstantiate* si = SafeInstantiate::Instance();
    // This has to be the last step, since from here on both the asset and the object form return
    // null. Callers that may run during shutdown must cope with that.
    si->OnAppQuit();
    EXPECT_TRUE(si->isQuit);
    EXPECT_EQ(si->Instantiate(*tpl, true), nullptr);
    EXPECT_EQ(si->Instantiate(*made, false), nullptr);
    // Dropped before pooled goes out of scope; a later pooled instantiation would otherwise write
    // to a dead vector.
    SafeInstantiate::SetPoolPreparer(nullptr);
}

TEST_F(LocalSystemBundle, BundlesTheBuildDoesNotMakeAreReportedAndTheOthersStillLoad) {
    // SetUp has already loaded both bundles. They are released, and the error flag is cleared by
    // hand, so that the checks below reflect only the second load.
    Bundles()->Release();
    Bundles()->Error = false;
    // The accessor returns a reference, so this changes the live configuration that
    // LoadLocalBundles goes by, and no new app manager is needed.
    AppMgr::Instance()->ConfigData()->LISTASSETBUNDLENAME() = {"system", "nosuchbundle"};
    auto names = ResourceMgr::LoadLocalBundles(BuiltBundles());
    EXPECT_EQ(names, std::vector<std::string>{"system"});
    // One failure sets the flag for the whole load even though "system" is usable, so Error alone
    // does not say which bundle is missing; IsLoaded does.
    EXPECT_TRUE(Bundles()->Error);
    EXPECT_TRUE(Bundles()->IsLoaded("system"));
    EXPECT_FALSE(Bundles()->IsLoaded("nosuchbundle"));
}

TEST_F(LocalSystemBundle, TheDefaultFolderIsTheBuildsBundlesBesideTheExecutable) {
    // The test executables sit in <build>/tests like the client in <build>/app.
    ::unsetenv("QUOR_BUNDLES_DIR");
    // equivalent compares the folders on disk, not their spelling, so a path with ".." or a
    // symbolic link still matches. It needs existing folders and throws if neither path exists.
    EXPECT_TRUE(std::filesystem::equivalent(AssetBundleMgr::DefaultLocalBundleDir(), BuiltBundles()));
    // Released first so that the names returned next come from loading the default folder, not
    // from what SetUp left behind.
    Bundles()->Release();
    EXPECT_EQ(ResourceMgr::LoadLocalBundles(), (std::vector<std::string>{"system", "sound"}));
    ::setenv("QUOR_BUNDLES_DIR", dir().c_str(), 1);
    // The variable takes precedence over the folder beside the executable. It is unset again
    // afterwards because the environment is shared by the whole process.
    EXPECT_EQ(AssetBundleMgr::DefaultLocalBundleDir(), dir());
    ::unsetenv("QUOR_BUNDLES_DIR");
}

// ---------------------------------------------------------------- built-in resources

class BuiltInResources : public testsupport::AppFixture {
protected:
    BuiltInResources() {
        root = testsupport::FreshDir("builtin-resources");
        std::filesystem::create_directories(root / "System");
        std::filesystem::create_directories(root / "Texts");
        Write("System/Config.json", R"({"Nation": "GLOBAL"})");
        Write("Texts/hello.txt", "hello");
        // Malformed on purpose: the file exists but cannot be decoded, which is a different
        // failure from an absent file.
        Write("System/Broken.json", "{ not json");
        ResourceMgr::SetResourceRoot(root);
    }
    // The root is static, so it is emptied here to keep later tests from reading this fixture's
    // folder.
    ~BuiltInResources() override { ResourceMgr::SetResourceRoot({}); }
    // ASSERT macros need a function returning void, which is why the check sits here. A failure
    // leaves Write only; the calling constructor or test goes on.
    void Write(const std::string& rel, const std::string& text) {
        ASSERT_TRUE(engine::WriteFileAtomic(root / rel, engine::AsBytes(text)));
    }
    std::filesystem::path root;
};

TEST_F(BuiltInResources, TheTypedFormUsesTheWholePathAndCachesByIt) {
    ResourceMgr* r = ResourceMgr::Instance();
    // The path has no extension; the kind Data leads to Config.json.
    auto config = r->LoadResourceFromCache("System/Config", engine::AssetKind::Data);
    ASSERT_TRUE(config && config->data());
    EXPECT_EQ((*config->data())["Nation"], "GLOBAL");
    Write("System/Config.json", R"({"Nation": "KOREA"})");
    // The file now says KOREA, but the same pointer comes back, so a cached path is not read from
    // disk again.
    EXPECT_EQ(r->LoadResourceFromCache("System/Config", engine::AssetKind::Data), config);  // from the cache
    EXPECT_EQ(r->dicCacheRes().count("System/Config"), 1u);

    // Absent and undecodable resources are not cached.
    EXPECT_EQ(r->LoadResourceFromCache("System/Absent", engine::AssetKind::Data), nullptr);
    EXPECT_EQ(r->LoadResourceFromCache("System/Broken", engine::AssetKind::Data), nullptr);
    // Only Config is held. A failed load leaves no entry, so a file that is added or repaired
    // later can still be picked up.
    EXPECT_EQ(r->dicCacheRes().size(), 1u);
    // Paths out of the resource folder are refused.
    EXPECT_EQ(r->LoadResourceFromCache("../builtin-resources/Texts/hello", engine::AssetKind::Text), nullptr);

    // Release is what makes a changed file visible: the next load reads KOREA from disk.
    r->Release();
    EXPECT_TRUE(r->dicCacheRes().empty());
    auto fresh = r->LoadResourceFromCache("System/Config", engine::AssetKind::Data);
    ASSERT_TRUE(fresh);
    EXPECT_EQ((*fresh->data())["Nation"], "KOREA");
}

TEST_F(BuiltInResources, TheOneArgumentFormDropsTheExtension) {
    ResourceMgr* r = ResourceMgr::Instance();
    // The extension is cut off before the lookup, so "Texts/hello.txt" and "Texts/hello" share one
    // cache entry and yield the same asset.
    auto hello = r->LoadResourceFromCache("Texts/hello.txt");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->text(), "hello");
    EXPECT_EQ(r->dicCacheRes().count("Texts/hello"), 1u);
    EXPECT_EQ(r->LoadResourceFromCache("Texts/hello"), hello);
}

TEST_F(BuiltInResources, LoadFromAssetBundleYieldsNothingInTheFolderMode) {
    // In this mode null is the ordinary answer, so callers need another way to get the asset.
    config.resLoadType = eResLoadType::Folder;
    EXPECT_EQ(ResourceMgr::Instance()->LoadFromAssetBundle("UI", "UI/Texture/loading_bg.png"), nullptr);
    EXPECT_EQ(ResourceMgr::Instance()->LoadFromAssetBundle("system", "Game.asset"), nullptr);
}

}  // namespace
}  // namespace quor
