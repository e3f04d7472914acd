// The title's service-status check and patch step: the status file with its two gates, the
// manifest compared with the stored one, the question before a download and the download loop.

#include <chrono>

#include <nlohmann/json.hpp>

#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/qlog.h"
#include "core/resource_mgr.h"
#include "data/game_info.h"
#include "engine/asset_bundle.h"
#include "engine/bundle_cache.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/web_request.h"
#include "title/service_status.h"
#include "title/title.h"
#include "title/title_notice_popup.h"

namespace quor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kVersionKey = "VERSION";
// Delay handed to Invoke between opening the update link and quitting.
constexpr float kQuitAfterOpen = 0.5f;
// Used in an integer division, so the popup shows whole units rounded down: 5767168 bytes becomes
// 5, and less than 1048576 becomes 0.
constexpr int64_t kMiB = 1048576;

// Seconds elapsed since t, on the steady clock, so that changing the device's time cannot stretch
// or cut a bound.
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Null while there is no application manager, so callers test the result before reading a version.
const Config* ConfigOf() {
    AppMgr* app = AppMgr::Instance();
    return app ? app->ConfigData() : nullptr;
}

// Any nation other than KOREA reads the global number.
int32_t LiveVersion(const Config& c) {
    return c.Nation == eNationType::KOREA ? c.LiveVersion : c.GLLiveVersion;
}

// The client version the application package's bundle cache belongs to.
int32_t LocalCacheVersion(const Config& c) {
    // The other server types share version 0. Load also assumes 0 when nothing is stored, so a
    // first run against such a server clears nothing.
    switch (c.ConnectServer) {
        case eServerType::AlphaMOPIServer:
            return c.AlphaVersion;
        case eServerType::LiveMOPIServer:
            return LiveVersion(c);
        default:
            return 0;
    }
}

