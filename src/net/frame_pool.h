#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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

    // Gives a buffer back (nothing for one of the wrong size).
    void Give(std::vector<std::uint8_t>&& buffer) {
        if (buffer.size() != FrameRun::kCapacity) return;
        std::lock_guard lock(*mutex_);
        if (free_.size() < kMaxKept) free_.push_back(std::move(buffer));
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
