// The title's service-status check and patch step end to end: the real title scene against the
// loopback patch server, across restarts that keep the settings and the bundle cache.

#include <gtest/gtest.h>

#include <set>

#include "core/asset_bundle_mgr.h"
#include "engine/format.h"
#include "engine/settings.h"
#include "title/title.h"
#include "title/title_texts.h"
#include "title_fixture.h"

namespace titletest {
namespace {

const quor::TitleTexts kKor = quor::TitleTexts::For(quor::eNationType::KOREA);

std::vector<Package> ThreePackages() {
    return {{"system", 1, "tables v1"}, {"ui", 1, "textures v1"}, {"sound", 1, "clips v1"}};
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
    packages[1] = {"ui", 2, "textures v2, somewhat longer than before"};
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
        {"short", PatchFault::Truncated, {}},       {"oversize", PatchFault::WrongSize, {}},
        {"cut", PatchFault::CloseMidTransfer, {}},  {"corrupt", PatchFault::Corrupt, {}},
        {"stalled", PatchFault::Stall, tight},      {"trickling", PatchFault::Slow, tight},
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
    ASSERT_TRUE(Pump([&] { return PopupShows("YesNoNoticePopup", kKor.strNetworkErrorText + "sound" + kKor.strRetryText); }));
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
        {"manifest not JSON", OpenStatus(), "{\"version\": 3, \"packages\": [", kKor.strConnectionText, false},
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
                  R"("clientupdate": )" + (c.update ? "true" : "false") + R"(, "clientupdate_url": ")" + c.url +
                  "\"}");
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
        if (c.os == engine::OperatingSystem::Android && c.update && !c.opened)
            EXPECT_TRUE(LogHas("update link refused"));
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
