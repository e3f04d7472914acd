/*
 * Counts every miss but keeps only the latest lines: after 70 misses the count is 70 and 64 lines
 * remain.
 */
#include "engine/anim_log.h"

namespace engine {

void AnimLog::Miss(std::string line) {
    ++misses_;
    // The sink must get the line before it is moved into the list.
    if (sink_) sink_(line);
    lines_.push_back(std::move(line));
    while (lines_.size() > kKeep) lines_.pop_front();
}

bool AnimLog::Logged(const std::string& part) const {
    for (const auto& l : lines_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

void AnimLog::Clear() {
    misses_ = 0;
    lines_.clear();
}

}  // namespace engine
