#pragma once

// Readers of the answers whose layout goes beyond one fixed record (a run of sub-records or a
// trailing text). Each reads the whole frame before the handler applies anything: a frame cut
// short, or a count that does not match the frame's length, is refused whole and names the
// reason in `error`; bytes after the last record are ignored. The answers the player state reads itself
// (1004, 1006, 1008, 10006, 10020, 10022) are in data/state_answers.h; the fixed records are read with
// NetUtil::PtrToStructure.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "proto/msg_catalogue.h"

namespace quor {

// 10012: the rewards follow only on result 1.
struct DungeonRewardAnswer {
    MSG_E_S_ANS_DUNGEON_REWARD head;
    std::array<RewardItemInfo, MsgRuns::kDungeonRewards> rewards{};
};
// 10018: btCount entries, whatever the record holds.
struct GambleHistoryAnswer {
    MSG_E_S_ANS_GAMBLE_HISTORY head;
    std::vector<GambleHistoryInfo> entries;
};
// 10023: the one changed inventory record.
struct InventoryOneAnswer {
    MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE head;
    MobileItemPacketData record;
};
// 10038: the three rewards after the inline one follow only on result 1.
struct TowerFinishAnswer {
    MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH head;
    std::array<DivazudeDevudRewardItemInfo, MsgRuns::kTowerFinishRewards> rewards{};
};
// 10044: on result 1 the top ranks, the rows around the player and the ranking time.
struct TowerRankingAnswer {
    MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO head;
    std::array<RankingInfo, MsgRuns::kRankingTop> top{};
    std::array<RankingInfo, MsgRuns::kRankingAround> around{};
    MsgRuns::RankingTime time;
};

std::optional<DungeonRewardAnswer> ReadDungeonRewardAnswer(std::span<const std::uint8_t> frame,
                                                           std::string* error = nullptr);
std::optional<GambleHistoryAnswer> ReadGambleHistoryAnswer(std::span<const std::uint8_t> frame,
                                                           std::string* error = nullptr);
std::optional<InventoryOneAnswer> ReadInventoryOneAnswer(std::span<const std::uint8_t> frame,
                                                         std::string* error = nullptr);
std::optional<TowerFinishAnswer> ReadTowerFinishAnswer(std::span<const std::uint8_t> frame,
                                                       std::string* error = nullptr);
std::optional<TowerRankingAnswer> ReadTowerRankingAnswer(std::span<const std::uint8_t> frame,
                                                         std::string* error = nullptr);

// A counted run must fit in the frame: `frameLength` must hold the record's size, count × each
// and the fixed bytes after the run; bytes beyond those are ignored. False, with the reason,
// otherwise (computed without overflow).
bool CheckCountedRun(std::size_t frameLength, std::size_t recordBytes, std::size_t count, std::size_t each,
                     std::size_t trailingBytes, std::string* error);

}  // namespace quor
