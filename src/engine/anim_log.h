#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace engine {

// Where the animation and model code reports what it could not find (an unknown clip, state,
// parameter or bone). Nothing here stops the caller: the miss is counted, the last lines are kept
// for tests and tools, and a sink (the application's debug log) receives each line.
class AnimLog {
public:
    using Sink = std::function<void(const std::string&)>;

    void Miss(std::string line);
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    std::size_t MissCount() const { return misses_; }
    // The most recent lines, oldest first (at most kKeep).
    const std::deque<std::string>& Lines() const { return lines_; }
    bool Logged(const std::string& part) const;
    void Clear();

    static constexpr std::size_t kKeep = 64;

private:
    std::size_t misses_ = 0;
    std::deque<std::string> lines_;
    Sink sink_;
};

}  // namespace engine
