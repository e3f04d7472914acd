/*
 * Ends an operation once, as success or failure, and then hands it to each waiting callback.
 */
#include "engine/async_operation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (!fn) return;
    if (done_) {
        fn(*this);
        return;
    }
    completed_.push_back(std::move(fn));
}

void AsyncOperation::Finish() {
    if (done_) return;
    progress_ = 1.0f;
    // Set before the callbacks run, so one registered from inside a callback runs at once.
    done_ = true;
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks) fn(*this);
}

void AsyncOperation::Fail(std::string error) {
    if (done_) return;
    // Failed() tests for a non-empty error.
    error_ = error.empty() ? std::string("failed") : std::move(error);
    done_ = true;
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks) fn(*this);
}

}  // namespace engine
