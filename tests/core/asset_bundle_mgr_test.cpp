/*
 * Runs AssetBundleMgr against a test patch server, or a local bundle folder, and checks what ends
 * up loaded, cached, logged and reported as an error. A test first publishes bytes with Serve or
 * PutLocal, then runs Download, and then reads the manager's state through Bundles() and its
 * cache. The server fixture publishes two bundles and a manifest that agree on name, version and
 * size, and RunPatch walks that manifest as a real patch would. Error is shared by successive
 * downloads, so a test that goes on after an expected failure clears it by hand before the next
 * one.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bundle_fixture.h"
#include "core/patch_save_data.h"
#include "engine/asset_bundle.h"
#include "engine/bundle_cache.h"
#include "engine/bundle_wrapper.h"
#include "engine/web_request.h"

namespace quor {
namespace {

using bundletest::BundleFixture;
using bundletest::MakeBundle;
using bundletest::TestKey;
using testsupport::PatchFault;

// The texture entry is JSON text, and its width of 854 is what a test reads back from the loaded
// texture. The bundle needs more than the one text asset: a bundle holding a single text asset is
// taken for an encrypted wrapper and would fail to open.
engine::Bytes UiBundle() {
    return MakeBundle(
        {{"UI/Texture/loading_bg.png", R"({"width": 854, "height": 480})"}, {"UI/Texts/hello.txt", "hello"}});
}

// A larger bundle, so that a slow transfer shows progress.
engine::Bytes EquipmentBundle() {
    // 48 * 1024 = 49152 bytes from a fixed formula, so each run builds the same content: i = 0
    // gives 0, i = 1 gives 7919 % 251 = 138, i = 2 gives 25. The largest product, 49151 * 7919,
    // still fits in a 32-bit int.
    std::string blob;
    for (int i = 0; i < 48 * 1024; ++i) blob.push_back(static_cast<char>((i * 7919) % 251));
    return MakeBundle({{"Equipment/sword.bytes", blob}, {"Equipment/sword.tpl", R"({"builder": "Sword"})"}});
}

// Serves one plain bundle and one wrapped bundle, so a single patch run goes through both ways of
// opening.
class AssetBundleMgrServer : public BundleFixture {
protected:
    void SetUp() override {
        ui_ = UiBundle();
        // Wrapped with the default TestKey(). The failure tests get an unreadable wrapper by
        // passing another number to TestKey.
        auto wrapped = engine::WrapBundle(EquipmentBundle(), TestKey(), "Equipment");
        ASSERT_TRUE(wrapped) << wrapped.error();
        equipment_ = *wrapped;
        Serve("ui", ui_);
        Serve("Equipment", equipment_);
        // The sizes are those of the bytes as served, so Equipment counts the wrapper and not the
        // bundle inside it. A size off by a single byte makes a download fail, so these must
        // follow whatever Serve is given.
        nlohmann::json manifest = {{"version", "3"},
                                   {"packages",
                                    {{{"name", "ui"}, {"version", 2}, {"size", ui_.size()}},
                                     {{"name", "Equipment"}, {"version", 5}, {"size", equipment_.size()}}}}};
        Serve("patch.json", manifest.dump());
    }

    // The title's patch step: fetch the manifest, download every package in order, store the
    // manifest when all are in.
    PatchSaveData RunPatch() {
        PatchSaveData serverData;
        auto request = engine::WebRequest::Get(server().BaseUrl() + "/Android/patch.json");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(request->Wait(std::chrono::seconds(5)));
        EXPECT_FALSE(request->hasError()) << request->error();
        EXPECT_TRUE(serverData.ParseJsonText(request->bodyText()));
        for (const auto& p : serverData.mPackageList) Download(p.mName, p.mVersion, p.mSize);
        // A failed package leaves Error set, and then the manifest is not stored, so a stored
        // manifest means that its packages came in.
        if (!Bundles()->Error) serverData.SavePatchData();
        return serverData;
    }

    // The bytes exactly as served, kept so that tests can pass the true size and compare the
    // cached copy with what was sent.
    engine::Bytes ui_, equipment_;
};

TEST_F(AssetBundleMgrServer, DownloadsThePatchWithProgressIntoTheCacheAndLoadsIt) {
    // The fault and the pace must be set before RunPatch, which starts and finishes the transfers.
    server().SetFault("/Android/Equipment", PatchFault::Slow);
    server().SetSlowPace(4096, std::chrono::milliseconds(5));
    PatchSaveData manifest = RunPatch();
    AssetBundleMgr* m = Bundles();
    ASSERT_FALSE(m->Error) << m->ErrorText();
    // The manifest carries the version as the text "3"; parsing turns it into the number 3.
    EXPECT_EQ(manifest.mPatchVerstion, 3);

    // Both stored under the lower-cased name; the wrapper was opened.
    EXPECT_EQ(m->BundleNames(), (std::vector<std::string>{"equipment", "ui"}));
    EXPECT_TRUE(m->IsBasicBundleLoaded());
    auto bg = ResourceMgr::Instance()->LoadFromAssetBundle("UI", "UI/Texture/loading_bg.png");
    ASSERT_TRUE(bg);
    ASSERT_TRUE(bg->texture());
    EXPECT_EQ(bg->texture()->width, 854);
    auto sword = ResourceMgr::Instance()->LoadFromAssetBundle("EQUIPMENT", "Equipment/sword.tpl");
    ASSERT_TRUE(sword && sword->templateInfo());
    EXPECT_EQ(sword->templateInfo()->builder, "Sword");
    EXPECT_EQ(ResourceMgr::Instance()->LoadFromAssetBundle("ui", "UI/Texture/absent.png"), nullptr);
    // The same asset object while the bundle stays loaded.
    EXPECT_EQ(ResourceMgr::Instance()->LoadFromAssetBundle("ui", "loading_bg.png"), bg);

    // Cached by the lower-cased name and the manifest's version, as downloaded (the wrapper form).
    EXPECT_TRUE(m->cache()->Has("ui", 2));
    EXPECT_TRUE(m->cache()->Has("equipment", 5));
    auto cached = m->cache()->Load("equipment", 5);
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, equipment_);

    // Progress of the slow one went up step by step and ended at 1.
    EXPECT_TRUE(m->asyncOperation && m->asyncOperation->IsDone());
    // asyncOperation belongs to the latest download, which is the slow one because the manifest
    // lists Equipment last.
    EXPECT_FLOAT_EQ(m->asyncOperation->Progress(), 1.0f);

    // The debug log and the console tell the story; the wrapper's three stages are timed.
    EXPECT_TRUE(
        Logged("url DownloadAssetBundle:" + server().BaseUrl() + "/Android/Equipment directNet:False"));
    EXPECT_TRUE(Logged("Add Assetbundle : Equipment"));
    // Only the start of each line is compared, since the time that follows differs from run to
    // run.
    for (const char* stage :
         {"LoadTextAsset, Equipment, ", "Decrypt, Equipment, ", "LoadFromMemory, Equipment, "})
        EXPECT_TRUE(std::any_of(console.begin(), console.end(), [&](const std::string& l) {
            return l.starts_with(stage);
        })) << stage;

    // The stored manifest reads back.
    PatchSaveData stored;
    // A fresh object, so the package list can only come from what SavePatchData stored and not
    // from the manifest in memory.
    ASSERT_TRUE(stored.IsPatchData());
    stored.LoadPatchData();
    EXPECT_EQ(stored.mPackageList, manifest.mPackageList);
}

TEST_F(AssetBundleMgrServer, SlowTransferPublishesRisingProgress) {
    server().SetFault("/Android/Equipment", PatchFault::Slow);
    server().SetSlowPace(4096, std::chrono::milliseconds(10));
    // Download returns the progress values it saw while the transfer ran.
    std::vector<float> seen = Download("Equipment", 5, static_cast<int64_t>(equipment_.size()));
    ASSERT_FALSE(Bundles()->Error) << Bundles()->ErrorText();
    // is_sorted accepts equal neighbours, so a list of zeros would pass here. The next check adds
    // that at least one value lay strictly between 0 and 1.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
}

// A headless run settles every request between frames; a download must land in the frame after it
// starts even when its thread has the answer before the download first looks (a loaded machine).
TEST_F(AssetBundleMgrServer, ADownloadLandsInTheNextFrameHoweverEarlyItsAnswerIsIn) {
    // Each pass uses a new version, so the cache never has the answer and each pass makes a real
    // request: 12 versions, 12 requests at the end.
    for (int32_t version = 1; version <= 12; ++version) {
        bool done = false;
        StartDownload("ui", version, static_cast<int64_t>(ui_.size()), &done);
        // Waits for the request's thread without running a frame, which forces the case where the
        // answer is in before the download first looks.
        ASSERT_TRUE(engine::WebRequest::WaitForAll(std::chrono::seconds(5)));
        EXPECT_FALSE(done) << "version " << version << " landed in the frame it started";
        // From the second pass on, this also shows that starting a download has already unloaded
        // the bundle of the pass before.
        EXPECT_FALSE(Bundles()->GetObject("ui", "hello.txt")) << version;
        // Exactly one frame: the bundle must be usable after it. The loop below allows up to three
        // more, but only for the done flag.
        Frame();
        ASSERT_FALSE(Bundles()->Error) << Bundles()->ErrorText();
        EXPECT_TRUE(Bundles()->GetObject("ui", "hello.txt")) << version;
        for (int frames = 0; !done && frames < 3; ++frames) Frame();  // the driver sees its child end
        EXPECT_TRUE(done) << version;
    }
    EXPECT_EQ(server().RequestCount("/Android/ui"), 12);
}

TEST_F(AssetBundleMgrServer, AnUnchangedVersionComesFromTheCacheAndAReloadReplacesTheBundle) {
    Download("ui", 2, static_cast<int64_t>(ui_.size()));
    auto first = Bundles()->GetObject("ui", "hello.txt");
    ASSERT_TRUE(first);
    Download("ui", 2, static_cast<int64_t>(ui_.size()));
    // Still one request after two downloads, so the second was answered from the cache.
    EXPECT_EQ(server().RequestCount("/Android/ui"), 1);
    auto second = Bundles()->GetObject("ui", "hello.txt");
    ASSERT_TRUE(second);
    // The first object is still held here, so different pointers mean a different object and not a
    // reused address.
    EXPECT_NE(first, second);  // a new bundle, loaded afresh
    EXPECT_EQ(second->text(), "hello");

    // A new version is downloaded again and replaces the cached one.
    Download("ui", 3, static_cast<int64_t>(ui_.size()));
    EXPECT_EQ(server().RequestCount("/Android/ui"), 2);
    EXPECT_TRUE(Bundles()->cache()->Has("ui", 3));
    // Storing version 3 drops version 2: the cache keeps one version of this bundle, not both.
    EXPECT_FALSE(Bundles()->cache()->Has("ui", 2));
    EXPECT_FALSE(Bundles()->Error);
}

TEST_F(AssetBundleMgrServer, DeleteAndReleaseUnloadButKeepWhatIsHeld) {
    Download("ui", 2);
    Download("Equipment", 5);
    auto hello = Bundles()->GetObject("UI", "hello.txt");
    ASSERT_TRUE(hello);
    // The name is matched without regard to case: the bundle was downloaded as "ui" and is deleted
    // as "UI".
    Bundles()->DeleteBundle("UI");
    EXPECT_FALSE(Bundles()->IsLoaded("ui"));
    EXPECT_EQ(hello->text(), "hello");  // an asset already held stays valid
    // Deleting a bundle that is not loaded changes nothing, so the count stays at the one left,
    // Equipment.
    Bundles()->DeleteBundle("absent");
    EXPECT_EQ(Bundles()->BundleCount(), 1u);
    Bundles()->Release();
    EXPECT_EQ(Bundles()->BundleCount(), 0u);
    EXPECT_EQ(Bundles()->GetObject("ui", "hello.txt"), nullptr);
    // The spelling has to match the logged text letter for letter, or the search finds nothing.
    EXPECT_TRUE(Logged(" not exsit bundle:ui"));
}

// Each fault leaves Error set, nothing loaded and nothing cached for the bundle.
struct FailureCase {
    // Also the source of the test's name, so labels must stay distinct once their spaces have
    // become underscores.
    const char* label;
    PatchFault fault;
    // What is served under "/Android/bad", and the size the manifest claims (-1: the real size).
    enum Body { Plain, WrongKeyWrapper, GarbageWrapperText, HalfFile, Garbage } body;
    // Added to the length of the served body to give the size passed to Download: 0 claims the
    // exact size, -1 one byte too few, 1 one byte too many.
    int64_t sizeDelta;
};

// GoogleTest finds this overload by argument type and prints the label in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class AssetBundleMgrFailure : public AssetBundleMgrServer,
                              public ::testing::WithParamInterface<FailureCase> {};

// Builds the body, serves it with or without a server fault, and expects the same outcome from
// each case: Error set, nothing loaded, nothing cached. It then repairs the server and downloads
// the same name and version again, which shows that a failure leaves nothing behind that blocks a
// retry.
TEST_P(AssetBundleMgrFailure, SetsErrorAndStoresNothing) {
    const FailureCase& c = GetParam();
    engine::Bytes body;
    switch (c.body) {
        case FailureCase::Plain:
            body = UiBundle();
            break;
        // A well-formed wrapper made with a different key, so the text decodes but the decryption
        // cannot give a bundle.
        case FailureCase::WrongKeyWrapper: {
            auto w = engine::WrapBundle(UiBundle(), TestKey(99), "bad");
            ASSERT_TRUE(w);
            body = *w;
            break;
        }
        // The only asset is a text, so the bundle is treated as a wrapper. Its text holds spaces
        // and asterisks, which are not in the Base64 alphabet.
        case FailureCase::GarbageWrapperText:
            body = MakeBundle({{"bad.txt", "this is not base64 ***"}});
            break;
        case FailureCase::HalfFile:
            body = UiBundle();
            body.resize(body.size() / 2);
            break;
        case FailureCase::Garbage:
            body.assign(4096, 0x5A);
            break;
    }
    Serve("bad", body);
    if (c.fault != PatchFault::None) server().SetFault("/Android/bad", c.fault);
    // The size follows the body as altered above. With a delta of 0 the half file matches its
    // claimed size, so the failure has to come from opening it and not from the size check.
    Download("bad", 1, static_cast<int64_t>(body.size()) + c.sizeDelta);
    AssetBundleMgr* m = Bundles();
    EXPECT_TRUE(m->Error) << c.label;
    EXPECT_FALSE(m->ErrorText().empty());
    EXPECT_FALSE(m->IsLoaded("bad"));
    EXPECT_EQ(m->BundleCount(), 0u);
    EXPECT_TRUE(m->cache()->Entries().empty());
    ASSERT_TRUE(m->asyncOperation);
    EXPECT_TRUE(m->asyncOperation->Failed());

    // The key never shows in what is reported.
    const std::string key = engine::Base64Encode(TestKey().key);
    const std::string iv = engine::Base64Encode(TestKey().iv);
    for (const auto& line : LogTexts()) {
        EXPECT_EQ(line.find(key), std::string::npos);
        EXPECT_EQ(line.find(iv), std::string::npos);
    }
    EXPECT_EQ(m->ErrorText().find(key), std::string::npos);

    // A retry against a healthy server works.
    m->Error = false;
    // Both causes are undone, the fault here and the bad body in the next line, since a case may
    // have used either.
    server().SetFault("/Android/bad", PatchFault::None);
    Serve("bad", UiBundle());
    Download("bad", 1);
    EXPECT_FALSE(m->Error) << m->ErrorText();
    EXPECT_TRUE(m->IsLoaded("bad"));
}

// Five cases break the transfer of a good bundle, four deliver a bad body intact, and two deliver
// a good body whose claimed size is off by one in either direction.
INSTANTIATE_TEST_SUITE_P(
    Faults, AssetBundleMgrFailure,
    ::testing::Values(FailureCase{"truncated transfer", PatchFault::Truncated, FailureCase::Plain, 0},
                      FailureCase{"closed mid-transfer", PatchFault::CloseMidTransfer, FailureCase::Plain, 0},
                      FailureCase{"announced size too large", PatchFault::WrongSize, FailureCase::Plain, 0},
                      FailureCase{"not found", PatchFault::NotFound, FailureCase::Plain, 0},
                      FailureCase{"stalled transfer", PatchFault::Stall, FailureCase::Plain, 0},
                      FailureCase{"wrong key", PatchFault::None, FailureCase::WrongKeyWrapper, 0},
                      FailureCase{"wrapper text not Base64", PatchFault::None,
                                  FailureCase::GarbageWrapperText, 0},
                      FailureCase{"truncated bundle file", PatchFault::None, FailureCase::HalfFile, 0},
                      FailureCase{"not a bundle", PatchFault::None, FailureCase::Garbage, 0},
                      FailureCase{"larger than the manifest says", PatchFault::None, FailureCase::Plain, -1},
                      FailureCase{"smaller than the manifest says", PatchFault::None, FailureCase::Plain, 1}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so "not a
        // bundle" becomes "not_a_bundle". The cast is needed because isalnum is undefined for
        // negative char values.
        std::string s = info.param.label;
        for (auto& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

// A body that runs on past the manifest's size is stopped as it passes that size, not held whole
// first; a bundle of no known size stops at the general cap (lowered here).
TEST_F(AssetBundleMgrServer, ABodyLongerThanTheManifestSaysIsStoppedAsItPassesIt) {
    // Each case leaves one limit in reach. In the first the cap of 1 << 30 is far above the
    // manifest's 49152 bytes; in the second the size is unknown (-1) and only the cap of 1 << 20 =
    // 1048576 can stop the body. The error text tells which limit acted.
    struct Case {
        const char* what;
        int64_t manifestSize;
        std::uint64_t cap;
        const char* error;
    } cases[] = {
        {"the manifest's size", 49152, std::uint64_t(1) << 30, "larger than 49152 bytes"},
        {"no size: the general cap", -1, std::uint64_t(1) << 20, "larger than 1048576 bytes"},
    };
    // The bundle again and again, without end.
    Serve("long", EquipmentBundle());
    server().SetFault("/Android/long", PatchFault::Endless);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::WebRequestSettings settings;
        settings.maxBodyBytes = c.cap;
        AssetBundleMgr::SetRequestSettings(settings);
        AssetBundleMgr* m = Bundles();
        m->Error = false;
        // The server's counter runs on across both cases, so the difference is taken. It must stay
        // below 32 << 20 = 33554432 bytes, although the body itself never ends.
        const std::size_t sentBefore = server().BytesSent("/Android/long");
        Download("long", 1, c.manifestSize);
        EXPECT_TRUE(m->Error);
        EXPECT_NE(m->ErrorText().find(c.error), std::string::npos) << m->ErrorText();
        EXPECT_FALSE(m->IsLoaded("long"));
        EXPECT_FALSE(m->cache()->Has("long", 1));
        // What the server got rid of: the bytes read, and what the connection's buffers took
        // before the client closed it.
        EXPECT_LT(server().BytesSent("/Android/long") - sentBefore, std::size_t(32) << 20);
    }
}

TEST_F(AssetBundleMgrServer, ARequestErrorIsLoggedAsTheDownloadError) {
    server().SetFault("/Android/ui", PatchFault::NotFound);
    Download("ui", 2);
    EXPECT_TRUE(Logged("error 18:ui"));
    EXPECT_TRUE(Bundles()->Error);
}

TEST_F(AssetBundleMgrServer, NamesThatAreNotPlainBundleNamesAreRefusedBeforeAnyRequest) {
    // Names that would change the address or the path if pasted in as they are. "../ui" would lead
    // from /Android/ to /ui, and "ui?x=1" would ask for /Android/ui with a query, hence the two
    // request counts checked at the end.
    for (const char* bad : {"../ui", "a/b", ".hidden", "", "ui?x=1", "..", "ui%2F..", "ü"}) {
        // Cleared on each pass, so that one refusal cannot pass for the next.
        Bundles()->Error = false;
        Download(bad, 1);
        EXPECT_TRUE(Bundles()->Error) << bad;
        EXPECT_EQ(Bundles()->BundleCount(), 0u) << bad;
    }
    EXPECT_TRUE(Bundles()->cache()->Entries().empty());
    // Nothing but the manifest was ever asked for from the server.
    EXPECT_EQ(server().RequestCount("/Android/ui"), 0);
    EXPECT_EQ(server().RequestCount("/ui"), 0);
}

TEST_F(AssetBundleMgrServer, ACorruptCachedCopyIsAnErrorAndIsDropped) {
    // A cached copy that is not a bundle (damaged on disk) is not used and not kept.
    AssetBundleMgr* m = Bundles();
    // Stored under the same name and version that Download asks for, so the cache answers before
    // the server is tried.
    ASSERT_TRUE(m->cache()->Store("ui", 2, engine::Bytes(100, 0x11)));
    Download("ui", 2);
    // The server has a good copy, yet this download fails: a bad cached copy is not replaced
    // within the same call. Dropping it is what lets the second download reach the server.
    EXPECT_TRUE(m->Error);
    EXPECT_FALSE(m->cache()->Has("ui", 2));
    m->Error = false;
    Download("ui", 2);
    EXPECT_FALSE(m->Error) << m->ErrorText();
    EXPECT_TRUE(m->IsLoaded("ui"));
}

// The image with one entry's stored bytes damaged: it still opens as an archive.
engine::Bytes DamagedInTransit(const engine::Bytes& image) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // SQLite takes over this buffer and frees it on close, and may also enlarge it, so it must
    // come from SQLite's own allocator.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    std::copy(image.begin(), image.end(), copy);
    sqlite3_deserialize(db, "main", copy, image.size(), image.size(),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    // Matches "Equipment/sword.bytes" and leaves sword.tpl alone. An UPDATE that matches no row
    // also returns SQLITE_OK, so the pattern must follow the entry name used in EquipmentBundle.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE sqlar SET data = x'789c0102030405' WHERE name LIKE '%sword.bytes'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_int64 size = 0;
    // With flags 0 the result is a separate allocation owned by the caller, so it is copied into
    // the returned bytes and then released with sqlite3_free.
    unsigned char* out = sqlite3_serialize(db, "main", &size, 0);
    engine::Bytes result(out, out + size);
    sqlite3_free(out);
    sqlite3_close(db);
    return result;
}

TEST_F(AssetBundleMgrServer, ABundleCorruptedInTransitIsRefusedAndNotCached) {
    AssetBundleMgr* m = Bundles();
    const engine::Bytes damaged = DamagedInTransit(EquipmentBundle());
    // Guards the point of the test: if the damaged image no longer opened, the download would fail
    // for a simpler reason and the check of the entries would go untested.
    ASSERT_TRUE(engine::AssetBundle::OpenMemory(damaged)) << "the damage must not show when opening";
    Serve("gear", damaged);
    Download("gear", 1);
    EXPECT_TRUE(m->Error);
    EXPECT_FALSE(m->IsLoaded("gear"));
    EXPECT_FALSE(m->cache()->Has("gear", 1));

    // The same damage in a cached copy: dropped, and the retry downloads a sound one.
    m->Error = false;
    ASSERT_TRUE(m->cache()->Store("gear", 1, damaged));
    // The server is sound from here on, so the next failure can only come from the cached copy.
    Serve("gear", EquipmentBundle());
    Download("gear", 1);
    EXPECT_TRUE(m->Error);
    EXPECT_FALSE(m->cache()->Has("gear", 1));
    m->Error = false;
    Download("gear", 1);
    EXPECT_FALSE(m->Error) << m->ErrorText();
    EXPECT_TRUE(m->IsLoaded("gear"));
    EXPECT_TRUE(m->cache()->Has("gear", 1));
}

// The directNet argument wins over the configured local mode: the bundle comes from the server,
// with one request.
TEST_F(AssetBundleMgrServer, DirectNetDownloadsFromTheServerInTheLocalMode) {
    config.resLoadType = eResLoadType::AssetBundle_Local;
    Download("ui", 2, -1, /*directNet=*/true);
    EXPECT_FALSE(Bundles()->Error) << Bundles()->ErrorText();
    EXPECT_TRUE(Bundles()->IsLoaded("ui"));
    EXPECT_EQ(server().RequestCount("/Android/ui"), 1);
}