// Every entry of a loaded bundle reads back; otherwise why not.
std::optional<std::string> Unreadable(const engine::AssetBundle& bundle) {
    // Stops at the first entry that fails and names it. Nothing is kept of the bytes; reading them
    // is the test.
    for (const auto& e : bundle.entries()) {
        auto bytes = bundle.ReadBytes(e.name);
        if (!bytes) return "entry " + e.name + ": " + bytes.error();
    }
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- requests

engine::Routine Title::Fetch(std::string url, std::shared_ptr<Fetched> out) {
    const TitleDownloadBounds bounds = DownloadBounds();
    engine::WebRequestSettings settings;
    // Whole milliseconds, the fraction cut off: 2.5 seconds gives 2500.
    const auto limit = std::chrono::milliseconds(static_cast<int64_t>(bounds.requestSeconds * 1000.0));
    // The bound can only tighten the two timeouts; a default that is already shorter stays.
    settings.connectTimeout = std::min(settings.connectTimeout, limit);
    settings.idleTimeout = std::min(settings.idleTimeout, limit);
    settings.maxBodyBytes = 16u << 20;  // a status file or manifest is small
    auto request = engine::WebRequest::Get(url, settings);
    if (!request) {
        out->error = "the request could not be made";
        co_return;
    }
    const auto start = Clock::now();
    // Looked at from the next frame on, as a bundle download is: the frame the answer lands in
    // must not depend on how fast the request's thread ran.
    co_await engine::NextFrame();
    while (!request->isDone()) {
        // Limits the request as a whole, which an idle timeout does not do for an answer that
        // keeps trickling in. It is tested only while the request is unfinished, so an answer
        // found complete on this frame is taken even if the bound has just passed.
        if (Since(start) > bounds.requestSeconds) {
            out->error = "no answer within the request's bound";
            co_return;  // the request is cancelled with it
        }
        co_await engine::NextFrame();
    }
    if (request->hasError()) {
        out->error = request->error();
        co_return;
    }
    // The early exits above write error and leave ok as the caller made it, so callers decide by
    // ok and read body only after it is true.
    out->ok = true;
    out->body = request->bodyText();
}

// ---------------------------------------------------------------- service status

engine::Routine Title::CheckPatchServer() { co_await ServiceGates(true, State::BasicAssetBundleLoad); }

engine::Routine Title::ServerInfoCheck(State s) { co_await ServiceGates(false, s); }

// Fetches the status file, applies the version gate and then the server gate, and either goes on
// or opens a popup. With isCheatIn_ set both can happen: the server gate is skipped, and a failed
// request or version gate still shows its popup while the title goes on.
engine::Routine Title::ServiceGates(bool fromCheckPatchServer, State s) {
    std::string popupText = strConnectionText;
    const std::string popupTitle = strConnectionTitle;
    bool failed = false;
    bool update = false;

    // Shared with Fetch, which fills it across frames; it is read after the await has finished.
    auto fetched = std::make_shared<Fetched>();
    co_await Fetch(strServerJsonUrl, fetched);
    const Config* config = ConfigOf();
    if (!fetched->ok) {
        QLOG(Level1, "Title: service status {} failed: {}", strServerJsonUrl, fetched->error);
        failed = true;
    } else {
        std::string why;
        auto status = ServiceStatus::Parse(fetched->body, &why);
        if (!status) {
            // A body that is not a JSON object is a failed request.
            QLOG(Level1, "Title: service status {} refused: {}", strServerJsonUrl, why);
            failed = true;
        } else {
            strUpdateUrl = status->clientupdate_url;
            // Applies to the live server alone. With version 12 installed, a status of 13 fails
            // and a status of 12 passes. The file's flag then decides whether OK leads to the
            // update link.
            if (config && config->ConnectServer == eServerType::LiveMOPIServer &&
                LiveVersion(*config) < status->clientversion) {
                failed = true;
                popupText = status->clientversion_message;
                update = status->clientupdate;
            }
            // Runs after the version gate, so when both fail the server's message replaces the
            // version's. The update flag is kept, and OK still follows it.
            if (!status->server && !isCheatIn_) {
                failed = true;
                popupText = status->servermessage;
                bServerFalse = true;
            }
        }
    }

    // A call from CheckPatchServer goes through Init and does not look at s. A call from
    // ServerInfoCheck starts the patch step for BasicAssetBundleLoad and nothing for another
    // state.
    if (!failed || isCheatIn_) {
        if (fromCheckPatchServer)
            Init(State::BasicAssetBundleLoad);
        else if (s == State::BasicAssetBundleLoad)
            StartRoutine(Update_Patch());
    }
    if (failed) {
        // OK quits by default. It is replaced by the update link only on Android; elsewhere a
        // required update ends in quitting too.
        std::function<void()> ok = [this] { OnClickOKExit(); };
        if (update) {
            bServerFalse = true;
            if (engine::CurrentPlatform().IsAndroid()) ok = [this] { OnClickOKOpenAppStore(); };
        }
        // The -1 leaves the text unformatted, and the false before it makes the no button hide the
        // popup without quitting.
        if (TitleNoticePopup* popup = NoticePopup.Get())
            popup->InitNoticePopup(popupTitle, popupText, strPopupYesBtn, strPopupNoBtn, std::move(ok), true,
                                   false, -1);
    }
}

// ---------------------------------------------------------------- patch step

void Title::Load(State s) {
    if (s != State::BasicAssetBundleLoad) return;
    AppMgr* app = AppMgr::Instance();
    const Config* config = app ? app->ConfigData() : nullptr;
    if (!config) return;
    // Three sources of resources: the server path first asks for the service status, the package
    // path fills the lists itself, and the folder path needs no bundles and moves straight on.
    switch (app->GetResLoadType()) {
        case eResLoadType::AssetBundle_Server:
            StartRoutine(ServerInfoCheck(State::BasicAssetBundleLoad));
            break;
        case eResLoadType::AssetBundle_Local: {
            engine::Settings& store = engine::CurrentSettings();
            const int32_t v = LocalCacheVersion(*config);
            const int32_t stored = store.Has(kVersionKey) ? store.GetInt(kVersionKey) : 0;
            // A cache filled by another client version must not be reused. With 3 stored and
            // AlphaVersion 4 on the alpha server the cache is cleared; on the next start 4 meets 4
            // and it stays.
            if (v != stored) {
                QLOG(Level2, "Title: client version {} (cache of {}): bundle cache cleared", v, stored);
                if (AssetBundleMgr* bundles = AssetBundleMgr::Instance()) bundles->ClearCache();
            }
            store.SetInt(kVersionKey, v);
            store.Save();
            // The three lists run in parallel by index. Version and size are 0 because package
            // bundles have no manifest entry, and DownloadOne does not use the size on this path.
            for (int32_t i = 0; i < app->GetBasicAssetBundleCount(); ++i) {
                BundleNameList.push_back(app->GetBasicAssetBundleName(i));
                BundleVersionList.push_back(0);
                BundleSizeList.push_back(0);
            }
            StartRoutine(LoadAssetBundles());
            break;
        }
        case eResLoadType::Folder:
            NextStep();
            break;
    }
}

engine::Routine Title::Update_Patch() {
    // Asked before the record is replaced below. False makes the loop further down count each
    // package as a download.
    const bool stored = LocalPatchData.IsPatchData();
    // A second pass (after the developer gesture) starts from clean records and lists.
    LocalPatchData = PatchSaveData();
    ServerPatchData = PatchSaveData();
    BundleNameList.clear();
    BundleVersionList.clear();
    BundleSizeList.clear();
    // Must follow the reset above, which would otherwise wipe what is loaded here.
    LocalPatchData.LoadPatchData();

    const std::string url = PatchServerAddr_ + "/Android/patch.json";
    auto fetched = std::make_shared<Fetched>();
    co_await Fetch(url, fetched);
    std::string why;
    if (fetched->ok) {
        // The last argument turns exceptions off: text that is not JSON comes back as a discarded
        // value, tested on the next line.
        const nlohmann::json node = nlohmann::json::parse(fetched->body, nullptr, false);
        if (node.is_discarded() || !node.is_object()) {
            why = node.is_discarded() ? "not JSON" : "not a JSON object";
        } else if (auto parsed = ServerPatchData.ParseJson(node); !parsed) {
            // Without a usable version and package list there is nothing to bring up to date.
            why = parsed.error();
        }
    } else {
        why = fetched->error;
    }
    if (!why.empty()) {
        QLOG(Level1, "Title: manifest {} failed: {}", url, why);
        // A refused parse may already have filled part of the record, so it is emptied before the
        // popup opens.
        ServerPatchData = PatchSaveData();
        if (TitleNoticePopup* popup = NoticePopup.Get())
            popup->InitNoticePopup(
                strConnectionTitle, strConnectionText, strPopupYesBtn, strPopupNoBtn,
                [this] { OnClickOKExit(); }, true, false, -1);
        co_return;
    }

    // Without a stored record the question is asked even if the manifest lists no package, then
    // with a size of 0.
    bool changed = !stored;
    int64_t size = 0;
    for (const auto& pkg : ServerPatchData.mPackageList) {
        // The size counts packages to download, while the lists below take all of them, since
        // LoadAssetBundles works through the lists. With an unchanged package of 3 MiB and a
        // changed one of 5 MiB, both are listed and size is 5242880.
        if (!stored || LocalPatchData.NeedsDownload(pkg)) {
            changed = true;
            size += pkg.mSize;
        }
        BundleNameList.push_back(pkg.mName);
        BundleVersionList.push_back(pkg.mVersion);
        BundleSizeList.push_back(pkg.mSize);
    }
    QLOG(Level2, "Title: manifest {} packages, {} bytes to download", ServerPatchData.mPackageList.size(),
         size);
    // The quotient fills {0} in the text. Yes runs OnClickOKUpdate, which starts the loading; no
    // quits the application, because clickNoQuitApp is true here.
    if (changed) {
        if (TitleNoticePopup* popup = YesNoNoticePopup.Get())
            popup->InitNoticePopup(
                strConnectionTitle, strDataCheckText, strPopupYesBtn, strPopupNoBtn,
                [this] { OnClickOKUpdate(); }, true, true, static_cast<int>(size / kMiB));
    } else {
        StartRoutine(LoadAssetBundles());
    }
}

engine::Routine Title::LoadAssetBundles() {
    AssetBundleMgr* bundles = AssetBundleMgr::Instance();
    if (!bundles) co_return;
    // The basic bundles are there already, so the loop is skipped and the finishing steps run at
    // once, unless an error is still set.
    if (bundles->IsBasicBundleLoaded()) {
        if (!bundles->Error) {
            ServerPatchData.SavePatchData();
            RefreshTables();
            NextStep();
        }
        co_return;
    }
    ShowLoadingBar(true);
    const size_t n = BundleNameList.size();
    loadAssetBundleIndex_ = 0;
    for (size_t i = 0; i < n; ++i) {
        loadAssetBundleIndex_ = static_cast<int32_t>(i);
        co_await DownloadOne(i);
        // The manager can disappear while this routine is suspended, so the pointer is fetched
        // again after the await and the old one is not used.
        if (!(bundles = AssetBundleMgr::InstanceIfExists())) co_return;
        // The first failure ends the loop. OK in the popup starts the whole routine again from
        // index 0; no just hides the popup.
        if (bundles->Error) {
            if (TitleNoticePopup* popup = YesNoNoticePopup.Get())
                popup->InitNoticePopup(
                    strConnectionTitle, strNetworkErrorText + BundleNameList[i] + strRetryText,
                    strPopupYesBtn, strPopupNoBtn, [this] { OnClickOKUpdate(); }, true, false, -1);
            co_return;
        }
    }
    bundles->wwwProgress.reset();
    bundles->asyncOperation.reset();
    if (bundles->Error) co_return;
    // Saved only after the loop has gone through without an error. A run that breaks off keeps the
    // older record, so the next comparison still finds the packages that are due.
    ServerPatchData.SavePatchData();
    RefreshTables();
    NextStep();
}

// One bundle of the list. A server download runs under the title's bounds and must read back
// whole; a failure leaves the bundle out of the cache and sets the manager's Error. A load from
// the application package reports nothing: the loop goes on without that bundle.
engine::Routine Title::DownloadOne(size_t index) {
    AssetBundleMgr* bundles = AssetBundleMgr::Instance();
    if (!bundles) co_return;
    // Copied instead of referenced: the routine suspends below, and Update_Patch clears the lists.
    const std::string name = BundleNameList[index];
    const int32_t version = BundleVersionList[index];
    const int32_t size = BundleSizeList[index];
    const eResLoadType type = AppMgr::Instance()->GetResLoadType();

    if (type != eResLoadType::AssetBundle_Server) {
        // Remembers an error that was set earlier, so that only one raised by this load is cleared
        // afterwards.
        const bool before = bundles->Error;
        co_await bundles->DownloadAssetBundle(name, version, false);
        if ((bundles = AssetBundleMgr::InstanceIfExists()) && bundles->Error && !before) {
            QLOG(Level2, "Title: bundle {} not loaded from the application package", name);
            bundles->Error = false;
        }
        co_return;
    }

    const TitleDownloadBounds bounds = DownloadBounds();
    // The time allowed grows with the size. With a grace of 30 seconds and a minimum of 100000
    // bytes per second, 10000000 bytes get 130 seconds. A size of 0 or less gets the grace alone.
    const double deadline =
        bounds.graceSeconds + (size > 0 ? static_cast<double>(size) / bounds.minBytesPerSecond : 0.0);
    // Started as a routine of its own, not awaited, so that the loop below can watch its progress
    // and stop it. An unknown size is passed on as -1.
    const engine::RoutineId id =
        StartRoutine(bundles->DownloadAssetBundle(name, version, false, size > 0 ? size : -1));
    const auto start = Clock::now();
    auto lastMove = start;
    // Lies outside the progress values, so the first reading counts as movement and starts the
    // stall clock.
    float lastProgress = -1.0f;
    std::string abandoned;
    while (id && world().scheduler().IsRunning(id)) {
        bundles = AssetBundleMgr::InstanceIfExists();
        if (!bundles) co_return;
        // Reads 0 until the manager has an operation, so a download that does not get going runs
        // into the stall bound as well.
        const float p = bundles->asyncOperation ? bundles->asyncOperation->Progress() : 0.0f;
        if (p != lastProgress) {
            lastProgress = p;
            lastMove = Clock::now();
        }
        // Two separate limits: no change in progress for stallSeconds, or the total time above the
        // deadline however steadily it moves. If both are passed on the same frame, the stall is
        // the one logged.
        if (Since(lastMove) > bounds.stallSeconds)
            abandoned = "stalled";
        else if (Since(start) > deadline)
            abandoned = "too slow";
        if (!abandoned.empty()) {
            StopRoutine(id);  // the request goes with it
            break;
        }
        co_await engine::NextFrame();
    }
    if (!(bundles = AssetBundleMgr::InstanceIfExists())) co_return;
    if (!abandoned.empty()) {
        QLOG(Level1, "error 18:{}", name);
        QLOG(Level1, "Title: download of bundle {} abandoned: {}", name, abandoned);
        // Takes the bundle out of the manager and out of the cache, so that a retry does not meet
        // remains of the stopped download.
        bundles->DeleteBundle(name);
        if (bundles->cache()) bundles->cache()->Remove(name);
        bundles->asyncOperation.reset();
        bundles->Error = true;
        co_return;
    }
    // The download reported its own failure; LoadAssetBundles sees the flag and asks for a retry.
    if (bundles->Error) co_return;
    const engine::AssetBundle* bundle = bundles->FindBundle(name);
    // A download that ends without an error and without a bundle counts as failed too.
    if (!bundle) {
        QLOG(Level1, "Title: bundle {} gave no bundle", name);
        bundles->Error = true;
        co_return;
    }
    // Reads the entries once before the bundle is accepted. A damaged one is removed like an
    // abandoned download, so that the retry fetches it again.
    if (auto bad = Unreadable(*bundle)) {
        QLOG(Level1, "error 18:{}", name);
        QLOG(Level1, "Title: bundle {} does not read back: {}", name, *bad);
        bundles->DeleteBundle(name);
        if (bundles->cache()) bundles->cache()->Remove(name);
        bundles->Error = true;
    }
}

void Title::RefreshTables() {
    // Tables the start could not read (their bundle was not there yet) come from the bundles now.
    GameInfo* info = GameInfo::InstanceIfExists();
    if (!info) return;
    // The callback looks each path up in the "system" bundle and answers nullopt for a missing
    // asset. The text is copied into a string, so it does not depend on how long the asset lives.
    const std::string errors = info->LoadTables([](std::string_view path) -> std::optional<std::string> {
        ResourceMgr* mgr = ResourceMgr::Instance();
        AssetPtr asset = mgr ? mgr->LoadFromAssetBundle("system", std::string(path)) : nullptr;
        if (!asset) return std::nullopt;
        return std::string(asset->text());
    });
    // Table errors are logged and do not stop the title; the callers go on to NextStep.
    if (!errors.empty()) QLOG(Level1, "Title: tables: {}", errors);
}

// Runs for yes in the download question and in the retry popup. Error is cleared first, because
// LoadAssetBundles tests it after each bundle and would otherwise stop again at the first one.
void Title::OnClickOKUpdate() {
    if (AssetBundleMgr* bundles = AssetBundleMgr::Instance()) bundles->Error = false;
    StartRoutine(LoadAssetBundles());
}

void Title::OnClickOKOpenAppStore() {
    // The link comes from the status file. One that does not pass the check is logged instead of
    // opened, and the application quits in both cases.
    if (IsSafeUpdateUrl(strUpdateUrl))
        engine::CurrentPlatform().OpenURL(strUpdateUrl);
    else
        QLOG(Level1, "Title: update link refused (only https links are opened): {}", strUpdateUrl);
    Invoke(
        "Quit", [this] { Quit(); }, kQuitAfterOpen);
}

void Title::OnClickOKExit() { Quit(); }

}  // namespace quor
