/*
 * Serves a folder of bundle files over HTTP from within the process, on a loopback port picked by
 * the system. Start requires the manifest, indexes the files by request path, binds the port and
 * leaves listening to a thread; Stop ends that thread, and the destructor calls it. BaseUrl is
 * meaningful only after Start has succeeded.
 */
#include "app/built_in_site.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace quor {

namespace {

std::string ReadFile(const std::filesystem::path& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

BuiltInSite::BuiltInSite(std::filesystem::path bundleDir) : bundleDir_(std::move(bundleDir)) {}

BuiltInSite::~BuiltInSite() { Stop(); }

const char* BuiltInSite::StatusBody() { return R"({"server": true, "clientversion": 1})"; }

bool BuiltInSite::Start(std::string* error) {
    // A joinable thread means the site is already up; its port and file index stay as they are.
    if (thread_.joinable()) return true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(bundleDir_ / "patch.json", ec)) {
        if (error) *error = "no bundle manifest in " + bundleDir_.string();
        return false;
    }
    // The folder's files as they are now, by name: nothing a request names finds anything else.
    files_.clear();
    // A file `a.bundle` is answered at `/Android/a.bundle`. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(bundleDir_, ec))
        if (entry.is_regular_file(ec)) files_["/Android/" + entry.path().filename().string()] = entry.path();

    server_ = std::make_unique<httplib::Server>();
    server_->set_keep_alive_max_count(1);
    // The handler reads files_ on server threads without a lock, so the index must not change
    // while the site is listening.
    server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/server_KOR.json" || req.path == "/server_ENG.json") {
            res.set_content(StatusBody(), "application/json");
            return;
        }
        const auto it = files_.find(req.path);
        bool ok = false;
        std::string body = it == files_.end() ? std::string() : ReadFile(it->second, &ok);
        if (!ok) {
            res.status = 404;
            return;
        }
        res.set_content(std::move(body), "application/octet-stream");
    });
    // Bound on the calling thread, so that port_ is known before listening begins and a failure
    // can be returned directly.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        if (error) *error = "the built-in patch site could not bind a port on 127.0.0.1";
        server_.reset();
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > until) {
            if (error) *error = "the built-in patch site did not start";
            Stop();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void BuiltInSite::Stop() {
    if (thread_.joinable()) {
        // The stop has to precede the join, because the thread stays inside the listen call until
        // told to return.
        server_->stop();
        thread_.join();
    }
    server_.reset();
}

std::string BuiltInSite::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace quor
