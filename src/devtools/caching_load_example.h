#pragma once

// A test script: loads the bundle "AssetBundles/assetsbundle_0" of the application's data folder
// through the bundle cache by version and keeps it, shared by every instance, until the
// application quits. A failed load ends its routine with the error "WWW download had an error:"
// and the reason (caught and logged by the engine like any routine's error).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/asset_data.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class AssetBundle;
class Object;
}  // namespace engine

namespace quor {

class CharacterStatusGui;

class CachingLoadExample : public engine::Component {
public:
    static constexpr const char* kBundlePath = "AssetBundles/assetsbundle_0";
    static constexpr const char* kErrorPrefix = "WWW download had an error:";

    // Nothing reads these two.
    std::string BundleURL;
    std::string AssetName;
    // The cache version the bundle is loaded with.
    std::int32_t version = 0;
    // Taken at begin; nothing reads it.
    engine::Ref<CharacterStatusGui> gui;
    // The bundle file: the application's data folder with kBundlePath.
    std::string path;

    // The loaded bundle, shared by every instance.
    static std::shared_ptr<engine::AssetBundle> assetBundle_;

    void OnCreate() override;
    void OnBegin() override;
    void OnAppQuit() override;

    // Waits for the bundle cache, then loads "file://" + path through it with `version`.
    engine::Routine DownloadAndCache();

    // The object template of that name in the loaded bundle; nothing when no bundle is loaded,
    // the bundle has no such entry or it is no template.
    static std::optional<engine::TemplateInfo> LoadAsset(std::string_view name);
    // Every renderer on o and below it: each shared material that is set takes the built-in
    // shader of its shader's name when there is one. Returns how many materials were set.
    static int RefreshShader(engine::Object* o);

    // The application's data folder: where the persisted settings live (the data directory).
    static std::string DataFolder();
};

}  // namespace quor
