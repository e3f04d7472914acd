/*
 * Keeps opened asset bundles in a dictionary keyed by lower-case name and decodes their assets on
 * demand. A bundle comes from a local folder or from a web request backed by a disk cache, as the
 * app manager's load type and the directNet flag decide. Both routes pass through OpenImage, which
 * unwraps an encrypted image, and end in Store. Failures go through Fail, which records the shared
 * error state, while an operation object carries progress and outcome to whoever waits. The disk
 * cache exists only once OnCreate has run.
 */
#include "core/asset_bundle_mgr.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>

#include <fmt/format.h>

#include "core/aes_crypto.h"
#include "core/app_mgr.h"
#include "core/console_log.h"
#include "core/patch_save_data.h"
#include "core/qlog.h"
#include "engine/asset_bundle.h"
#include "engine/bundle_cache.h"
#include "engine/bundle_writer.h"
#include "engine/settings.h"

namespace quor {

namespace {

// A function-local static is built at first use, so the folder can be set before any manager
// exists. While the optional is empty, OnCreate chooses the folder.
std::optional<std::filesystem::path>& CacheDirSetting() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::optional<std::filesystem::path>& LocalDirSetting() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

engine::WebRequestSettings& RequestSettings() {
    static engine::WebRequestSettings settings;
    return settings;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes outside ASCII.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReleaseMemory() {
    if (auto& fn = AppMgr::hooks().releaseMemory) fn();
}

}  // namespace

// An empty path clears the override rather than naming an empty folder. The setting is read when
// OnCreate opens the cache, so a later call does not move a cache that is already open.
void AssetBundleMgr::SetCacheDir(std::filesystem::path dir) {
    if (dir.empty())
        CacheDirSetting().reset();
    else
        CacheDirSetting() = std::move(dir);
}

void AssetBundleMgr::SetLocalBundleDir(std::filesystem::path dir) {
    if (dir.empty())
        LocalDirSetting().reset();
    else
        LocalDirSetting() = std::move(dir);
}
void AssetBundleMgr::SetRequestSettings(engine::WebRequestSettings settings) { RequestSettings() = settings; }

std::filesystem::path AssetBundleMgr::LocalBundleDir() {
    return LocalDirSetting() ? *LocalDirSetting() : DefaultLocalBundleDir();
}

// Tries the environment variable, then a folder near the executable, then a path relative to the
// working directory. For an executable at /opt/app/bin/game the second candidate is
// /opt/app/bundles. Lookup errors land in ec and lead to the last fallback instead of an
// exception.
std::filesystem::path AssetBundleMgr::DefaultLocalBundleDir() {
    if (const char* env = std::getenv("QUOR_BUNDLES_DIR"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path().parent_path() / "bundles";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return std::filesystem::path("bundles");
}

// ---------------------------------------------------------------- lifecycle

AssetBundleMgr::Loaded::Loaded() = default;
AssetBundleMgr::Loaded::Loaded(Loaded&&) noexcept = default;
AssetBundleMgr::Loaded& AssetBundleMgr::Loaded::operator=(Loaded&&) noexcept = default;
// Destroying the bundle's unique_ptr needs the complete engine::AssetBundle type, which the
// include above provides.
AssetBundleMgr::Loaded::~Loaded() = default;
AssetBundleMgr::AssetBundleMgr() = default;
AssetBundleMgr::~AssetBundleMgr() = default;

// The cache folder is the explicit setting if there is one, else a folder beside the settings
// file, else one in the default data directory. A cache that is not ready is only logged; Download
// checks ready() and works without it.
void AssetBundleMgr::OnCreate() {
    std::filesystem::path dir;
    if (CacheDirSetting()) {
        dir = *CacheDirSetting();
    } else if (const auto& file = engine::CurrentSettings().file(); !file.empty()) {
        dir = file.parent_path() / "BundleCache";
    } else {
        dir = engine::DefaultDataDir() / "BundleCache";
    }
    cache_ = std::make_unique<engine::BundleCache>(dir, kCacheLimit);
    if (!cache_->ready()) QLOG(Level1, "bundle cache unavailable: {}", cache_->error());
    KeepAlive();
    dicAssetBundle_.clear();
}

void AssetBundleMgr::OnAppQuit() {
    Release();
    FSceneSingleton<AssetBundleMgr>::OnAppQuit();
}

// ---------------------------------------------------------------- dictionary

void AssetBundleMgr::Store(const std::string& name, std::unique_ptr<engine::AssetBundle> bundle) {
    Loaded loaded;
    loaded.bundle = std::move(bundle);
    // Assigning a fresh Loaded over an existing entry also drops its decoded assets, so GetObject
    // cannot serve content of the replaced bundle.
    dicAssetBundle_[Lower(name)] = std::move(loaded);
}

void AssetBundleMgr::DeleteBundle(const std::string& name) {
    auto it = dicAssetBundle_.find(Lower(name));
    if (it != dicAssetBundle_.end()) dicAssetBundle_.erase(it);
}

// Assets already handed out survive this, because their holders share ownership; pointers from
// FindBundle do not.
void AssetBundleMgr::Release() { dicAssetBundle_.clear(); }

// Empties the disk cache only; bundles held in memory stay loaded. Before OnCreate there is no
// cache and the call does nothing.
void AssetBundleMgr::ClearCache() {
    if (!cache_) return;
    for (const auto& e : cache_->Entries()) cache_->Remove(e.name);
}

bool AssetBundleMgr::IsLoaded(std::string_view name) const {
    return dicAssetBundle_.find(Lower(name)) != dicAssetBundle_.end();
}

std::vector<std::string> AssetBundleMgr::BundleNames() const {
    std::vector<std::string> out;
    for (const auto& [name, loaded] : dicAssetBundle_) out.push_back(name);
    return out;
}

const engine::AssetBundle* AssetBundleMgr::FindBundle(std::string_view name) const {
    auto it = dicAssetBundle_.find(Lower(name));
    return it == dicAssetBundle_.end() ? nullptr : it->second.bundle.get();
}

// Compares counts, not names. With a basic count of 3 this is true while exactly three bundles are
// held, and false again once a fourth is added.
bool AssetBundleMgr::IsBasicBundleLoaded() const {
    AppMgr* app = AppMgr::Instance();
    if (!app) return false;
    return static_cast<int64_t>(dicAssetBundle_.size()) == app->GetBasicAssetBundleCount();
}

bool AssetBundleMgr::IsNoticeBundleLoaded() const {
    AppMgr* app = AppMgr::Instance();
    if (!app) return false;
    // Both counts are 32-bit, so one is widened first to keep the sum from overflowing.
    return static_cast<int64_t>(dicAssetBundle_.size()) ==
           static_cast<int64_t>(app->GetBasicAssetBundleCount()) + app->GetNoticeAssetBundleCount();
}

// Decodes an asset at its first request and serves the same shared object afterwards. Null means
// that the bundle is not held, has no such entry, or that reading or decoding failed. Failures are
// not remembered, so the next call tries again.
AssetPtr AssetBundleMgr::GetObject(const std::string& bundleName, const std::string& name) {
    const std::string lower = Lower(bundleName);
    auto it = dicAssetBundle_.find(lower);
    if (it == dicAssetBundle_.end()) {
        QLOG(Level1, " not exsit bundle:{}", lower);
        return nullptr;
    }
    Loaded& loaded = it->second;
    const std::string key = engine::AssetKeyOf(name);
    if (auto a = loaded.assets.find(key); a != loaded.assets.end()) return a->second;
    const engine::AssetBundle::Entry* entry = loaded.bundle->Find(key);
    if (!entry) return nullptr;
    auto bytes = loaded.bundle->ReadBytes(entry->name);
    if (!bytes) {
        QLOG(Level1, "bundle {}: {}", lower, bytes.error());
        return nullptr;
    }
    auto asset = Asset::FromBytes(entry->name, entry->kind, *bytes);
    if (!asset) {
        QLOG(Level1, "bundle {}: {}", lower, asset.error());
        return nullptr;
    }
    loaded.assets[key] = *asset;
    return *asset;
}

// ---------------------------------------------------------------- loading

void AssetBundleMgr::Fail(const std::string& name, const std::string& reason) {
    // errorText_ must be written before the loaders pass it to op->Fail, which is why they call
    // this function first.
    Error = true;
    errorText_ = name + ": " + reason;
    QLOG(Level1, "bundle {} not loaded: {}", name, reason);
}

// Returns a plain bundle as opened. For a wrapper it reads the text of the first entry, decrypts
// it and opens the result as the real bundle. Only one layer is removed: the inner bundle is not
// tested for being a wrapper itself.
engine::Expected<std::unique_ptr<engine::AssetBundle>> AssetBundleMgr::OpenImage(const std::string& name,
                                                                                 engine::ByteView image) {
    using R = engine::Expected<std::unique_ptr<engine::AssetBundle>>;
    auto outer = engine::AssetBundle::OpenMemory(image);
    if (!outer) return outer;
    if (!(*outer)->LooksLikeWrapper()) return outer;

    auto start = std::chrono::steady_clock::now();
    auto text = (*outer)->ReadText((*outer)->entries().front().name);
    ConsoleLog(fmt::format("LoadTextAsset, {0}, {1}", name, SecondsSince(start)));
    if (!text) return R::Fail("wrapper: " + text.error());

    start = std::chrono::steady_clock::now();
    auto plain = AesCrypto::DecryptStringFromBytes_Aes(*text);
    ConsoleLog(fmt::format("Decrypt, {0}, {1}", name, SecondsSince(start)));
    // The outer bundle is no longer needed once its text is decrypted, and dropping it before the
    // inner one opens lowers peak memory use.
    outer.value().reset();
    if (!plain) return R::Fail("wrapper does not decrypt: " + plain.error());

    start = std::chrono::steady_clock::now();
    auto inner = engine::AssetBundle::OpenMemory(*plain);
    ConsoleLog(fmt::format("LoadFromMemory, {0}, {1}", name, SecondsSince(start)));
    if (!inner) return R::Fail("decrypted wrapper is not a bundle: " + inner.error());
    return inner;
}

bool AssetBundleMgr::LoadLocalBundle(const std::string& name, int32_t /*version*/) {
    // The application's own bundles are read from its folder every time: caching them under a
    // version that a rebuild does not change would serve a stale copy.
    auto op = std::make_shared<engine::AsyncOperation>();
    // Published before the first check, so that early failures also reach a caller watching
    // wwwProgress.
    wwwProgress = op;
    if (!PatchSaveData::IsValidPackageName(name)) {
        Fail(name, "not a plain bundle name");
        op->Fail(errorText_);
        return false;
    }
    auto file = engine::ReadWholeFile(LocalBundleDir() / name);
    if (!file) {
        Fail(name, file.error());
        op->Fail(errorText_);
        return false;
    }
    op->SetProgress(0.5f);
    auto opened = OpenImage(name, *file);
    if (!opened) {
        Fail(name, opened.error());
        op->Fail(errorText_);
        return false;
    }
    // A bundle of that name already held is replaced.
    Store(name, std::move(*opened));
    op->Finish();
    ReleaseMemory();
    return true;
}

engine::Routine AssetBundleMgr::DownloadAssetBundle(std::string name, int32_t version, bool directNet,
                                                    int64_t expectedSize) {
    // The routine gets a Ref instead of a bare pointer, so it can notice between frames that the
    // manager is gone.
    return Download(engine::Ref<AssetBundleMgr>(this), std::move(name), version, directNet, expectedSize);
}

// The name is taken by value because the routine outlives the call that starts it, and a reference
// could dangle after the first suspension. A negative expectedSize turns off both size checks.
engine::Routine AssetBundleMgr::Download(engine::Ref<AssetBundleMgr> self, std::string name, int32_t version,
                                         bool directNet, int64_t expectedSize) {
    AssetBundleMgr* m = self.Get();
    AppMgr* app = AppMgr::Instance();
    if (!m || !app) co_return;
    const std::string address = app->GetDataPath(name, directNet);
    QLOG(Level1, "url DownloadAssetBundle:{} directNet:{}", address, directNet ? "True" : "False");

    const eResLoadType type = app->GetResLoadType();
    // directNet skips both load-type tests, so such a bundle takes the server path even when the
    // load type is local.
    if (!directNet && type == eResLoadType::AssetBundle_Local) {
        m->LoadLocalBundle(name, version);
        co_return;
    }
    if (!directNet && type != eResLoadType::AssetBundle_Server) co_return;  // Folder: nothing is loaded

    // Server path.
    if (!PatchSaveData::IsValidPackageName(name)) {
        m->Fail(name, "not a plain bundle name");
        co_return;
    }
    // The held bundle goes before the new one is fetched, so a failed download leaves none under
    // this name. LoadLocalBundle differs: it keeps the old one until the new one has opened.
    m->DeleteBundle(name);
    QLOG(Level2, " DownloadAssetBundle");
    auto op = std::make_shared<engine::AsyncOperation>();
    m->asyncOperation = op;

    engine::Bytes image;
    bool fromCache = false;
    // A hit needs both name and version to match. If the copy then fails to load, fromCache stays
    // false and the request is made as if nothing were cached.
    if (m->cache_ && m->cache_->ready() && m->cache_->Has(name, version)) {
        if (auto cached = m->cache_->Load(name, version)) {
            image = std::move(*cached);
            fromCache = true;
        }
    }
    if (!fromCache) {
        // This is a copy, so the limit for one bundle does not leak into the shared settings. With
        // a general limit of 5000 bytes and an expectedSize of 2000, the limit becomes 2000.
        engine::WebRequestSettings settings = RequestSettings();
        // A body that passes the manifest's size is refused as it passes it, not held whole first.
        if (expectedSize >= 0)
            settings.maxBodyBytes = std::min(settings.maxBodyBytes, static_cast<std::uint64_t>(expectedSize));
        auto request = engine::WebRequest::Get(address, settings);
        if (!request) {
            QLOG(Level1, "error 18:{}", name);
            m->Fail(name, "the request could not be made");
            op->Fail(m->errorText_);
            co_return;
        }
        // The answer is first looked at in the next frame, however fast it came: between frames a
        // headless run settles every request, so the frame it lands in never depends on the wall clock.
        co_await engine::NextFrame();
        if (!(m = self.Get())) co_return;
        while (!request->isDone()) {
            // Scaled so that a complete transfer shows 0.99, as checking and opening are still to
            // come; half a transfer shows 0.495.
            op->SetProgress(request->progress() * 0.99f);
            co_await engine::NextFrame();
            if (!(m = self.Get())) co_return;  // the manager went away; the request is cancelled
        }
        if (request->hasError()) {
            QLOG(Level1, "error 18:{}", name);
            m->Fail(name, "download failed: " + request->error());
            op->Fail(m->errorText_);
            co_return;
        }
        image = request->takeBody();
    }
    // The body limit only stops answers that are too long; this also catches short ones and cached
    // copies of another size. fromCache implies that cache_ is set, so Remove needs no null check.
    if (expectedSize >= 0 && static_cast<int64_t>(image.size()) != expectedSize) {
        if (fromCache) m->cache_->Remove(name);
        QLOG(Level1, "error 18:{}", name);
        m->Fail(name, fmt::format("size {} differs from the manifest's {}", image.size(), expectedSize));
        op->Fail(m->errorText_);
        co_return;
    }
    auto opened = OpenImage(name, image);
    if (!opened) {
        if (fromCache) m->cache_->Remove(name);
        QLOG(Level1, "download asset bundle null~");
        m->Fail(name, opened.error());
        op->Fail(m->errorText_);
        co_return;
    }
    // Every entry must read back whole before the bundle is kept: a body corrupted in transit
    // can still open as an archive. A cached copy that fails goes, so a retry downloads again.
    if (auto whole = (*opened)->VerifyEntries(); !whole) {
        if (fromCache) m->cache_->Remove(name);
        QLOG(Level1, "error 18:{}", name);
        m->Fail(name, "bundle does not read back whole: " + whole.error());
        op->Fail(m->errorText_);
        co_return;
    }
    // Written only after the size, open and entry checks have passed. The image is stored as
    // received, so a wrapped bundle is decrypted again on each cache hit. A failed write is only
    // logged, because the opened bundle is usable without it.
    if (!fromCache && m->cache_ && m->cache_->ready()) {
        if (auto s = m->cache_->Store(name, version, image); !s)
            QLOG(Level2, "bundle {} not cached: {}", name, s.error());
    }
    m->Store(name, std::move(*opened));
    QLOG(Level1, "Add Assetbundle : {}", name);
    // Finishing after Store means that whoever waits on asyncOperation finds the bundle already in
    // the dictionary.
    op->Finish();
    ReleaseMemory();
}

}  // namespace quor
