/*
 * Turns a received frame into a filled answer structure, or into an empty optional when it is
 * refused. A WireReader walks the frame from the fixed head onward, and later parts are read only
 * if the head was. FinishRead then gets the reader and the answer and makes the result. The gamble
 * history takes its length from the head, so that count is checked against the frame first.
 */
#include "net/net_answers.h"

#include <fmt/format.h>

#include "proto/wire_reader.h"

namespace quor {
namespace {

template <class T>
std::optional<T> Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

bool CheckCountedRun(std::size_t frameLength, std::size_t recordBytes, std::size_t count, std::size_t each,
                     std::size_t trailingBytes, std::string* error) {
    // Bytes after the counted records are ignored, as a record's own reader ignores them.
    const std::size_t fixed = recordBytes + trailingBytes;
    // The length test comes first so that the subtraction cannot wrap, and dividing instead of
    // multiplying keeps a huge count from overflowing. With a 100-byte frame, 10 bytes fixed and
    // 20-byte records, 90 / 20 gives 4: a count of 4 passes and 5 is refused. A zero record size
    // skips the division.
    if (frameLength >= fixed && (each == 0 || count <= (frameLength - fixed) / each)) return true;
    if (error)
        *error = fmt::format("a count of {} records of {} bytes does not fit in a {}-byte frame", count, each,
                             frameLength);
    return false;
}

std::optional<DungeonRewardAnswer> ReadDungeonRewardAnswer(std::span<const std::uint8_t> frame,
                                                           std::string* error) {
    WireReader r(frame);
    DungeonRewardAnswer a;
    // On a result other than 1 nothing more is read, and the rewards stay as they were
    // initialised.
    if (r.Read(a.head) && a.head.btResult == 1) r.ReadRun(std::span<RewardItemInfo>(a.rewards));
    return FinishRead(r, std::move(a), error);
}

std::optional<GambleHistoryAnswer> ReadGambleHistoryAnswer(std::span<const std::uint8_t> frame,
                                                           std::string* error) {
    WireReader r(frame);
    GambleHistoryAnswer a;
    if (!r.Read(a.head)) return FinishRead(r, std::move(a), error);
    // Checked before the entries are filled, so a count the frame cannot back never reaches
    // ReadRun.
    if (!CheckCountedRun(frame.size(), WireSize<MSG_E_S_ANS_GAMBLE_HISTORY>, a.head.btCount,
                         WireSize<GambleHistoryInfo>, 0, error))
        return std::nullopt;
    r.ReadRun(a.entries, a.head.btCount);
    return FinishRead(r, std::move(a), error);
}

std::optional<InventoryOneAnswer> ReadInventoryOneAnswer(std::span<const std::uint8_t> frame,
                                                         std::string* error) {
    WireReader r(frame);
    InventoryOneAnswer a;
    if (r.Read(a.head)) r.Read(a.record);
    return FinishRead(r, std::move(a), error);
}

std::optional<TowerFinishAnswer> ReadTowerFinishAnswer(std::span<const std::uint8_t> frame,
                                                       std::string* error) {
    WireReader r(frame);
    TowerFinishAnswer a;
    if (r.Read(a.head) && a.head.btResult == 1) r.ReadRun(std::span<DivazudeDevudRewardItemInfo>(a.rewards));
    return FinishRead(r, std::move(a), error);
}

std::optional<TowerRankingAnswer> ReadTowerRankingAnswer(std::span<const std::uint8_t> frame,
                                                         std::string* error) {
    WireReader r(frame);
    TowerRankingAnswer a;
    if (r.Read(a.head) && a.head.btResult == 1) {
        // Each read goes on where the one before ended, so these three must keep this order.
        r.ReadRun(std::span<RankingInfo>(a.top));
        r.ReadRun(std::span<RankingInfo>(a.around));
        r.Read(a.time);
    }
    return FinishRead(r, std::move(a), error);
}

}  // namespace quor
