/*
 * Reports screens that opened or closed between two looks, keeping the last list in memory for the
 * next comparison.
 */
#include "app/screen_log.h"

#include <algorithm>
#include <iterator>

#include "core/ui/screen_managers.h"

namespace quor {

void ScreenLog::Look() {
    std::vector<std::string> now = ScreenManagers::OpenScreens();
    if (now == open_) return;
    std::vector<std::string> closed, opened;
    // Both lists must be sorted. Going from {A, B} to {B, C} gives closed A, opened C.
    std::set_difference(open_.begin(), open_.end(), now.begin(), now.end(), std::back_inserter(closed));
    std::set_difference(now.begin(), now.end(), open_.begin(), open_.end(), std::back_inserter(opened));
    for (const auto& path : closed) std::fprintf(out_, "quor: screen closed %s\n", path.c_str());
    for (const auto& path : opened) std::fprintf(out_, "quor: screen open %s\n", path.c_str());
    std::fflush(out_);
    open_ = std::move(now);
}

}  // namespace quor
