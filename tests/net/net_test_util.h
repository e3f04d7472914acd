#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "net/net_frame.h"

namespace nettest {

// Collects what a ClientSocket delivers, from its I/O thread, for the test thread to wait on.
class Collector {
public:
    // Notifies with the lock held: a waiter that wakes, finishes and destroys the collector
    // can only do so after this call has let go of it.
    void Push(quor::NetFrame f) {
        std::lock_guard lock(m_);
        entries_.push_back(std::move(f));
        cv_.notify_all();
    }
    bool WaitFor(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, timeout, [&] { return entries_.size() >= n; });
    }
    std::vector<quor::NetFrame> Take() {
        std::lock_guard lock(m_);
        auto out = std::move(entries_);
        entries_.clear();
        return out;
    }
    std::size_t Size() {
        std::lock_guard lock(m_);
        return entries_.size();
    }
    std::size_t EmptyEntries() {
        std::lock_guard lock(m_);
        std::size_t n = 0;
        for (auto& e : entries_) n += e ? 0 : 1;
        return n;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<quor::NetFrame> entries_;
};

}  // namespace nettest
