#pragma once

// The data set's bundles, packed in memory from assets/bundles/<name>/ as the build packs them,
// and read the way the resource manager reads them: the asset by the last path component.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/asset_bundle.h"
#include "engine/audio.h"
#include "engine/bundle_writer.h"
#include "support/test_paths.h"

namespace coretest {

class DataBundles {
public:
    // nullptr (and a test failure) when the folder cannot be packed or opened.
    const engine::AssetBundle* Get(const std::string& name) {
        auto it = open_.find(name);
        if (it != open_.end()) return it->second.get();
        engine::BundleWriter writer;
        auto added = writer.AddFolder(testsupport::SourceDir() / "assets" / "bundles" / name);
        EXPECT_TRUE(added) << name << ": " << added.error();
        auto image = writer.Build();
        EXPECT_TRUE(image) << name << ": " << image.error();
        if (!added || !image) return nullptr;
        auto bundle = engine::AssetBundle::OpenMemory(*image);
        EXPECT_TRUE(bundle) << name << ": " << bundle.error();
        if (!bundle) return nullptr;
        return (open_[name] = std::move(*bundle)).get();
    }

    static std::string LastComponent(const std::string& path) {
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    std::shared_ptr<const engine::AudioClip> Clip(const std::string& bundle, const std::string& path) {
        const engine::AssetBundle* b = Get(bundle);
        if (!b) return nullptr;
        auto clip = b->ReadAudioClip(LastComponent(path));
        if (!clip) return nullptr;
        return std::make_shared<const engine::AudioClip>(std::move(*clip));
    }

    std::optional<std::string> Text(const std::string& bundle, const std::string& path) {
        const engine::AssetBundle* b = Get(bundle);
        if (!b) return std::nullopt;
        auto text = b->ReadText(LastComponent(path));
        if (!text) return std::nullopt;
        return std::move(*text);
    }

private:
    std::map<std::string, std::unique_ptr<engine::AssetBundle>> open_;
};

}  // namespace coretest
