/*
 * Gives bundle tests an isolated world: the constructor points the static settings for bundles,
 * key and console at this test's own values and starts the server, and the destructor puts them
 * back. A test places images with Serve or PutLocal and then calls Download. That call makes the
 * managers through Bundles, starts a coroutine on a driver component and runs frames until the
 * coroutine sets a flag.
 */
#pragma once

// A game world with the app manager, the resource and bundle managers, a bundle cache and a
// local bundle folder of the test's own, a test wrapper key, and a loopback patch server serving
// "<root>/Android/".

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/aes_crypto.h"
#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/console_log.h"
#include "core/log_sink.h"
#include "core/resource_mgr.h"
#include "engine/bundle_writer.h"
#include "engine/crypto.h"
#include "engine/object.h"
#include "support/app_fixture.h"
#include "support/patch_server.h"
#include "support/test_paths.h"

namespace quor::bundletest {

// The bytes are a fixed pattern, so equal seeds give equal keys and a different seed gives a key
// for mismatch cases. With seed 7 the key runs from 217 to 248 and the IV from 119 to 164 in steps
// of 3; larger seeds wrap modulo 256 through the cast.
inline engine::BundleKey TestKey(std::uint8_t seed = 7) {
    engine::BundleKey k;
    for (int i = 0; i < 32; ++i) k.key.push_back(static_cast<std::uint8_t>(seed * 31 + i));
    for (int i = 0; i < 16; ++i) k.iv.push_back(static_cast<std::uint8_t>(seed * 17 + i * 3));
    return k;
}

// A bundle image from (name, content) pairs.
inline engine::Bytes MakeBundle(std::initializer_list<std::pair<std::string, std::string>> entries) {
    engine::BundleWriter w;
    for (const auto& [name, content] : entries) EXPECT_TRUE(w.Add(name, engine::AsBytes(content)));
    auto image = w.Build();
    // Expectations do not stop a function, so a failed build is reported here and the caller then
    // gets an empty image.
    EXPECT_TRUE(image) << image.error();
    return image ? *image : engine::Bytes{};
}

class BundleFixture : public testsupport::AppFixture {
protected:
    explicit BundleFixture(eResLoadType type = eResLoadType::AssetBundle_Server) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have a slash in their name, which would otherwise nest the folder
        // one level deeper.
        for (auto& c : test)
            if (c == '/') c = '_';
        dir_ = testsupport::FreshDir("bundles-" + test);
        std::filesystem::create_directories(dir_ / "www" / "Android");
        std::filesystem::create_directories(dir_ / "local");
        AssetBundleMgr::SetCacheDir(dir_ / "cache");
        AssetBundleMgr::SetLocalBundleDir(dir_ / "local");
        engine::WebRequestSettings rs;
        rs.connectTimeout = std::chrono::milliseconds(2000);
        rs.idleTimeout = std::chrono::milliseconds(1500);
        AssetBundleMgr::SetRequestSettings(rs);
        AesCrypto::SetKey(TestKey());
        SetConsoleSink([this](const std::string& line) { console.push_back(line); });
        server_ = std::make_unique<testsupport::PatchServer>(dir_ / "www");
        // ASSERT_TRUE cannot be used in a constructor because it expands to a return statement, so
        // a failed start is recorded and the setup goes on.
        EXPECT_TRUE(server_->Start());
        config.resLoadType = type;
        config.Nation = eNationType::KOREA;
        config.ConnectRealServer = false;
        // The address is read after Start, as the server runs on this machine for this test alone.
        config.AlphaPatchServerAddr = server_->BaseUrl();
        config.listAssetBundleNameAOS = {"ui", "equipment"};
        config.listAssetBundleNameNotice = {"notice"};
    }
    // These settings are static and would leak into the next test. The console sink also captures
    // this, so it has to be gone before the fixture's members are destroyed.
    ~BundleFixture() override {
        server_.reset();
        AssetBundleMgr::SetCacheDir({});
        AssetBundleMgr::SetLocalBundleDir({});
        AssetBundleMgr::SetRequestSettings({});
        AesCrypto::SetKey(std::nullopt);
        SetConsoleSink(nullptr);
    }

    // The managers, made as the game makes them; one frame lets the app manager choose its
    // patch-server address.
    AssetBundleMgr* Bundles() {
        if (!started_) {
            AppMgr::Instance();
            ResourceMgr::Instance();
            // This frame runs once per fixture; later calls skip it and return the manager
            // directly.
            Frame();
            started_ = true;
        }
        return AssetBundleMgr::Instance();
    }

    // The assertion returns from this helper alone, so after a failed write the test itself
    // carries on.
    void Serve(const std::string& file, const engine::Bytes& bytes) {
        ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "www" / "Android" / file, bytes));
    }
    void Serve(const std::string& file, const std::string& text) {
        Serve(file, engine::Bytes(text.begin(), text.end()));
    }
    void PutLocal(const std::string& file, const engine::Bytes& bytes) {
        ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "local" / file, bytes));
    }

    // Runs DownloadAssetBundle on a driver object until it returns (bounded in wall time).
    // Returns the progress values seen on asyncOperation while it ran.
    std::vector<float> Download(const std::string& name, int32_t version, int64_t size = -1,
                                bool directNet = false) {
        AssetBundleMgr* m = Bundles();
        bool done = false;
        StartDownload(name, version, size, &done, directNet);
        std::vector<float> seen;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < until) {
            if (m->asyncOperation) seen.push_back(m->asyncOperation->Progress());
            // The transfer runs in wall time, so the loop sleeps 2 ms between frames instead of
            // spinning through them.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        EXPECT_TRUE(done) << "download of " << name << " did not end";
        return seen;
    }

    // Starts DownloadAssetBundle on a driver object; *done is set when it returns.
    void StartDownload(const std::string& name, int32_t version, int64_t size, bool* done,
                       bool directNet = false) {
        AssetBundleMgr* m = Bundles();
        // One driver serves all downloads of a test, so several can run side by side on it. The
        // world owns the component; this is a plain pointer to it.
        if (!driver_) driver_ = world().CreateObject("Driver")->AddComponent<engine::Component>();
        driver_->StartRoutine(Run(m, name, version, size, directNet, done));
    }

    std::vector<std::string> LogTexts() const {
        std::vector<std::string> out;
        for (const auto& l : LogSink::Instance().Lines()) out.push_back(l.log);
        return out;
    }
    // Compares whole lines, so a part of a message does not match.
    bool Logged(const std::string& text) const {
        for (const auto& l : LogTexts())
            if (l == text) return true;
        return false;
    }

    testsupport::PatchServer& server() { return *server_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::vector<std::string> console;

private:
    // The name is taken by value because a coroutine keeps its parameters in its own frame, while
    // a reference could dangle after the first suspension.
    static engine::Routine Run(AssetBundleMgr* m, std::string name, int32_t version, int64_t size,
                               bool directNet, bool* done) {
        co_await m->DownloadAssetBundle(name, version, directNet, size);
        *done = true;
    }

    std::filesystem::path dir_;
    std::unique_ptr<testsupport::PatchServer> server_;
    engine::Component* driver_ = nullptr;
    bool started_ = false;
};

}  // namespace quor::bundletest
