#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async_operation.h"

namespace engine {

class AssetBundle;
class BundleCache;

// A bundle loaded through the bundle cache by version: from the cache when that version of the
// bundle's name (the address's last component) is held there, else from the address, and then
// stored in the cache under that version. Only local "file://" addresses are read here; the
// load is done (or failed) when Start returns. A cached copy that no longer opens is removed and
// the load fails, so a later load reads the file again.
class CachedBundleLoad : public AsyncOperation {
public:
    static std::shared_ptr<CachedBundleLoad> Start(BundleCache& cache, std::string_view url,
                                                   std::int32_t version);

    bool fromCache() const { return fromCache_; }
    // Why the loaded bundle could not be stored in the cache (the bundle is loaded all the same).
    const std::string& cacheError() const { return cacheError_; }
    // The loaded bundle, once; nullptr after a failure.
    std::unique_ptr<AssetBundle> TakeBundle();

    ~CachedBundleLoad() override;

private:
    std::unique_ptr<AssetBundle> bundle_;
    bool fromCache_ = false;
    std::string cacheError_;
};

}  // namespace engine
