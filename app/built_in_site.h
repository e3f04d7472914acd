#pragma once

// The offline executable's own patch site: the service status of both editions, the manifest and
// the bundles of the application's bundle folder, served over HTTP on 127.0.0.1 at a free port,
// so an offline run goes through the title's real start-up without a patch server.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace quor {

class BuiltInSite {
public:
    // The bundle folder holds the bundles and their manifest "patch.json".
    explicit BuiltInSite(std::filesystem::path bundleDir);
    ~BuiltInSite();
    BuiltInSite(const BuiltInSite&) = delete;
    BuiltInSite& operator=(const BuiltInSite&) = delete;

    // False with the reason when the folder has no manifest or no port could be bound.
    bool Start(std::string* error);
    void Stop();
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

    // The service status it answers: open, client version 1.
    static const char* StatusBody();

private:
    std::filesystem::path bundleDir_;
    // Request path -> file; only these are served.
    std::map<std::string, std::filesystem::path> files_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace quor
