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
    while (!work_.empty()) {
        NetFrame entry = std::move(work_.front());
        work_.pop_front();
        bool handled = false;
        try {
            handled = handle(entry);
        } catch (const std::exception& e) {
            QLOG(Level1, "message failed: {}", e.what());
        } catch (...) {
            QLOG(Level1, "message failed");
        }
        if (entry && pool_) {
            done_.push_back(std::move(entry));
            // Handled vectors go back now and then, so that the receive side finds them while a
            // long drain is still running.
            if (done_.size() >= kGiveBackEvery) {
                pool_->GiveAll(done_);
                done_.clear();
            }
        }
        if (!handled) {
            ok = false;
            break;
        }
    }
    draining_ = false;
    if (!work_.empty()) {
        SpinLock lock(*lock_);
        if (!work_.empty()) {
            queue_.insert(queue_.begin(), std::make_move_iterator(work_.begin()),
                          std::make_move_iterator(work_.end()));
            work_.clear();
            queued_.store(queue_.size(), std::memory_order_release);
        }
    }
    if (pool_ && !done_.empty()) pool_->GiveAll(done_);
    done_.clear();
    return ok;
}

}  // namespace quor
