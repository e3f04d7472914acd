#include "net/frame_queue.h"

#include <exception>
#include <iterator>

#include "core/qlog.h"
#include "net/frame_pool.h"
#include "net/spin_lock.h"

namespace quor {

FrameQueue::FrameQueue(std::shared_ptr<std::recursive_mutex> lock, std::shared_ptr<FramePool> pool)
    : lock_(lock ? std::move(lock) : std::make_shared<std::recursive_mutex>()), pool_(std::move(pool)) {}

void FrameQueue::Push(NetFrame entry) {
    std::lock_guard lock(*lock_);
    queue_.push_back(std::move(entry));
    queued_.store(queue_.size(), std::memory_order_release);
}

void FrameQueue::PushAll(std::vector<NetFrame>& frames) {
    std::lock_guard lock(*lock_);
    if (queue_.empty()) {
        queue_.swap(frames);  // the caller gets the drained storage back, nothing is copied
    } else {
        queue_.insert(queue_.end(), std::make_move_iterator(frames.begin()),
                      std::make_move_iterator(frames.end()));
    }
    frames.clear();
    queued_.store(queue_.size(), std::memory_order_release);
}

std::size_t FrameQueue::Size() const {
    std::lock_guard lock(*lock_);
    return queue_.size();
}

bool FrameQueue::Drain(const Handler& handle) {
    // A handler that drains again (through a nested frame) finds nothing more to do.
    if (draining_ || queued_.load(std::memory_order_acquire) == 0) return true;
    {
        SpinLock lock(*lock_);
        work_.swap(queue_);
        queued_.store(0, std::memory_order_release);
    }
    draining_ = true;
    bool ok = true;
    std::size_t next = 0;
    std::size_t given = 0;  // work_[0, given) went back to the pool
    while (next < work_.size()) {
        const NetFrame& entry = work_[next++];
        bool handled = false;
        try {
            handled = handle(entry);
        } catch (const std::exception& e) {
            QLOG(Level1, "message failed: {}", e.what());
        } catch (...) {
            QLOG(Level1, "message failed");
        }
        // Handled vectors go back now and then, so that the receive side finds them while a long
        // drain is still running.
        if (pool_ && next - given >= kGiveBackEvery) {
            pool_->GiveAll(std::span<NetFrame>(work_).subspan(given, next - given));
            given = next;
        }
        if (!handled) {
            ok = false;
            break;
        }
    }
    if (pool_ && next > given) pool_->GiveAll(std::span<NetFrame>(work_).subspan(given, next - given));
    draining_ = false;
    if (next < work_.size()) {
        SpinLock lock(*lock_);
        queue_.insert(queue_.begin(),
                      std::make_move_iterator(work_.begin() + static_cast<std::ptrdiff_t>(next)),
                      std::make_move_iterator(work_.end()));
        queued_.store(queue_.size(), std::memory_order_release);
    }
    work_.clear();
    return ok;
}

}  // namespace quor
