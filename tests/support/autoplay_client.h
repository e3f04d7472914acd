#pragma once

#include <memory>
#include <string>

namespace quor {
class AppBootstrap;
class BuiltInSite;
}  // namespace quor

namespace testsupport {

class ComposedClient;

// The composed offline client as `quor --offline --autoplay` makes it: its title reads the
// executable's own patch site, and every frame waits for the title's downloads, so that they take
// the same frames on a loaded machine as on an idle one.
class AutoplayClient {
public:
    // `name` names the data folder.
    explicit AutoplayClient(std::string name);
    ~AutoplayClient();
    AutoplayClient(const AutoplayClient&) = delete;
    AutoplayClient& operator=(const AutoplayClient&) = delete;

    // Starts the site, then the client; false with the reason when either cannot start.
    bool Start(std::string* error);
    // Once started.
    quor::AppBootstrap& app();

private:
    std::string name_;
    std::unique_ptr<quor::BuiltInSite> site_;
    std::unique_ptr<ComposedClient> client_;
};

}  // namespace testsupport
