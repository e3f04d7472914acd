/*
 * Loads a bundle within one call: the address becomes a path, the path's last component becomes
 * the cache name, and the image then comes from the cache or from the file. Both routes open the
 * image in memory and verify its entries before the operation finishes. Each failure returns
 * before bundle_ is set, so a failed operation holds no bundle.
 */
#include "engine/cached_bundle_load.h"

#include <filesystem>

#include "engine/asset_bundle.h"
#include "engine/bundle_cache.h"
#include "engine/bundle_writer.h"

namespace engine {

namespace {
constexpr std::string_view kFileScheme = "file://";
}  // namespace

// Defined here because deleting through the unique_ptr needs the complete AssetBundle, which the
// header only declares.
CachedBundleLoad::~CachedBundleLoad() = default;

// Moving out leaves bundle_ null, so a second call returns nullptr.
std::unique_ptr<AssetBundle> CachedBundleLoad::TakeBundle() { return std::move(bundle_); }

std::shared_ptr<CachedBundleLoad> CachedBundleLoad::Start(BundleCache& cache, std::string_view url,
                                                          std::int32_t version) {
    auto op = std::make_shared<CachedBundleLoad>();
    if (url.substr(0, kFileScheme.size()) != kFileScheme) {
        op->Fail("not a local file address: " + std::string(url));
        return op;
    }
    const std::filesystem::path path(std::string(url.substr(kFileScheme.size())));
    const auto name = BundleCache::CacheName(path.filename().string());
    if (!name) {
        op->Fail("not a bundle file name: " + path.filename().string());
        return op;
    }
    if (!cache.ready()) {
        op->Fail("the bundle cache is not ready: " + cache.error());
        return op;
    }
    if (cache.Has(*name, version)) {
        auto image = cache.Load(*name, version);
        // A failed cache read is turned into the type OpenMemory returns, so the check below
        // handles read, open and verify errors alike.
        auto opened = image ? AssetBundle::OpenMemory(*image)
                            : Expected<std::unique_ptr<AssetBundle>>::Fail(image.error());
        const Status whole = opened ? (*opened)->VerifyEntries() : opened.status();
        if (!whole) {
            cache.Remove(*name);
            op->Fail("cached " + *name + " version " + std::to_string(version) + ": " + whole.error());
            return op;
        }
        op->bundle_ = std::move(*opened);
        op->fromCache_ = true;
        op->Finish();
        return op;
    }
    auto file = ReadWholeFile(path);
    if (!file) {
        op->Fail(file.error());
        return op;
    }
    // Every entry must read back whole before the file is cached under its version.
    auto opened = AssetBundle::OpenMemory(*file);
    const Status whole = opened ? (*opened)->VerifyEntries() : opened.status();
    if (!whole) {
        op->Fail(path.string() + ": " + whole.error());
        return op;
    }
    if (auto stored = cache.Store(*name, version, *file); !stored) op->cacheError_ = stored.error();
    op->bundle_ = std::move(*opened);
    op->Finish();
    return op;
}

}  // namespace engine
