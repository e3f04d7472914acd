#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/bytes.h"

namespace engine {

struct WebRequestSettings {
    std::chrono::milliseconds connectTimeout{10000};
    // The transfer is abandoned when no byte arrives for this long (headers included).
    std::chrono::milliseconds idleTimeout{30000};
    // The transfer is abandoned when it runs slower than minSpeedBytesPerSecond for
    // minSpeedTime (whole seconds, at least 1): a trickle that never stalls still ends.
    std::uint64_t minSpeedBytesPerSecond = 1024;
    std::chrono::seconds minSpeedTime{30};
    // Bodies larger than this are refused.
    std::uint64_t maxBodyBytes = std::uint64_t(1) << 30;
    // The certificates (PEM) an https server's chain must lead to; empty: the system's store.
    std::string trustedCertificates;
};

// One HTTP(S) GET run by libcurl on a worker thread. The main thread polls it: progress, done,
// error, status and body. Destroying a request while it runs cancels it and waits for the worker.
// Only http and https are fetched; redirects are followed (at most 5, http/https only; from an
// https address to https only).
class WebRequest {
public:
    static std::unique_ptr<WebRequest> Get(std::string url, WebRequestSettings settings = {});
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // 0..1: received / expected bytes while the size is known, 1 once done without error.
    float progress() const;
    std::uint64_t bytesReceived() const { return received_.load(std::memory_order_relaxed); }
    // Expected body size from the answer's headers; 0 while unknown.
    std::uint64_t bytesExpected() const { return expected_.load(std::memory_order_relaxed); }

    // The following are meaningful once isDone().
    bool hasError() const { return isDone() && !error_.empty(); }
    // Empty on success; transport failures, HTTP statuses of 400 and more, timeouts, cancel.
    const std::string& error() const;
    long httpStatus() const { return isDone() ? status_ : 0; }
    const Bytes& body() const;
    std::string bodyText() const;
    Bytes takeBody();

    // Asks the worker to stop; the request then ends with the error "cancelled".
    void cancel() { cancel_.store(true, std::memory_order_relaxed); }
    // Blocks until done or the timeout passes (for tools; the game polls instead).
    bool Wait(std::chrono::milliseconds timeout) const;
    // Blocks until no request of the process is running, or the timeout passes; false then. A
    // headless run on the simulated clock calls it between frames so that a download takes the
    // same number of frames every run.
    static bool WaitForAll(std::chrono::milliseconds timeout);

private:
    WebRequest(std::string url, WebRequestSettings settings);
    void Run();

    std::string url_;
    WebRequestSettings settings_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<std::uint64_t> received_{0};
    std::atomic<std::uint64_t> expected_{0};
    std::atomic<std::int64_t> lastActivity_{0};  // steady clock, microseconds
    // Written only by the worker before done_ is set; read by the owner after.
    std::string error_;
    long status_ = 0;
    Bytes body_;
    bool tooLarge_ = false;
    std::thread worker_;

    friend struct WebRequestCallbacks;
};

}  // namespace engine
