#pragma once

#include <string>
#include <vector>

#include "data/game_table.h"
#include "modes/reward_ani_data.h"

namespace quor::rewardboard {

// At most this many cards are won on one deal.
inline constexpr int kMaxWins = 5;

// "UI/Icon/Roulette/" + the row's icon (a texture of bundle "ui").
std::string IconPath(const GameTable::RewardBoard::Param& row);
// That icon when the "ui" bundle has it, else no texture.
std::string IconTexture(const GameTable::RewardBoard::Param& row);

// The steps of the running highlight that stops on position `won` of `cards` cards, in the order
// they are kept (played from the last to the first): the nine steps that end on the won card
// (0.5 s down to 0.1 s), the steps before them down to 0, four laps of every card, the nine
// played first rewritten to 0.1 s up to 0.5 s. Played backwards it visits 0 .. cards - 1 four
// times, then 0 .. P - 1, then P .. won (modulo cards): 4 x cards + P + 9 steps. Empty for no
// cards.
std::vector<RewardAniData> Highlight(int won, int cards);

}  // namespace quor::rewardboard
