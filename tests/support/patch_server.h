#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testsupport {

// What the patch server does wrong for one path.
enum class PatchFault {
    None,
    NotFound,          // 404 even though the file exists
    Slow,              // the whole file, in small chunks with a pause between them
    Truncated,         // announces the full size, sends half, closes
    WrongSize,         // announces more bytes than the file has, sends the file, closes
    CloseMidTransfer,  // chunked transfer, closes after half without the final chunk
    Stall,             // announces the full size, sends half, then sends nothing until stopped
    Corrupt,           // the whole file at its size, with bytes in its middle part changed
    Endless,           // no size announced (chunked): the file, then the file again, without end
};

// A loopback HTTP server (127.0.0.1, a free port) serving the files below a folder, with faults
// per path. Started and stopped by the test; Stop (and the destructor) return promptly even while
// a stalled or slow answer is in progress.
class PatchServer {
public:
    explicit PatchServer(std::filesystem::path root);
    ~PatchServer();
    PatchServer(const PatchServer&) = delete;
    PatchServer& operator=(const PatchServer&) = delete;

    bool Start();
    void Stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

    // `path` as requested, e.g. "/Android/patch.json".
    void SetFault(const std::string& path, PatchFault fault);
    // Every path back to PatchFault::None.
    void ClearFaults();
    // Serves `body` for `path` instead of a file (status files, manifests, broken answers); the
    // faults apply to it as to a file.
    void SetBody(const std::string& path, std::string body);
    void ClearBody(const std::string& path);
    // Chunk size and pause of PatchFault::Slow.
    void SetSlowPace(size_t chunkBytes, std::chrono::milliseconds pause);
    int RequestCount(const std::string& path) const;
    // The body bytes handed to the connection for `path` so far (counted for PatchFault::Endless).
    std::size_t BytesSent(const std::string& path) const;

private:
    void Serve(const std::string& path, void* response);
    bool SleepUnlessStopping(std::chrono::milliseconds d) const;

    std::filesystem::path root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, PatchFault> faults_;
    std::map<std::string, std::shared_ptr<const std::string>> bodies_;
    std::map<std::string, int> requests_;
    std::map<std::string, std::size_t> sent_;
    size_t slowChunk_ = 256;
    std::chrono::milliseconds slowPause_{20};
};

}  // namespace testsupport
