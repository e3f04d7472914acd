#pragma once

// The real title scene on a hand-driven clock, against a loopback patch server (status file,
// manifest and bundles below "<root>/") and a loopback main server. The persisted settings and
// the bundle cache outlive a restart, so a test can start the title again as a second run.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config.h"
#include "engine/bytes.h"
#include "engine/platform.h"
#include "support/fake_game_peer.h"
#include "support/patch_server.h"

namespace engine {
class Settings;
class World;
}  // namespace engine

namespace quor {
class Title;
class TitleNoticePopup;
}  // namespace quor

namespace titletest {

using testsupport::PatchFault;

constexpr const char* kTitlePath = "UI Root/Title";

struct Package {
    std::string name;
    int32_t version = 1;
    std::string content;  // a text entry of the bundle (a second names the bundle)
    engine::Bytes image;  // when not empty: the bundle file as it is served
};

class TitleFixture : public ::testing::Test {
protected:
    TitleFixture();
    ~TitleFixture() override;

    // --- what the patch server serves ---
    // Writes the bundles below Android/ and a manifest naming them with their real sizes.
    void Publish(const std::vector<Package>& packages, int manifestVersion = 1);
    void SetStatus(const std::string& json);
    static std::string OpenStatus() { return R"({"server": true, "clientversion": 1})"; }

    // --- runs ---
    // A new world (a new run of the client) loading the title scene. The configuration is `config`.
    void Start();
    // Ends the run (the world and its managers go; settings and cache stay).
    void Stop();
    // One frame of 1/30 s, with a short pause so that the network can move.
    void Frame();
    // Frames until `done`, for at most `limit` of wall time.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
    void RunSeconds(double seconds);
    // Long stretches of time in frames of half a second.
    void Skip(double seconds);

    // --- the scene ---
    engine::World& world() { return *world_; }
    quor::Title* title() const;
    bool Shown(const std::string& pathBelowTitle) const;
    std::string Text(const std::string& pathBelowTitle) const;
    // Taps the button at the path below the title.
    testing::AssertionResult Press(const std::string& pathBelowTitle);
    // The popup is open (not closing) with that text.
    bool PopupShows(const std::string& popup, const std::string& text) const;
    bool PopupOpen(const std::string& popup) const;

    int Requests(const std::string& path) const { return server.RequestCount(path); }
    bool Cached(const std::string& name, int32_t version) const;
    bool LogHas(const std::string& part) const;
    engine::Settings& settings() { return *settings_; }

    std::filesystem::path dir;
    testsupport::PatchServer server;
    testsupport::FakeGamePeer peer;
    engine::Platform platform;
    quor::Config config;
    std::map<std::string, engine::Bytes> published;

private:
    std::unique_ptr<engine::Settings> settings_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::ScopedPlatform> scopedPlatform_;
    int listener_ = 0;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace titletest
