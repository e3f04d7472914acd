#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset.h"
#include "core/f_scene_singleton.h"

namespace quor {

// Loads assets by bundle name and path from the loaded bundles, and built-in resources by path
// with a cache by path. Survives scene loads.
class ResourceMgr : public FSceneSingleton<ResourceMgr> {
public:
    static constexpr const char* kClassName = "ResourceMgr";

    // The asset named by the last component of `path` ("UI/Texture/loading_bg.png" ->
    // "loading_bg.png") from the bundle `bundleName` (lower-cased). nullptr unless the
    // configuration's resource load type is AssetBundle_Local or AssetBundle_Server.
    AssetPtr LoadFromAssetBundle(const std::string& bundleName, const std::string& path);

    // Built-in resources, cached by path. The one-argument form drops the path's extension and
    // decodes by it (text when it has none); the typed form uses the whole path and decodes as
    // `type`. Absent or undecodable resources are not cached.
    AssetPtr LoadResourceFromCache(const std::string& path);
    AssetPtr LoadResourceFromCache(const std::string& path, engine::AssetKind type);
    // The built-in resources below `root` instead of the default assets folder.
    static void SetResourceRoot(std::filesystem::path root);

    // Empties the cache.
    void Release();
    // Drops the cached resources that nothing outside the cache holds; returns how many.
    size_t UnloadUnusedAssets();
    const std::map<std::string, AssetPtr, std::less<>>& dicCacheRes() const { return dicCacheRes_; }

    // A table asset of a bundle in one call: Table::Load over the asset's text, e.g.
    //   auto game = ResourceMgr::LoadTable<GameTable>();   // "System/Game.asset" from "system"
    // A missing asset gives a failed result whose error names the asset.
    template <class Table>
    static auto LoadTable(const std::string& bundleName = "system",
                          std::string path = std::string(Table::AssetPath))
        -> decltype(Table::Load(std::string_view(), std::string())) {
        decltype(Table::Load(std::string_view(), std::string())) result;
        ResourceMgr* mgr = Instance();
        AssetPtr asset = mgr ? mgr->LoadFromAssetBundle(bundleName, path) : nullptr;
        if (!asset) {
            result.error.asset = path;
            result.error.message = "not found in bundle \"" + bundleName + "\"";
            return result;
        }
        return Table::Load(asset->text(), path);
    }

    // Start-up: loads every bundle of the configuration's basic list from `dir` (the
    // application's own bundle folder; DefaultLocalBundleDir() when empty) through the bundle
    // manager, when the resource load type is AssetBundle_Local. Returns the names loaded; the
    // others are logged and set the bundle manager's Error. Creates the managers it needs.
    static std::vector<std::string> LoadLocalBundles(const std::filesystem::path& dir = {});

    void OnCreate() override;
    void OnAppQuit() override;

private:
    AssetPtr LoadBuiltIn(const std::string& key, const std::string& file, engine::AssetKind type);

    std::map<std::string, AssetPtr, std::less<>> dicCacheRes_;
};

}  // namespace quor
