#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A long-running operation seen from the main thread: scene loads, web requests, bundle loads.
// Producers write progress and finish it; consumers poll, co_await it in a Routine or attach a
// completion callback. Shared by std::shared_ptr between producer and consumers.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Only scene loads look at this: while false, a load holds at progress 0.9.
    bool AllowSceneActivation() const { return allow_activation_; }
    void SetAllowSceneActivation(bool allow) { allow_activation_ = allow; }

    // Runs when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

    // --- producer side ---
    void SetProgress(float p) { progress_ = p; }
    void Finish();                 // progress 1, done, completion callbacks
    void Fail(std::string error);  // done with an error

private:
    float progress_ = 0.0f;
    bool done_ = false;
    bool allow_activation_ = true;
    std::string error_;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
