#pragma once

namespace quor {

// One step of the reward board's running highlight: the card position it lights and the seconds
// it stays there (counted down while it plays).
struct RewardAniData {
    RewardAniData(int index, float nextTime) : Index(index), NextTime(nextTime) {}
    int Index = 0;
    float NextTime = 0.0f;
};

}  // namespace quor
