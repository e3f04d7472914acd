// The title's service-status check and patch step end to end: the real title scene against the
// loopback patch server, across restarts that keep the settings and the bundle cache.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <set>

#include "core/asset_bundle_mgr.h"
#include "engine/bundle_cache.h"
#include "engine/format.h"
#include "engine/settings.h"
#include "title/title.h"
#include "title/title_texts.h"
#include "title_fixture.h"

namespace titletest {
namespace {

const quor::TitleTexts kKor = quor::TitleTexts::For(quor::eNationType::KOREA);

std::vector<Package> ThreePackages() {
    return {{"system", 1, "tables v1", {}}, {"ui", 1, "textures v1", {}}, {"sound", 1, "clips v1", {}}};
}

class TitlePatch : public TitleFixture {
protected:
    // A start that has seen the first notice before: straight to the status check.
    void StartNoticed() {
        settings().SetInt("FirstNotice", 1);
        Start();
    }
    bool AtStart() { return Shown("BtnStart") && Shown("TouchtoStart"); }
    // Waits for the download question and says yes.
    void AcceptQuestion() {
        ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
        ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
    }
    int BundleRequests() {
        int n = 0;
        for (const char* name : {"system", "ui", "sound"}) n += Requests(std::string("/Android/") + name);
        return n;
    }
};

// A fresh start asks before downloading every bundle and shows the progress; the next start
// downloads nothing; a changed manifest downloads only the changed bundle.
TEST_F(TitlePatch, DownloadsWhatChangedAcrossStarts) {
    Publish(ThreePackages());
    server.SetSlowPace(256, std::chrono::milliseconds(2));
    server.SetFault("/Android/system", PatchFault::Slow);
    Start();

    // First run: the first notice, then the status check, then the question with the sum of the
    // sizes (below 1 MiB: 0).
    ASSERT_TRUE(Pump([&] { return PopupShows("YesNoNoticePopup", kKor.strFirstNoticeText); }));
    EXPECT_EQ(Text("YesNoNoticePopup/BtnOK/Label"), "예");
    EXPECT_EQ(Text("YesNoNoticePopup/BtnNo/Label"), "아니오");
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
    EXPECT_EQ(settings().GetInt("FirstNotice"), 1);
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
    EXPECT_EQ(Text("YesNoNoticePopup/Text"), engine::Format(kKor.strDataCheckText, 0));
    EXPECT_EQ(Requests("/server_KOR.json"), 2);  // once in the check, once before the manifest
    EXPECT_EQ(BundleRequests(), 0);              // nothing before the answer

    ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
    std::set<std::string> labels;
    bool barShown = false;
    ASSERT_TRUE(Pump([&] {
        if (Shown("DownLoadLabel")) labels.insert(Text("DownLoadLabel"));
        barShown = barShown || Shown("LoadingBar");
        return AtStart();
    }));
    EXPECT_TRUE(barShown);
    const int systemKb = static_cast<int>(published["system"].size() / 1024);
    bool sawProgress = false;
    for (const auto& l : labels)
        sawProgress = sawProgress || (l.rfind("system   1/3  ", 0) == 0 &&
                                      l.find("/" + std::to_string(systemKb) + "kbyte") != std::string::npos);
    EXPECT_TRUE(sawProgress) << "labels seen: " << labels.size();
    EXPECT_EQ(BundleRequests(), 3);
    for (const char* name : {"system", "ui", "sound"}) {
        EXPECT_TRUE(quor::AssetBundleMgr::Instance()->IsLoaded(name)) << name;
        EXPECT_TRUE(Cached(name, 1)) << name;
    }
    EXPECT_EQ(settings().GetInt("PACKAGECOUNT"), 3);
    EXPECT_EQ(settings().GetString("PACKAGE_NAME2"), "sound");

    // Second run: no notice, no question, no download; every bundle is loaded from the cache.
    server.ClearFaults();
    Start();
    ASSERT_TRUE(Pump([&] { return AtStart(); }));
    EXPECT_FALSE(PopupOpen("YesNoNoticePopup"));
    EXPECT_EQ(BundleRequests(), 3);
    EXPECT_EQ(quor::AssetBundleMgr::Instance()->BundleCount(), 3u);
    EXPECT_NE(Text("BuildLabel").find(" bundle:1"), std::string::npos) << Text("BuildLabel");

    // Third run: "ui" is newer on the server; only it is asked about and downloaded.
    auto packages = ThreePackages();
    packages[1] = {"ui", 2, "textures v2, somewhat longer than before", {}};
    Publish(packages, 2);
    Start();
    AcceptQuestion();
    ASSERT_TRUE(Pump([&] { return AtStart(); }));
    EXPECT_EQ(Requests("/Android/ui"), 2);
    EXPECT_EQ(Requests("/Android/system") + Requests("/Android/sound"), 2);
    EXPECT_TRUE(Cached("ui", 2));
    EXPECT_FALSE(Cached("ui", 1));
    EXPECT_EQ(settings().GetInt("PACKAGE_VERSION1"), 2);
    EXPECT_EQ(settings().GetInt("PATCHVERSION"), 2);
}

// Declining the download question quits; nothing is fetched.
TEST_F(TitlePatch, DecliningTheQuestionQuits) {
    Publish(ThreePackages());
    StartNoticed();
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnNo"));
    EXPECT_TRUE(platform.quit_requested());
    RunSeconds(1.0);
    EXPECT_EQ(BundleRequests(), 0);
}

// A failed download ends in the retry popup with nothing of it cached and the stored manifest
// untouched; the retry, once the server is sound again, completes the run.
TEST_F(TitlePatch, FailedDownloadsEndInTheRetryPopup) {
    struct Case {
        const char* name;
        PatchFault fault;
        quor::TitleDownloadBounds bounds;
    };
    quor::TitleDownloadBounds tight;
    tight.stallSeconds = 1.0;
    tight.graceSeconds = 1.0;
    tight.minBytesPerSecond = 8192.0;
    const Case cases[] = {
        {"short", PatchFault::Truncated, {}},      {"oversize", PatchFault::WrongSize, {}},
        {"cut", PatchFault::CloseMidTransfer, {}}, {"corrupt", PatchFault::Corrupt, {}},
        {"stalled", PatchFault::Stall, tight},     {"trickling", PatchFault::Slow, tight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        settings().DeleteAll();
        std::filesystem::remove_all(dir / "cache");
        server.ClearFaults();
        server.SetSlowPace(16, std::chrono::milliseconds(50));
        Publish(ThreePackages());
        quor::Title::SetDownloadBounds(c.bounds);
        server.SetFault("/Android/ui", c.fault);
        StartNoticed();
        AcceptQuestion();
        const std::string retry = kKor.strNetworkErrorText + "ui" + kKor.strRetryText;
        ASSERT_TRUE(Pump([&] { return PopupShows("YesNoNoticePopup", retry); }, std::chrono::seconds(20)));
        EXPECT_FALSE(Cached("ui", 1));
        EXPECT_TRUE(Cached("system", 1));
        EXPECT_FALSE(quor::AssetBundleMgr::Instance()->IsLoaded("ui"));
        EXPECT_FALSE(settings().Has("PATCHVERSION"));  // the manifest is stored only at the end
        EXPECT_FALSE(Shown("BtnStart"));

        // The retry starts again from the first bundle (from the cache) and completes.
        server.ClearFaults();
        quor::Title::SetDownloadBounds({});
        const int systemRequests = Requests("/Android/system");
        ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
        ASSERT_TRUE(Pump([&] { return AtStart(); }));
        EXPECT_EQ(Requests("/Android/system"), systemRequests);  // from the cache
        EXPECT_TRUE(Cached("ui", 1));
        EXPECT_EQ(settings().GetInt("PACKAGECOUNT"), 3);
    }
}

// Declining a retry leaves the title standing: nothing further happens, nothing quits.
TEST_F(TitlePatch, DecliningARetryLeavesTheTitleStanding) {
    Publish(ThreePackages());
    server.SetFault("/Android/sound", PatchFault::NotFound);
    StartNoticed();
    AcceptQuestion();
    ASSERT_TRUE(Pump([&] {
        return PopupShows("YesNoNoticePopup", kKor.strNetworkErrorText + "sound" + kKor.strRetryText);
    }));
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnNo"));
    RunSeconds(1.0);
    EXPECT_FALSE(platform.quit_requested());
    EXPECT_FALSE(PopupOpen("YesNoNoticePopup"));
    EXPECT_FALSE(Shown("BtnStart"));
}

// The status file's gates and a broken status file or manifest: each its popup, the cache and the
// stored manifest unharmed, and a good start afterwards.
TEST_F(TitlePatch, ServiceGatesAndBrokenAnswers) {
    Publish(ThreePackages());
    StartNoticed();
    AcceptQuestion();
    ASSERT_TRUE(Pump([&] { return AtStart(); }));

    struct Case {
        const char* name;
        std::string status;
        std::string manifest;  // empty: the published one
        std::string popupText;
        bool serverFalse;
    };
    const Case cases[] = {
        {"closed", R"({"server": false, "servermessage": "점검 중입니다", "clientversion": 1})", "",
         "점검 중입니다", true},
        {"no server key", R"({"clientversion": 1, "servermessage": "닫힘"})", "", "닫힘", true},
        {"status not JSON", "<html>502 Bad Gateway</html>", "", kKor.strConnectionText, false},
        {"status not an object", "[true]", "", kKor.strConnectionText, false},
        {"manifest not JSON", OpenStatus(), "{\"version\": 3, \"packages\": [", kKor.strConnectionText,
         false},
        {"manifest without packages", OpenStatus(), R"({"version": 3})", kKor.strConnectionText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStatus(c.status);
        if (!c.manifest.empty()) server.SetBody("/Android/patch.json", c.manifest);
        platform = engine::Platform();
        Start();
        ASSERT_TRUE(Pump([&] { return PopupShows("NoticePopup", c.popupText); }));
        EXPECT_EQ(Text("NoticePopup/Title"), "알림");
        EXPECT_EQ(title()->bServerFalse, c.serverFalse);
        EXPECT_FALSE(Shown("BtnStart"));
        ASSERT_TRUE(Press("NoticePopup/BtnOK"));
        EXPECT_TRUE(platform.quit_requested());
        for (const char* name : {"system", "ui", "sound"}) EXPECT_TRUE(Cached(name, 1)) << name;
        EXPECT_EQ(settings().GetInt("PACKAGECOUNT"), 3);
        EXPECT_EQ(settings().GetInt("PATCHVERSION"), 1);
        SetStatus(OpenStatus());
        Publish(ThreePackages());
    }

    // And a good start after all of them.
    platform = engine::Platform();
    const int before = BundleRequests();
    Start();
    ASSERT_TRUE(Pump([&] { return AtStart(); }));
    EXPECT_FALSE(PopupOpen("NoticePopup"));
    EXPECT_EQ(BundleRequests(), before);
}

// An outdated client on the live server type: the client-version message; on Android its OK
// opens the https update link and quits half a second later; a link that is not https is
// refused and logged; elsewhere OK only quits. Other server types never check the version.
TEST_F(TitlePatch, OutdatedClient) {
    Publish(ThreePackages());
    config.ConnectServer = quor::eServerType::LiveMOPIServer;
    config.LiveAddr = config.SocketAddr;
    config.LivePort = config.SocketPort;
    struct Case {
        const char* name;
        engine::OperatingSystem os;
        bool update;
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"android https", engine::OperatingSystem::Android, true, "https://store.example/quor", true},
        {"android http", engine::OperatingSystem::Android, true, "http://store.example/quor", false},
        {"android no update", engine::OperatingSystem::Android, false, "https://store.example/quor", false},
        {"linux", engine::OperatingSystem::Linux, true, "https://store.example/quor", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStatus(std::string(R"({"server": true, "clientversion": 4, "clientversion_message": "새 버전",)") +
                  R"("clientupdate": )" + (c.update ? "true" : "false") + R"(, "clientupdate_url": ")" +
                  c.url + "\"}");
        platform = engine::Platform();
        platform.set_os(c.os);
        settings().SetInt("FirstAuthorization", 1);
        StartNoticed();
        ASSERT_TRUE(Pump([&] { return PopupShows("NoticePopup", "새 버전"); }));
        EXPECT_EQ(title()->bServerFalse, c.update);
        ASSERT_TRUE(Press("NoticePopup/BtnOK"));
        if (c.os == engine::OperatingSystem::Android && c.update) {
            EXPECT_FALSE(platform.quit_requested());
            RunSeconds(0.6);
        }
        EXPECT_TRUE(platform.quit_requested());
        EXPECT_EQ(platform.opened_urls().size(), c.opened ? 1u : 0u);
        if (c.os == engine::OperatingSystem::Android && c.update && !c.opened) {
            EXPECT_TRUE(LogHas("update link refused"));
        }
    }

    // The same file with the alpha server type: no version gate.
    config.ConnectServer = quor::eServerType::AlphaMOPIServer;
    platform = engine::Platform();
    Start();
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));  // on to the download question
    EXPECT_FALSE(PopupOpen("NoticePopup"));
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// The size in the question: the changed packages only (a stored version at least the server's
// is unchanged, a package only on the server is changed), or all of them on a first start, in
// whole MiB with the fraction dropped.
TEST_F(TitlePatch, TheQuestionNamesTheSizeOfWhatChanged) {
    const int64_t MiB = 1048576;
    nlohmann::json manifest = {{"version", "4"},
                               {"packages",
                                {{{"name", "system"}, {"version", 1}, {"size", 3 * MiB}},
                                 {{"name", "ui"}, {"version", 2}, {"size", MiB}},
                                 {{"name", "sound"}, {"version", 1}, {"size", 2 * MiB + 700 * 1024}}}}};
    server.SetBody("/Android/patch.json", manifest.dump());
    struct Case {
        const char* name;
        bool stored;
        int mib;
    };
    for (const Case& c : {Case{"first start", false, 6}, Case{"stored", true, 3}}) {
        SCOPED_TRACE(c.name);
        settings().DeleteAll();
        if (c.stored) {
            // system newer on the device, ui older, sound absent, an old package the server dropped.
            settings().SetInt("PATCHVERSION", 3);
            settings().SetInt("PACKAGECOUNT", 3);
            const char* names[] = {"system", "ui", "old"};
            const int versions[] = {5, 1, 1};
            for (int i = 0; i < 3; ++i) {
                settings().SetString("PACKAGE_NAME" + std::to_string(i), names[i]);
                settings().SetInt("PACKAGE_VERSION" + std::to_string(i), versions[i]);
                settings().SetInt("PACKAGE_SIZE" + std::to_string(i), 10);
            }
        }
        platform = engine::Platform();
        StartNoticed();
        ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
        EXPECT_EQ(Text("YesNoNoticePopup/Text"), engine::Format(kKor.strDataCheckText, c.mib));
        EXPECT_EQ(title()->BundleNameList, (std::vector<std::string>{"system", "ui", "sound"}));
        EXPECT_EQ(title()->ServerPatchData.mPatchVerstion, 4);  // given as text
        ASSERT_TRUE(Press("YesNoNoticePopup/BtnNo"));
        EXPECT_TRUE(platform.quit_requested());
    }
}

// Bundles of the application package: the cache is cleared once when the client version
// changed, a bundle missing from the package is skipped without a popup, and the stored
// manifest becomes empty.
TEST_F(TitlePatch, ApplicationPackageBundles) {
    const auto local = dir / "local";
    std::filesystem::create_directories(local);
    Publish(ThreePackages());
    for (const char* name : {"system", "sound"})
        std::filesystem::copy_file(dir / "www" / "Android" / name, local / name);
    quor::AssetBundleMgr::SetLocalBundleDir(local);
    config.resLoadType = quor::eResLoadType::AssetBundle_Local;
    config.ConnectServer = quor::eServerType::AlphaMOPIServer;
    config.AlphaVersion = 5;
    config.AlphaAddr = config.SocketAddr;
    config.AlphaPort = config.SocketPort;
    settings().SetInt("VERSION", 4);
    auto cacheSomething = [&] {
        engine::BundleCache cache(dir / "cache");
        ASSERT_TRUE(cache.Store("leftover", 1, published["ui"]));
    };
    cacheSomething();

    StartNoticed();
    ASSERT_TRUE(Pump([&] { return Shown("BtnStart"); }));
    EXPECT_FALSE(PopupOpen("YesNoNoticePopup"));
    EXPECT_FALSE(Cached("leftover", 1));
    EXPECT_EQ(settings().GetInt("VERSION"), 5);
    EXPECT_TRUE(quor::AssetBundleMgr::Instance()->IsLoaded("system"));
    EXPECT_FALSE(quor::AssetBundleMgr::Instance()->IsLoaded("ui"));
    EXPECT_EQ(settings().GetInt("PATCHVERSION", -1), 0);
    EXPECT_EQ(settings().GetInt("PACKAGECOUNT", -1), 0);
    EXPECT_EQ(Requests("/Android/patch.json"), 0);

    // The next start keeps the cache.
    cacheSomething();
    Start();
    ASSERT_TRUE(Pump([&] { return Shown("BtnStart"); }));
    EXPECT_TRUE(Cached("leftover", 1));
    quor::AssetBundleMgr::SetLocalBundleDir({});
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// A status file or manifest that never finishes ends by the request bound in the
// connection-failure popup.
TEST_F(TitlePatch, StalledRequestsEndInTheConnectionPopup) {
    Publish(ThreePackages());
    quor::TitleDownloadBounds bounds;
    bounds.requestSeconds = 1.0;
    quor::Title::SetDownloadBounds(bounds);
    for (const char* path : {"/server_KOR.json", "/Android/patch.json"}) {
        SCOPED_TRACE(path);
        server.ClearFaults();
        server.SetFault(path, PatchFault::Stall);
        platform = engine::Platform();
        StartNoticed();
        ASSERT_TRUE(Pump([&] { return PopupShows("NoticePopup", kKor.strConnectionText); }));
        EXPECT_TRUE(LogHas("no answer within the request's bound"));
    }
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// A bundle that opens and lists its entries, one of which does not read back (its stored size
// says compressed, its data is not).
engine::Bytes BundleWithABadEntry() {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    EXPECT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB);"
                     "INSERT INTO sqlar VALUES('ui.txt', 420, 0, 5, 'hello');"
                     "INSERT INTO sqlar VALUES('ui.json', 420, 0, 100, x'0102030405');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
    engine::Bytes out(data, data + size);
    sqlite3_free(data);
    sqlite3_close(db);
    return out;
}

TEST_F(TitlePatch, ABundleWhoseEntriesDoNotReadBackIsNotKept) {
    auto packages = ThreePackages();
    packages[1].image = BundleWithABadEntry();
    Publish(packages);
    StartNoticed();
    AcceptQuestion();
    ASSERT_TRUE(Pump(
        [&] { return PopupShows("YesNoNoticePopup", kKor.strNetworkErrorText + "ui" + kKor.strRetryText); }));
    // The bundle manager refuses it on download already; the title's own check is the second net.
    EXPECT_TRUE(LogHas("Title: bundle ui does not read back") ||
                LogHas("bundle ui not loaded: bundle does not read back"));
    EXPECT_FALSE(quor::AssetBundleMgr::Instance()->IsLoaded("ui"));
    EXPECT_FALSE(Cached("ui", 1));
    EXPECT_TRUE(Cached("system", 1));
    EXPECT_FALSE(settings().Has("PATCHVERSION"));

    // Mended on the server (a new version), the next start completes.
    packages[1] = {"ui", 2, "textures", {}};
    Publish(packages);
    Start();
    AcceptQuestion();
    ASSERT_TRUE(Pump([&] { return Shown("BtnStart"); }));
    EXPECT_TRUE(Cached("ui", 2));
}

}  // namespace
}  // namespace titletest
