/*
 * Finds the icon of a reward board row and works out the steps of the running highlight. The list
 * is built backwards from the won card, which fixes the stopping point first.
 */
#include "modes/reward_board_rules.h"

#include "lobby/lobby_screen_support.h"

namespace quor::rewardboard {

std::string IconPath(const GameTable::RewardBoard::Param& row) { return "UI/Icon/Roulette/" + row.Icon; }

std::string IconTexture(const GameTable::RewardBoard::Param& row) {
    const std::string path = IconPath(row);
    return lobbyscreens::TextureExists("ui", path) ? path : std::string();
}

std::vector<RewardAniData> Highlight(int won, int cards) {
    std::vector<RewardAniData> steps;
    if (cards <= 0) return steps;
    // The remainder of a negative number is negative in C++, so the count is added back: for won
    // 2, step 5 of 16 cards, -3 becomes 13.
    auto wrap = [cards](int p) { return ((p % cards) + cards) % cards; };
    for (int i = 0; i < 9; ++i) steps.emplace_back(wrap(won - i), 0.5f - 0.05f * static_cast<float>(i));
    // For won 3 of 16 cards the nine steps end on 11, so 11 steps (10 to 0) follow and the list
    // holds 9 + 11 + 64 = 84.
    const int p = steps.back().Index;
    for (int k = p - 1; k >= 0; --k) steps.emplace_back(k, 0.05f);
    for (int lap = 0; lap < 4; ++lap)
        for (int k = cards - 1; k >= 0; --k) steps.emplace_back(k, 0.05f);
    const std::size_t first = steps.size() - 9;
    for (std::size_t i = 0; i < 9; ++i) steps[first + i].NextTime = 0.1f + 0.05f * static_cast<float>(i);
    return steps;
}

}  // namespace quor::rewardboard
