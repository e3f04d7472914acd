#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_bootstrap.h"

namespace testsupport {

// The real client, built by the executable's composition root (quor::CompositionRoot): headless,
// on a hand-driven clock, with its data directory in a fresh folder of its own. The process-wide
// state is reset before it is made and after it has quit.
class ComposedClient {
public:
    // Offline unless the options say otherwise; `name` names the data folder.
    explicit ComposedClient(const std::string& name, quor::AppOptions options = OfflineOptions());
    ~ComposedClient();
    ComposedClient(const ComposedClient&) = delete;
    ComposedClient& operator=(const ComposedClient&) = delete;

    static quor::AppOptions OfflineOptions();
    // Online, with the main server at `host`:`port` (a test's loopback peer), seed 7.
    static quor::AppOptions OnlineOptions(const std::string& host, std::uint16_t port);

    quor::AppBootstrap& app() { return *app_; }
    // Starts the client; false with the reason when it cannot.
    bool Start(std::string* error = nullptr) { return app_->Start(error); }
    // Runs `frames` frames (fewer when the run ends first).
    void RunFrames(int frames);

private:
    std::filesystem::path dir_;
    std::unique_ptr<quor::AppBootstrap> app_;
};

}  // namespace testsupport
