#pragma once

#include <mutex>
#include <thread>

namespace quor {

// Holds a mutex for a scope, trying for a short while before it blocks. The receive queues'
// lock is held for a few microseconds at a time by two threads; waiting in the kernel for it
// would cost more than the hold itself.
template <class Mutex>
class SpinLock {
public:
    explicit SpinLock(Mutex& m) : m_(m) {
        for (int i = 0; i < kTries; ++i) {
            if (m_.try_lock()) return;
            if (i >= kTries / 2) std::this_thread::yield();
        }
        m_.lock();
    }
    ~SpinLock() { m_.unlock(); }
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

private:
    static constexpr int kTries = 200;
    Mutex& m_;
};

}  // namespace quor
