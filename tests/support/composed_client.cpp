/*
 * Prepares options for a test client and owns that client from the first reset to the removal of
 * its folder. The online options start from the offline ones, so both use the same seed.
 */
#include "support/composed_client.h"

#include <system_error>

#include "app/composition_root.h"
#include "support/process_state.h"
#include "support/test_paths.h"

namespace testsupport {

quor::AppOptions ComposedClient::OfflineOptions() {
    quor::AppOptions o;
    o.offline = true;
    o.seed = 7;
    return o;
}

quor::AppOptions ComposedClient::OnlineOptions(const std::string& host, std::uint16_t port) {
    quor::AppOptions o = OfflineOptions();
    o.offline = false;
    o.server = quor::AppOptions::Endpoint{host, port};
    return o;
}

ComposedClient::ComposedClient(const std::string& name, quor::AppOptions options) {
    ResetProcessState();
    dir_ = FreshDir("client-" + name);
    // A data directory chosen by the caller is kept.
    if (!options.dataDir) options.dataDir = dir_ / "data";
    app_ = quor::CompositionRoot::MakeClient(std::move(options));
}

ComposedClient::~ComposedClient() {
    app_->Quit();
    app_.reset();
    ResetProcessState();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ComposedClient::RunFrames(int frames) {
    for (int i = 0; i < frames && app_->StepFrame(); ++i) {}
}

}  // namespace testsupport
