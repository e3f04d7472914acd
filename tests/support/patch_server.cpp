/*
 * Answers HTTP GET requests on the loopback address from files below a root folder or from bodies
 * held in memory, and spoils the answer for a path when a fault is set for it. Start binds a port
 * and runs the listener on its own thread. Serve copies the fault, body and pace for the path
 * under the mutex, then builds the answer without holding it. Content providers run after Serve
 * has returned, so they capture the data by shared pointer. Waiting providers poll stopping_,
 * which Stop sets before it joins the thread.
 */
#include "support/patch_server.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace testsupport {

namespace {
constexpr auto kStallLimit = std::chrono::seconds(10);  // a stalled answer gives up by itself

bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    std::filesystem::path rel(path.substr(1));
    for (const auto& part : rel)
        if (part == ".." || part == ".") return false;
    // For "/" nothing is left after the slash, so the root folder itself is refused.
    return !rel.empty();
}
}  // namespace

PatchServer::PatchServer(std::filesystem::path root)
    : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {}

PatchServer::~PatchServer() { Stop(); }

bool PatchServer::Start() {
    if (thread_.joinable()) return true;
    stopping_ = false;
    // Each connection closes after one answer.
    server_->set_keep_alive_max_count(1);
    server_->set_write_timeout(5, 0);
    server_->Get(R"(/.*)",
                 [this](const httplib::Request& req, httplib::Response& res) { Serve(req.path, &res); });
    // Binding happens here and not on the thread, so port_ and BaseUrl are settled before any
    // request can come in.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PatchServer::Stop() {
    // Must come before the stop and the join: a provider asleep in Slow or Stall sees the flag
    // within a few milliseconds, so the join need not wait out the 10 s stall.
    stopping_ = true;
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string PatchServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void PatchServer::SetFault(const std::string& path, PatchFault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

void PatchServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void PatchServer::SetBody(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    // A new string is swapped in and the old one is left unchanged, so a request that already took
    // the old pointer finishes with it.
    bodies_[path] = std::make_shared<const std::string>(std::move(body));
}

void PatchServer::ClearBody(const std::string& path) {
    std::lock_guard lock(mutex_);
    bodies_.erase(path);
}

void PatchServer::SetSlowPace(size_t chunkBytes, std::chrono::milliseconds pause) {
    std::lock_guard lock(mutex_);
    // Zero is raised to 1, as a chunk of no bytes would never move a Slow answer forward.
    slowChunk_ = chunkBytes ? chunkBytes : 1;
    slowPause_ = pause;
}

int PatchServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

std::size_t PatchServer::BytesSent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = sent_.find(path);
    return it == sent_.end() ? 0 : it->second;
}

// True when the whole pause has passed, false as soon as the server is stopping.
bool PatchServer::SleepUnlessStopping(std::chrono::milliseconds d) const {
    const auto until = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < until) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !stopping_;
}

void PatchServer::Serve(const std::string& path, void* response) {
    auto& res = *static_cast<httplib::Response*>(response);
    PatchFault fault = PatchFault::None;
    size_t chunk = 0;
    std::chrono::milliseconds pause{0};
    std::shared_ptr<const std::string> body;
    {
        std::lock_guard lock(mutex_);
        // Counted before the answer is chosen, so requests that end in a 404 count too.
        ++requests_[path];
        if (auto it = faults_.find(path); it != faults_.end()) fault = it->second;
        if (auto it = bodies_.find(path); it != bodies_.end()) body = it->second;
        chunk = slowChunk_;
        pause = slowPause_;
    }
    std::error_code ec;
    // The leading slash is dropped because joining an absolute path would replace root_ instead of
    // extending it.
    const auto file = root_ / path.substr(path.empty() ? 0 : 1);
    // NotFound wins even over a set body. Otherwise a set body skips the path and file checks, so
    // it can stand for a file that does not exist.
    if (fault == PatchFault::NotFound ||
        (!body && (!SafeRelative(path) || !std::filesystem::is_regular_file(file, ec)))) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    std::shared_ptr<std::string> data;
    if (body) {
        // A copy, because Corrupt changes the bytes in place and the stored body must stay as it
        // was set.
        data = std::make_shared<std::string>(*body);
    } else {
        std::ifstream in(file, std::ios::binary);
        data = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>());
    }
    const size_t size = data->size();
    const size_t half = size / 2;
    const char* type = "application/octet-stream";
    switch (fault) {
        case PatchFault::None:
        case PatchFault::NotFound:
            res.set_content(*data, type);
            return;
        case PatchFault::Corrupt:
            // Changes every seventh byte of the middle half: for 100 bytes these are offsets 25,
            // 32 and so on to 74, eight in all.
            for (size_t i = size / 4; i < size - size / 4; i += 7)
                (*data)[i] = static_cast<char>((*data)[i] ^ 0x5A);
            res.set_content(*data, type);
            return;
        case PatchFault::Slow:
            res.set_content_provider(
                size, type, [this, data, chunk, pause](size_t off, size_t len, httplib::DataSink& sink) {
                    // Each call pauses and then sends one chunk, and httplib calls again with the
                    // new offset. With 256-byte chunks, 1000 bytes take four calls, the last
                    // sending 232.
                    if (!SleepUnlessStopping(pause)) return false;
                    return sink.write(data->data() + off, std::min(len, chunk));
                });
            return;
        case PatchFault::Truncated:
            res.set_content_provider(size, type, [data, half](size_t off, size_t, httplib::DataSink& sink) {
                // For 101 bytes the first call sends 50; the next starts at offset 50 and returns
                // false, which breaks off the answer short of the announced size.
                if (off >= half) return false;
                return sink.write(data->data() + off, half - off);
            });
            return;
        case PatchFault::WrongSize:
            res.set_content_provider(size + 64, type,
                                     [data, size](size_t off, size_t, httplib::DataSink& sink) {
                                         if (off >= size) return false;
                                         return sink.write(data->data() + off, size - off);
                                     });
            return;
        case PatchFault::CloseMidTransfer:
            res.set_chunked_content_provider(type, [data, half](size_t off, httplib::DataSink& sink) {
                // Ending with false, without calling sink.done(), is what leaves out the final
                // chunk.
                if (off >= half) return false;
                return sink.write(data->data() + off, half - off);
            });
            return;
        case PatchFault::Endless:
            res.set_chunked_content_provider(type, [this, data, path](size_t, httplib::DataSink& sink) {
                // Empty data ends the answer at once, as it would otherwise loop without sending
                // anything.
                if (stopping_ || data->empty() || !sink.write(data->data(), data->size())) return false;
                // Locked only after the write, so a slow reader does not block the test's own
                // calls, and only written data is counted.
                std::lock_guard lock(mutex_);
                sent_[path] += data->size();
                return true;
            });
            return;
        case PatchFault::Stall:
            res.set_content_provider(
                size, type, [this, data, half](size_t off, size_t, httplib::DataSink& sink) {
                    // The first call sends half; the second finds the offset at half, waits until
                    // the limit or a stop, and then gives up.
                    if (off < half) return sink.write(data->data() + off, half - off);
                    SleepUnlessStopping(std::chrono::duration_cast<std::chrono::milliseconds>(kStallLimit));
                    return false;
                });
            return;
    }
}

}  // namespace testsupport
