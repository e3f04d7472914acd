/*
 * Serves assets from two sources: loaded bundles, reached through AssetBundleMgr when the app's
 * load type allows it, and built-in files read through engine::Resources. Only the built-in route
 * uses the cache here. At start-up LoadLocalBundles fills the bundle manager, from which
 * LoadFromAssetBundle later answers.
 */
#include "core/resource_mgr.h"

#include <optional>

#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/qlog.h"
#include "engine/resources.h"

namespace quor {

namespace {

// An empty optional means the engine's default folder. Being a function-local static, it is
// constructed on first use, whatever the initialization order of other statics.
std::optional<std::filesystem::path>& RootSetting() {
    static std::optional<std::filesystem::path> root;
    return root;
}

engine::Resources BuiltIn() {
    return RootSetting() ? engine::Resources(*RootSetting()) : engine::Resources();
}

}  // namespace

// BuiltIn reads the setting on each load, so a new root applies from the next uncached load;
// entries already cached stay.
void ResourceMgr::SetResourceRoot(std::filesystem::path root) { RootSetting() = std::move(root); }

void ResourceMgr::OnCreate() {
    KeepAlive();
    dicCacheRes_.clear();
}

void ResourceMgr::OnAppQuit() {
    Release();
    FSceneSingleton<ResourceMgr>::OnAppQuit();
}

void ResourceMgr::Release() { dicCacheRes_.clear(); }

size_t ResourceMgr::UnloadUnusedAssets() {
    size_t dropped = 0;
    for (auto it = dicCacheRes_.begin(); it != dicCacheRes_.end();) {
        // A count of 1 means the cache holds the last reference. Assets still in use elsewhere
        // stay cached.
        if (it->second.use_count() == 1) {
            it = dicCacheRes_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

AssetPtr ResourceMgr::LoadFromAssetBundle(const std::string& bundleName, const std::string& path) {
    AppMgr* app = AppMgr::Instance();
    if (!app) return nullptr;
    const eResLoadType type = app->GetResLoadType();
    if (type != eResLoadType::AssetBundle_Local && type != eResLoadType::AssetBundle_Server) return nullptr;
    const auto slash = path.find_last_of('/');
    // Folders are dropped, so paths in one bundle that differ only by folder ask for the same
    // asset.
    const std::string assetName = slash == std::string::npos ? path : path.substr(slash + 1);
    AssetBundleMgr* bundles = AssetBundleMgr::Instance();
    return bundles ? bundles->GetObject(bundleName, assetName) : nullptr;
}

AssetPtr ResourceMgr::LoadBuiltIn(const std::string& key, const std::string& file, engine::AssetKind type) {
    // The key holds no type, so a hit returns the asset as first decoded, whatever type is asked
    // for now.
    if (auto it = dicCacheRes_.find(key); it != dicCacheRes_.end() && it->second) return it->second;
    std::string error;
    auto text = BuiltIn().LoadText(file, &error);
    if (!text) return nullptr;
    auto asset = Asset::FromBytes(file, type, engine::AsBytes(*text));
    if (!asset) {
        QLOG(Level1, "resource {}: {}", file, asset.error());
        return nullptr;
    }
    dicCacheRes_[key] = *asset;
    return *asset;
}

AssetPtr ResourceMgr::LoadResourceFromCache(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot counts only after the last slash: "ui.v2/logo" has no extension, "ui/logo.png" does.
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string cut = hasExt ? path.substr(0, dot) : path;
    // The kind is taken from the full path, since the cut one has lost its extension.
    engine::AssetKind kind = hasExt ? engine::AssetKindOf(path) : engine::AssetKind::Text;
    return LoadBuiltIn(cut, cut, kind);
}

AssetPtr ResourceMgr::LoadResourceFromCache(const std::string& path, engine::AssetKind type) {
    return LoadBuiltIn(path, path, type);
}

std::vector<std::string> ResourceMgr::LoadLocalBundles(const std::filesystem::path& dir) {
    std::vector<std::string> loaded;
    AppMgr* app = AppMgr::Instance();
    AssetBundleMgr* bundles = AssetBundleMgr::Instance();
    if (!app || !bundles) return loaded;
    // Called for its side effect, so that this manager exists too.
    Instance();
    if (app->GetResLoadType() != eResLoadType::AssetBundle_Local) return loaded;
    // The folder has to be set before the loop, whose loads take only a name.
    AssetBundleMgr::SetLocalBundleDir(dir.empty() ? AssetBundleMgr::DefaultLocalBundleDir() : dir);
    for (int32_t i = 0; i < app->GetBasicAssetBundleCount(); ++i) {
        // One failed bundle does not stop the rest, so the result may be shorter than the basic
        // list.
        const std::string name = app->GetBasicAssetBundleName(i);
        // A failure is logged by the bundle manager and sets its Error.
        if (bundles->LoadLocalBundle(name, 0)) loaded.push_back(name);
    }
    return loaded;
}

}  // namespace quor
