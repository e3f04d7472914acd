/*
 * Loads one asset bundle from the application's data folder through the bundle cache and keeps it
 * in a static pointer for every instance. OnCreate builds the file path, OnBegin starts the load
 * routine and OnAppQuit drops the bundle. LoadAsset reads templates from that bundle, so it
 * returns nothing until the routine has finished.
 */
#include "devtools/caching_load_example.h"

#include <filesystem>
#include <stdexcept>

#include "core/asset_bundle_mgr.h"
#include "core/character_status_gui.h"
#include "engine/asset_bundle.h"
#include "engine/bundle_cache.h"
#include "engine/cached_bundle_load.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/settings.h"
#include "engine/shader_library.h"
#include "engine/world.h"

namespace quor {

std::shared_ptr<engine::AssetBundle> CachingLoadExample::assetBundle_;

std::string CachingLoadExample::DataFolder() {
    const auto& file = engine::CurrentSettings().file();
    // A settings file data/game.ini gives "data"; when the settings have no file, the default data
    // directory is used.
    return (file.empty() ? engine::DefaultDataDir() : file.parent_path()).string();
}

void CachingLoadExample::OnCreate() { path = (std::filesystem::path(DataFolder()) / kBundlePath).string(); }

void CachingLoadExample::OnBegin() {
    gui = CharacterStatusGui::InstanceIfExists();
    StartRoutine(DownloadAndCache());
}

void CachingLoadExample::OnAppQuit() {
    // The objects already taken from the bundle stay.
    assetBundle_.reset();
}

engine::Routine CachingLoadExample::DownloadAndCache() {
    engine::BundleCache* cache = nullptr;
    // The cache may not exist yet when the component begins, so manager and cache are both looked
    // up again each frame until there is one.
    for (;;) {
        AssetBundleMgr* bundles = AssetBundleMgr::Instance();
        cache = bundles ? bundles->cache() : nullptr;
        if (cache) break;
        co_await engine::NextFrame();
    }
    auto request = engine::CachedBundleLoad::Start(*cache, "file://" + path, version);
    co_await engine::AsyncOperationPtr(request);
    if (request->Failed()) {
        // The error text is copied first because the request is released before the throw.
        const std::string error = request->Error();
        request.reset();
        throw std::runtime_error(std::string(kErrorPrefix) + error);
    }
    assetBundle_ = request->TakeBundle();
    request.reset();
}

std::optional<engine::TemplateInfo> CachingLoadExample::LoadAsset(std::string_view name) {
    if (!assetBundle_) return std::nullopt;
    const engine::AssetBundle::Entry* entry = assetBundle_->Find(name);
    if (!entry || entry->kind != engine::AssetKind::Template) return std::nullopt;
    auto info = assetBundle_->ReadTemplate(entry->name);
    if (!info) return std::nullopt;
    return *info;
}

int CachingLoadExample::RefreshShader(engine::Object* o) {
    if (!o) return 0;
    const auto* shaders = o->world().GetSystem<engine::ShaderLibrary>();
    if (!shaders) return 0;
    int set = 0;
    for (engine::Renderer* r : o->GetComponentsInChildren<engine::Renderer>(true))
        for (std::size_t slot = 0; slot < r->MaterialCount(); ++slot) {
            const std::shared_ptr<engine::Material> m = r->SharedMaterial(slot);
            const std::string* builtin = m ? shaders->Find(m->shader) : nullptr;
            if (!builtin) continue;
            // Written into the shared material itself, so the renderers sharing it change
            // together; a shader name with no built-in counterpart is left alone.
            m->shader = *builtin;
            ++set;
        }
    return set;
}

}  // namespace quor
