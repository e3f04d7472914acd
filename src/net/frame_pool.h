#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/secure_wipe.h"
#include "net/frame_run.h"

namespace quor {

// A small free list of receive run buffers, shared by the sockets that fill runs and the drain
// that empties them. The drain gives a run's buffer back once its frames were handled; a socket
// takes one for its next run, so the steady state allocates nothing per receive. Holds at most
// kMaxKept buffers; the rest are freed.
class FramePool {
public:
    static constexpr std::size_t kMaxKept = 64;

    explicit FramePool(std::shared_ptr<std::recursive_mutex> lock = nullptr)
        : mutex_(lock ? std::move(lock) : std::make_shared<std::recursive_mutex>()) {}
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    // Received bytes may hold a token: every buffer is cleared before its memory goes.
    ~FramePool() {
        for (auto& b : free_) engine::SecureWipe(b);
    }

    // Gives a buffer back (nothing for one of the wrong size).
    void Give(std::vector<std::uint8_t>&& buffer) {
        if (buffer.size() == FrameRun::kCapacity) {
            std::lock_guard lock(*mutex_);
            if (free_.size() < kMaxKept) {
                free_.push_back(std::move(buffer));
                return;
            }
        }
        engine::SecureWipe(buffer);
    }

    // A kept buffer, or a new one, of FrameRun::kCapacity bytes.
    std::vector<std::uint8_t> Take() {
        {
            std::lock_guard lock(*mutex_);
            if (!free_.empty()) {
                std::vector<std::uint8_t> b = std::move(free_.back());
                free_.pop_back();
                return b;
            }
        }
        return std::vector<std::uint8_t>(FrameRun::kCapacity);
    }

    std::size_t Kept() const {
        std::lock_guard lock(*mutex_);
        return free_.size();
    }

private:
    std::shared_ptr<std::recursive_mutex> mutex_;
    std::vector<std::vector<std::uint8_t>> free_;
};

}  // namespace quor