// Walks the count of loaded bundles from 0 to 3. The basic check holds only at 2 and the notice
// check is false at 2 and true at 3, so one bundle too many fails the basic check just as one too
// few does.
TEST_F(AssetBundleMgrServer, BasicAndNoticeCountsMustMatchExactly) {
    AssetBundleMgr* m = Bundles();
    EXPECT_FALSE(m->IsBasicBundleLoaded());
    Download("ui", 2);
    EXPECT_FALSE(m->IsBasicBundleLoaded());
    Download("Equipment", 5);
    EXPECT_TRUE(m->IsBasicBundleLoaded());
    EXPECT_FALSE(m->IsNoticeBundleLoaded());
    Serve("notice", MakeBundle({{"Notice/n1.png", R"({"width": 4, "height": 4})"}}));
    Download("notice", 1);
    EXPECT_TRUE(m->IsNoticeBundleLoaded());
    EXPECT_FALSE(m->IsBasicBundleLoaded());  // more bundles than the basic list: false too
}

TEST_F(AssetBundleMgrServer, WrapperIsOnlyABundleOfOneTextAsset) {
    AssetBundleMgr* m = Bundles();
    // One asset of another kind, and two text assets: used unchanged.
    Serve("onetex", MakeBundle({{"a.png", R"({"width": 1, "height": 1})"}}));
    // With two text assets there is no single text to take as a ciphertext, so the bundle is used
    // as it is and both texts stay readable.
    Serve("twotext", MakeBundle({{"a.txt", "A"}, {"b.txt", "B"}}));
    Download("onetex", 1);
    Download("twotext", 1);
    EXPECT_FALSE(m->Error) << m->ErrorText();
    ASSERT_TRUE(m->GetObject("twotext", "b.txt"));
    EXPECT_EQ(m->GetObject("twotext", "b.txt")->text(), "B");
    EXPECT_TRUE(m->GetObject("onetex", "a.png"));
    // One text asset is a wrapper: a plain text that is not a ciphertext fails to open.
    Serve("onetext", MakeBundle({{"a.txt", "QUJD"}}));
    // Unlike the garbage text in the failure cases, this text uses only Base64 letters, so it gets
    // past decoding and fails at decryption.
    Download("onetext", 1);
    EXPECT_TRUE(m->Error);
    EXPECT_FALSE(m->IsLoaded("onetext"));
}

