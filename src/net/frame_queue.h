#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "net/net_frame.h"

namespace quor {

class FramePool;

// A first-in first-out queue of received entries, filled on a socket thread and drained on the
// main thread.
//
// Push runs under the shared (recursive) lock, which the socket's delivery already holds. Drain
// takes every entry queued so far under one hold of the lock, then hands them to the handler one
// at a time, in order, with the lock released: a socket thread that delivers meanwhile queues
// behind them for the next drain and never waits on a handler. When a handler fails (returns
// false or throws), that entry is gone and the entries not yet handled go back to the front of
// the queue, ahead of anything queued meanwhile. Handled frames' vectors go back to the pool in
// groups, one hold of the lock for each.
class FrameQueue {
public:
    using Handler = std::function<bool(const NetFrame& entry)>;
    static constexpr std::size_t kGiveBackEvery = 256;

    explicit FrameQueue(std::shared_ptr<std::recursive_mutex> lock,
                        std::shared_ptr<FramePool> pool = nullptr);

    // Socket thread. Takes the lock (a no-op cost when the caller already holds it).
    void Push(NetFrame entry);
    // Socket thread: every frame of one receive, in order (frames is left empty).
    void PushAll(std::vector<NetFrame>& frames);
    std::size_t Size() const;
    // Main thread. True when every entry taken was handled.
    bool Drain(const Handler& handle);

private:
    std::shared_ptr<std::recursive_mutex> lock_;
    std::shared_ptr<FramePool> pool_;
    // Vectors, not deques: swapped whole by the drain, they keep their storage, so that neither
    // thread allocates for the queue in the steady state.
    std::vector<NetFrame> queue_;
    std::atomic<std::size_t> queued_{0};  // queue_.size(), readable without the lock
    // Main thread only: the entries of the running drain.
    std::vector<NetFrame> work_;
    bool draining_ = false;
};

}  // namespace quor
