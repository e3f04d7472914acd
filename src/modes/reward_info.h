#pragma once

#include <string>

namespace quor {

// One prize of a reward list. Roulette records carry a reward-board row ID and the date of the
// prize; stage and tower result records carry the reward's item number and count.
struct RewardInfo {
    int rewardBoardId_ = 0;
    std::string dateTimeString_;
    int rewardNum_ = 0;
};

}  // namespace quor
