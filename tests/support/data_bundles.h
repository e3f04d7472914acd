#pragma once

// A game world whose resource manager reads bundles of the test's own local bundle folder: the
// data set's bundles packed from assets/bundles/<name>/ as the build packs them, or bundles a
// test makes.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/resource_mgr.h"
#include "engine/bundle_writer.h"
#include "engine/resources.h"
#include "support/app_fixture.h"
#include "support/test_paths.h"

namespace coretest {

class BundleWorld : public testsupport::AppFixture {
protected:
    BundleWorld() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (auto& c : test)
            if (c == '/') c = '_';
        dir_ = testsupport::FreshDir("core-bundles-" + test);
        quor::AssetBundleMgr::SetCacheDir(dir_ / "cache");
        quor::AssetBundleMgr::SetLocalBundleDir(dir_);
        quor::ResourceMgr::SetResourceRoot(engine::Resources::DefaultRoot());
        config.resLoadType = quor::eResLoadType::AssetBundle_Local;
    }
    ~BundleWorld() override {
        quor::AssetBundleMgr::SetCacheDir({});
        quor::AssetBundleMgr::SetLocalBundleDir({});
        quor::ResourceMgr::SetResourceRoot(engine::Resources::DefaultRoot());
    }

    // Packs the data set's bundle folder into the local folder.
    void PackDataBundle(const std::string& name) {
        engine::BundleWriter writer;
        auto added = writer.AddFolder(testsupport::SourceDir() / "assets" / "bundles" / name);
        ASSERT_TRUE(added) << name << ": " << added.error();
        auto written = writer.WriteFile(dir_ / name);
        ASSERT_TRUE(written) << name << ": " << written.error();
    }
    // A bundle of the test's own from (path, content) pairs.
    void MakeBundle(const std::string& name,
                    std::initializer_list<std::pair<std::string, std::string>> entries) {
        engine::BundleWriter writer;
        for (const auto& [path, content] : entries) ASSERT_TRUE(writer.Add(path, engine::AsBytes(content)));
        auto written = writer.WriteFile(dir_ / name);
        ASSERT_TRUE(written) << name << ": " << written.error();
    }
    // The app manager, then the bundles loaded the way the start-up loads the local ones.
    void LoadBundles(std::initializer_list<const char*> names) {
        ASSERT_NE(quor::AppMgr::Instance(), nullptr);
        quor::AssetBundleMgr* bundles = quor::AssetBundleMgr::Instance();
        ASSERT_NE(bundles, nullptr);
        for (const char* name : names)
            ASSERT_TRUE(bundles->LoadLocalBundle(name)) << name << ": " << bundles->ErrorText();
    }

private:
    std::filesystem::path dir_;
};

}  // namespace coretest
