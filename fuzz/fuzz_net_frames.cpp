// Arbitrary bytes into the frame cutter (cut at places chosen by the input) and into the reader
// of every wire record, as a server could send them.
//
// Properties checked besides the sanitizers: every delivered frame is as long as its Size says and
// within 4 ... 8,192 bytes; a record read from bytes encodes back to exactly those bytes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "proto/frame_cutter.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"

namespace {

using namespace quor;

template <class T>
void ReadBack(std::span<const std::uint8_t> bytes) {
    WireReader r(bytes);
    T rec{};
    if (!r.Read(rec)) {
        if (bytes.size() >= WireSize<T>) std::abort();  // refused although whole
        return;
    }
    std::vector<std::uint8_t> out(WireSize<T>);
    WireWriter w(out);
    if (!w.Write(rec)) std::abort();
    if (std::memcmp(out.data(), bytes.data(), out.size()) != 0) std::abort();
}

template <class... T>
void ReadEveryRecord(WireTypeList<T...>, std::span<const std::uint8_t> bytes) {
    (ReadBack<T>(bytes), ...);
}

// The runs of an answer, read as the dispatch reads them.
template <class Msg, class Sub>
void ReadWithRun(WireReader& r, std::size_t (*count)(const Msg&)) {
    Msg m{};
    std::vector<Sub> run;
    if (r.Read(m)) r.ReadRun(run, count(m));
}

void ReadByCode(std::span<const std::uint8_t> frame) {
    auto code = NetUtil::ReadCode(frame);
    if (!code) return;
    WireReader r(frame);
    switch (static_cast<PacketType>(code->Code)) {
        case PacketType::E_S_MAIN_ANS_LOAD_CHARACTERLIST:
            ReadWithRun<MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST, CharacterListBaseInfo>(
                r, [](const auto& m) -> std::size_t { return m.btCharacterCount; });
            break;
        case PacketType::E_S_MAIN_ANS_LOAD_REG_CHARACTER:
            ReadWithRun<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER, MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>(
                r, [](const auto&) -> std::size_t { return MsgRuns::kRegisteredSlots; });
            break;
        case PacketType::E_S_ANS_CHARACTER:
            ReadWithRun<MSG_E_S_ANS_CHARACTER, EQUIITEMDATA>(
                r, [](const auto&) -> std::size_t { return MsgRuns::kCharacterEquipment; });
            break;
        case PacketType::E_S_ANS_GAMBLE_HISTORY:
            ReadWithRun<MSG_E_S_ANS_GAMBLE_HISTORY, GambleHistoryInfo>(
                r, [](const auto& m) -> std::size_t { return m.btCount; });
            break;
        case PacketType::E_S_ANS_MOBILE_ITEM_INFO_LOAD: {
            ReadWithRun<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD, DungeonTicketInfo>(
                r, [](const auto& m) -> std::size_t { return m.btArrayCount; });
            WireReader tower(frame);
            ReadWithRun<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD, DungeonTicketInfo>(
                tower, [](const auto&) -> std::size_t { return MsgRuns::kTowerTickets; });
            MsgRuns::LastTowerFail last = 0;
            tower.Read(last);
            break;
        }
        case PacketType::E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL:
            ReadWithRun<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL, MobileItemPacketData>(
                r, [](const auto& m) -> std::size_t { return m.wMobileItemCount; });
            break;
        case PacketType::E_S_ANS_INFINITE_TOWER_RANKING_INFO: {
            ReadWithRun<MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO, RankingInfo>(
                r, [](const auto&) -> std::size_t { return MsgRuns::kRankingTop; });
            std::vector<RankingInfo> around;
            r.ReadRun(around, MsgRuns::kRankingAround);
            MsgRuns::RankingTime time;
            if (r.Read(time)) (void)time.DisplayUtf8();
            break;
        }
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    ReadEveryRecord(AllMessageRecords{}, bytes);
    ReadEveryRecord(AllSubRecords{}, bytes);
    ReadByCode(bytes);
    (void)NetUtil::StringConvert(bytes);

    // The first byte chooses the receive sizes and whether the rest is taken as it is or as plain
    // frames to obfuscate first (so that the fuzzer reaches whole frames easily).
    if (size == 0) return 0;
    const std::size_t step = 1 + data[0] % 64;
    std::vector<std::uint8_t> owned(data + 1, data + size);
    if (data[0] & 0x80) {
        const PacketObfuscation obf;
        std::size_t pos = 0;
        while (owned.size() - pos >= 4) {
            std::int32_t plainSize = 0;
            std::memcpy(&plainSize, owned.data() + pos, 4);
            const std::size_t n = plainSize < 4 ? 4
                                                : std::min<std::size_t>(static_cast<std::size_t>(plainSize),
                                                                        owned.size() - pos);
            obf.EncodeFrame(std::span<std::uint8_t>(owned).subspan(pos, n));
            pos += n;
        }
    }
    FrameCutter cutter;
    std::span<const std::uint8_t> stream = owned;
    while (!stream.empty() && !cutter.HasError()) {
        const std::size_t n = std::min(step, stream.size());
        cutter.Feed(stream.first(n), [](std::span<const std::uint8_t> frame) {
            if (frame.size() < 4 || frame.size() > FrameCutter::kBufferSize) std::abort();
            std::int32_t plainSize = 0;
            std::memcpy(&plainSize, frame.data(), 4);
            if (plainSize != static_cast<std::int32_t>(frame.size())) std::abort();
            ReadByCode(frame);
        });
        stream = stream.subspan(n);
    }
    return 0;
}