TEST_F(AssetBundleMgrServer, WithoutAConfiguredKeyAWrapperIsAnError) {
    ::setenv("QUOR_BUNDLE_KEY", "not-base64", 1);
    ::setenv("QUOR_BUNDLE_IV", "x", 1);
    // The variables are set before the key is dropped and stay set until the download has ended,
    // so neither source offers a usable key while the wrapper is opened.
    AesCrypto::SetKey(std::nullopt);
    Download("Equipment", 5);
    ::unsetenv("QUOR_BUNDLE_KEY");
    ::unsetenv("QUOR_BUNDLE_IV");
    EXPECT_TRUE(Bundles()->Error);
    EXPECT_FALSE(Bundles()->IsLoaded("equipment"));
}

// ---------------------------------------------------------------- the local and folder modes

class AssetBundleMgrLocal : public BundleFixture {
protected:
    // The mode is handed to the base fixture on construction, so it is in place before a test body
    // runs.
    AssetBundleMgrLocal() : BundleFixture(eResLoadType::AssetBundle_Local) {}
};

TEST_F(AssetBundleMgrLocal, LoadsFromTheApplicationFolderAndOpensWrappers) {
    PutLocal("ui", UiBundle());
    auto wrapped = engine::WrapBundle(EquipmentBundle(), TestKey(), "equipment");
    ASSERT_TRUE(wrapped);
    PutLocal("equipment", *wrapped);
    // Version 0 is passed throughout the local tests; the bundles come from the folder and no
    // manifest is involved.
    Download("ui", 0);
    Download("equipment", 0);
    AssetBundleMgr* m = Bundles();
    EXPECT_FALSE(m->Error) << m->ErrorText();
    EXPECT_TRUE(m->IsBasicBundleLoaded());
    // Local loads report through wwwProgress, where server downloads use asyncOperation.
    EXPECT_TRUE(m->wwwProgress && m->wwwProgress->IsDone());
    EXPECT_TRUE(ResourceMgr::Instance()->LoadFromAssetBundle("equipment", "Equipment/sword.bytes"));
    EXPECT_EQ(server().RequestCount("/Android/ui"), 0);

    // A rebuilt bundle of the package is read again, never served stale.
    PutLocal("ui", MakeBundle({{"UI/Texts/hello.txt", "hello again"}, {"UI/Texture/loading_bg.png", "{}"}}));
    // The version is the same 0 as before, so the new content can only appear if the file is read
    // again.
    Download("ui", 0);
    EXPECT_FALSE(m->Error) << m->ErrorText();
    ASSERT_TRUE(m->GetObject("ui", "hello.txt"));
    EXPECT_EQ(m->GetObject("ui", "hello.txt")->text(), "hello again");
}

