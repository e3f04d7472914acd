#include "net/frame_queue.h"

#include <cstring>
#include <exception>
#include <iterator>

#include "core/qlog.h"
#include "engine/secure_wipe.h"
#include "net/frame_pool.h"
#include "net/spin_lock.h"

namespace quor {
namespace {

// One handler call; a throw counts as a failure.
inline bool Call(const FrameQueue::Handler& handle, const NetFrame& entry) {
    try {
        return handle(entry);
    } catch (const std::exception& e) {
        QLOG(Level1, "message failed: {}", e.what());
    } catch (...) {
        QLOG(Level1, "message failed");
    }
    return false;
}

}  // namespace

FrameQueue::FrameQueue(std::shared_ptr<std::recursive_mutex> lock, std::shared_ptr<FramePool> pool)
    : lock_(lock ? std::move(lock) : std::make_shared<std::recursive_mutex>()),
      pool_(std::move(pool)),
      current_(std::in_place) {
    current_->reserve(FrameRun::kCapacity);
}

bool FrameQueue::Overflows(std::size_t n) {
    if (heldBytes_ + n <= kMaxHeldBytes) return false;
    QLOG(Level1, "receive queue full ({} frames, {} bytes held): its frames are dropped", queuedFrames_,
         heldBytes_);
    for (Entry& e : queue_) {
        if (e.isRun && pool_) {
            pool_->Give(std::move(e.run.bytes));
        } else {
            engine::SecureWipe(e.run.bytes);
        }
        if (e.frame) engine::SecureWipe(*e.frame);
    }
    queue_.clear();
    queuedFrames_ = 0;
    heldBytes_ = 0;
    if (sealedEntries_ != kNoSeal) sealedEntries_ = 0;
    queued_.store(0, std::memory_order_release);
    return true;
}

bool FrameQueue::Push(NetFrame entry) {
    std::lock_guard lock(*lock_);
    if (entry && Overflows(sizeof(Entry) + entry->capacity())) return false;
    Entry& e = queue_.emplace_back();
    e.frame = std::move(entry);
    queuedFrames_ += 1;
    heldBytes_ += e.Held();
    queued_.store(queuedFrames_, std::memory_order_release);
    return true;
}

bool FrameQueue::PushRun(FrameRun& run) {
    if (run.frames == 0) return true;
    std::lock_guard lock(*lock_);
    // An entry queued before the seal takes nothing more: the sealed drain hands it out whole.
    Entry* last = queue_.size() > (sealedEntries_ == kNoSeal ? 0 : sealedEntries_) ? &queue_.back() : nullptr;
    if (run.used <= kJoinBytes && last && last->isRun && last->run.obfuscation == run.obfuscation &&
        last->run.Fits(run.used)) {
        // The run keeps its buffer; its bytes join the last run's, in memory already held.
        std::memcpy(last->run.bytes.data() + last->run.used, run.bytes.data(), run.used);
        last->run.used += run.used;
        last->run.frames += run.frames;
    } else {
        if (Overflows(sizeof(Entry) + run.bytes.capacity())) return false;
        Entry& e = queue_.emplace_back();
        e.isRun = true;
        e.run.bytes.swap(run.bytes);
        e.run.used = run.used;
        e.run.frames = run.frames;
        e.run.obfuscation = run.obfuscation;
        heldBytes_ += e.Held();
    }
    queuedFrames_ += run.frames;
    run.Clear();
    queued_.store(queuedFrames_, std::memory_order_release);
    return true;
}

FrameQueue::~FrameQueue() {
    // Received frames may hold a token: their bytes are cleared before the memory goes.
    for (auto* list : {&queue_, &work_})
        for (Entry& e : *list) {
            engine::SecureWipe(e.run.bytes);
            if (e.frame) engine::SecureWipe(*e.frame);
        }
    if (current_) engine::SecureWipe(*current_);
}

std::size_t FrameQueue::Size() const {
    std::lock_guard lock(*lock_);
    return queuedFrames_;
}

std::size_t FrameQueue::HeldBytes() const {
    std::lock_guard lock(*lock_);
    return heldBytes_;
}

void FrameQueue::Seal() {
    std::lock_guard lock(*lock_);
    sealedEntries_ = queue_.size();
}

void FrameQueue::Unseal() {
    if (sealedEntries_ == kNoSeal) return;  // only the main thread sets it
    std::lock_guard lock(*lock_);
    sealedEntries_ = kNoSeal;
}

bool FrameQueue::Drain(const Handler& handle) {
    // A handler that drains again (through a nested frame) finds nothing more to do.
    if (draining_) return true;
    if (queued_.load(std::memory_order_acquire) == 0) {
        Unseal();
        return true;
    }
    {
        SpinLock lock(*lock_);
        work_.swap(queue_);
        queuedFrames_ = 0;
        heldBytes_ = 0;
        if (sealedEntries_ < work_.size()) {
            // The entries after the seal stay queued, in order.
            const auto kept = work_.begin() + static_cast<std::ptrdiff_t>(sealedEntries_);
            for (auto it = kept; it != work_.end(); ++it) {
                queuedFrames_ += it->Frames();
                heldBytes_ += it->Held();
            }
            queue_.insert(queue_.end(), std::make_move_iterator(kept), std::make_move_iterator(work_.end()));
            work_.erase(kept, work_.end());
        }
        sealedEntries_ = kNoSeal;
        queued_.store(queuedFrames_, std::memory_order_release);
    }
    draining_ = true;
    bool ok = true;
    std::size_t i = 0;  // work_[0, i) is done with
    for (; ok && i < work_.size(); ++i) {
        Entry& e = work_[i];
        if (!e.isRun) {
            ok = Call(handle, e.frame);
            if (ok && e.frame) engine::SecureWipe(*e.frame);
            continue;
        }
        // Each frame of the run is decoded into current_ (its storage kept from frame to frame)
        // and handed over.
        while (e.run.frames > 0) {
            e.next += e.run.DecodeAt(e.run.bytes.data() + e.next, *current_);
            --e.run.frames;
            if (!Call(handle, current_)) {
                ok = false;
                break;
            }
        }
        if (e.run.frames > 0) break;  // the rest of this run waits, i stays on it
        if (pool_) {
            pool_->Give(std::move(e.run.bytes));
        } else {
            engine::SecureWipe(e.run.bytes);
        }
    }
    draining_ = false;
    if (i < work_.size()) {
        SpinLock lock(*lock_);
        std::size_t left = 0;
        for (std::size_t j = i; j < work_.size(); ++j) {
            left += work_[j].Frames();
            heldBytes_ += work_[j].Held();
        }
        queue_.insert(queue_.begin(), std::make_move_iterator(work_.begin() + static_cast<std::ptrdiff_t>(i)),
                      std::make_move_iterator(work_.end()));
        queuedFrames_ += left;
        queued_.store(queuedFrames_, std::memory_order_release);
    }
    work_.clear();
    return ok;
}

}  // namespace quor
