#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "net/net_frame.h"

namespace quor {

// A small free list of frame byte vectors, shared by a receive path and the drain that consumes
// its frames. The drain gives each handled frame's vector back; the receive path takes vectors
// out (a whole read's worth at a time) and assigns frames into their capacity, so the steady
// state allocates nothing per frame. Holds at most kMaxKept vectors; the rest are freed.
//
// The list is guarded by the (recursive) lock given at construction: pass the lock the drain
// already holds around each entry (the receive queue's), so a give costs no lock of its own.
class FramePool {
public:
    static constexpr std::size_t kMaxKept = 8192;
    // A new vector gets at least this capacity, so that one vector fits most later frames.
    static constexpr std::size_t kMinCapacity = 128;

    explicit FramePool(std::shared_ptr<std::recursive_mutex> lock = nullptr)
        : mutex_(lock ? std::move(lock) : std::make_shared<std::recursive_mutex>()) {}

    // Gives the frame's vector back (nothing for an empty entry).
    void Give(NetFrame&& frame) {
        if (!frame) return;
        std::vector<std::uint8_t> v = std::move(*frame);
        frame.reset();
        if (v.capacity() == 0) return;
        std::lock_guard lock(*mutex_);
        if (free_.size() < kMaxKept) free_.push_back(std::move(v));
    }

    // Gives every frame's vector back under one hold of the lock; the entries are left empty.
    void GiveAll(std::span<NetFrame> frames) {
        std::lock_guard lock(*mutex_);
        for (auto& f : frames) {
            if (!f || f->capacity() == 0) continue;
            if (free_.size() < kMaxKept) free_.push_back(std::move(*f));
            f.reset();
        }
    }

    // Moves every kept vector onto the end of into.
    void TakeAll(std::vector<std::vector<std::uint8_t>>& into) {
        std::lock_guard lock(*mutex_);
        if (into.empty()) {
            into.swap(free_);
        } else {
            for (auto& v : free_) into.push_back(std::move(v));
            free_.clear();
        }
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