TEST_F(AssetBundleMgrLocal, AFailedLocalLoadSetsErrorAndStoresNothing) {
    engine::Bytes half = UiBundle();
    half.resize(half.size() / 2);
    PutLocal("half", half);
    PutLocal("wrongkey", *engine::WrapBundle(UiBundle(), TestKey(3), "wrongkey"));
    // In order: no such file, a truncated file, a wrapper made with another key, and a name that
    // contains a path.
    for (const char* name : {"absent", "half", "wrongkey", "../local/half"}) {
        Bundles()->Error = false;
        Download(name, 0);
        EXPECT_TRUE(Bundles()->Error) << name;
        // The progress object must exist and be marked failed even when there was no file to read,
        // so that code waiting on it sees an end.
        EXPECT_TRUE(Bundles()->wwwProgress && Bundles()->wwwProgress->Failed()) << name;
    }
    EXPECT_EQ(Bundles()->BundleCount(), 0u);
}

TEST_F(AssetBundleMgrLocal, FolderModeLoadsNothingAndYieldsNothing) {
    PutLocal("ui", UiBundle());
    Download("ui", 0);
    ASSERT_TRUE(Bundles()->IsLoaded("ui"));
    // Switched while "ui" is still loaded, so the null results below come from the mode and not
    // from a missing bundle.
    AppMgr::Instance()->ConfigData()->resLoadType = eResLoadType::Folder;
    EXPECT_EQ(ResourceMgr::Instance()->LoadFromAssetBundle("ui", "UI/Texts/hello.txt"), nullptr);
    EXPECT_EQ(ResourceMgr::Instance()->LoadFromAssetBundle("UI", "UI/Texture/loading_bg.png"), nullptr);
    // Emptied first, so that a count of 0 after the next download shows that it loaded nothing.
    // Error stays clear: in this mode a download does nothing, which is not a failure.
    Bundles()->Release();
    Download("ui", 0);
    EXPECT_EQ(Bundles()->BundleCount(), 0u);
    EXPECT_FALSE(Bundles()->Error);
}

TEST_F(AssetBundleMgrLocal, QuitReleasesEveryBundle) {
    PutLocal("ui", UiBundle());
    Download("ui", 0);
    ASSERT_EQ(Bundles()->BundleCount(), 1u);
    AssetBundleMgr* m = Bundles();
    // Quit destroys the manager, so the pointer taken above must not be followed afterwards.
    // Exists is static and can still be asked.
    world().Quit();
    EXPECT_FALSE(AssetBundleMgr::Exists());
    (void)m;
}

}  // namespace
}  // namespace quor
