#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset.h"
#include "core/f_scene_singleton.h"
#include "engine/async_operation.h"
#include "engine/expected.h"
#include "engine/routine.h"
#include "engine/web_request.h"

namespace engine {
class AssetBundle;
class BundleCache;
}  // namespace engine

namespace quor {

// The loaded asset bundles by name. Loads a bundle from the patch server through the device's
// bundle cache (by name and version), or from the application's own bundle folder, and opens
// encrypted wrapper bundles. Bundle names are kept and looked up lower-cased. Survives
// scene loads. Main thread only.
class AssetBundleMgr : public FSceneSingleton<AssetBundleMgr> {
public:
    static constexpr const char* kClassName = "AssetBundleMgr";
    static constexpr uint64_t kCacheLimit = 1073741824;  // 1 GiB

    AssetBundleMgr();
    ~AssetBundleMgr() override;

    // Where the device's bundle cache lives. Default: "BundleCache" beside the persisted
    // settings file, or below the default data folder when the settings have no file. Read when
    // the manager is made.
    static void SetCacheDir(std::filesystem::path dir);
    // The application's own bundles (the local load type). Default: DefaultLocalBundleDir().
    static void SetLocalBundleDir(std::filesystem::path dir);
    static std::filesystem::path LocalBundleDir();
    // $QUOR_BUNDLES_DIR when set, else "bundles" beside the executable's folder (the build
    // writes <build>/bundles next to <build>/app/quor), else "./bundles".
    static std::filesystem::path DefaultLocalBundleDir();
    // Timeouts and size limit of the server downloads.
    static void SetRequestSettings(engine::WebRequestSettings settings);

    // A resumable routine that the caller runs (StartRoutine) or awaits (co_await). On return the
    // bundle is in the dictionary, or Error is set. expectedSize, when not negative, is the
    // manifest's size: a downloaded file of another size is an error.
    engine::Routine DownloadAssetBundle(std::string name, int32_t version, bool directNet,
                                        int64_t expectedSize = -1);
    // The local path at once (also for start-up, outside any routine): the bundle file of the
    // application's bundle folder, read each time (the version is not used). False (and Error
    // set) when it fails.
    bool LoadLocalBundle(const std::string& name, int32_t version = 0);

    // The asset `name` (a last path component) of a loaded bundle; nullptr when the bundle is not
    // loaded (logged), has no such asset, or the asset cannot be decoded (logged).
    AssetPtr GetObject(const std::string& bundleName, const std::string& name);

    bool IsBasicBundleLoaded() const;
    bool IsNoticeBundleLoaded() const;
    bool IsLoaded(std::string_view name) const;
    size_t BundleCount() const { return dicAssetBundle_.size(); }
    // Names (lower-cased) of the loaded bundles, sorted.
    std::vector<std::string> BundleNames() const;
    // The loaded bundle of that name, or nullptr.
    const engine::AssetBundle* FindBundle(std::string_view name) const;

    // Unloads the bundle of that name with every asset loaded from it; nothing when absent.
    void DeleteBundle(const std::string& name);
    // Unloads every bundle.
    void Release();
    // Empties the device's bundle cache.
    void ClearCache();
    engine::BundleCache* cache() { return cache_.get(); }

    // Set by every failed load; never cleared here (the title clears it before a retry).
    bool Error = false;
    // Why the last load failed (never holds key material).
    const std::string& ErrorText() const { return errorText_; }

    // The running local transfer and server request, published for the progress bar; the
    // caller clears them when its list is done.
    engine::AsyncOperationPtr wwwProgress;
    engine::AsyncOperationPtr asyncOperation;

    void OnCreate() override;
    void OnAppQuit() override;

private:
    struct Loaded {
        Loaded();
        Loaded(Loaded&&) noexcept;
        Loaded& operator=(Loaded&&) noexcept;
        ~Loaded();
        std::unique_ptr<engine::AssetBundle> bundle;
        std::map<std::string, AssetPtr> assets;  // by lower-cased last component
    };

    static engine::Routine Download(engine::Ref<AssetBundleMgr> self, std::string name, int32_t version,
                                    bool directNet, int64_t expectedSize);
    // Opens an image, unwrapping an encrypted wrapper.
    static engine::Expected<std::unique_ptr<engine::AssetBundle>> OpenImage(const std::string& name,
                                                                            engine::ByteView image);
    void Fail(const std::string& name, const std::string& reason);
    void Store(const std::string& name, std::unique_ptr<engine::AssetBundle> bundle);

    std::map<std::string, Loaded, std::less<>> dicAssetBundle_;
    std::unique_ptr<engine::BundleCache> cache_;
    std::string errorText_;
};

}  // namespace quor
