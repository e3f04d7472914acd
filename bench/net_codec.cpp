// Encoding and decoding of three frames next to a plain copy of the same bytes: the character
// answer with its equipment, the whole-inventory notification with a full run of items, and the
// heartbeat. After the runs a table gives ns per frame and the ratio to the copy.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "proto/frame_cutter.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"

namespace {

using namespace quor;

// The most items one 8,192-byte frame can carry.
constexpr std::size_t kFullInventory =
    (FrameCutter::kBufferSize - WireSize<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>) /
    WireSize<MobileItemPacketData>;

// The fixed message and the equipment that follows it on the wire. The length of equip is part of
// its type, so Decode needs no count to know how much to read.
struct CharacterFrame {
    MSG_E_S_ANS_CHARACTER msg = NetUtil::NewMessage<MSG_E_S_ANS_CHARACTER>();
    std::array<EQUIITEMDATA, MsgRuns::kCharacterEquipment> equip{};
};

struct InventoryFrame {
    MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL msg =
        NetUtil::NewMessage<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
    std::vector<MobileItemPacketData> items;
};

CharacterFrame MakeCharacter() {
    CharacterFrame f;
    f.msg.btResult = 1;
    f.msg.nUUID = 123456;
    (void)f.msg.CharName.Set("Benchmark");
    f.msg.Class = 3;
    f.msg.Level = 402;
    for (std::size_t i = 0; i < f.equip.size(); ++i)
        f.equip[i] = {static_cast<std::uint16_t>(512 * 2 + i), 7};
    return f;
}

InventoryFrame MakeInventory() {
    InventoryFrame f;
    // Decode passes this count to ReadRun, so it has to equal items.size(); here both come from
    // kFullInventory. The record fields cycle with periods of 9, 16, 99 and 2, so neighbours
    // differ: the record at index 20 gets 8706, 4, 21 and 0 after its index.
    f.msg.wMobileItemCount = static_cast<std::uint16_t>(kFullInventory);
    for (std::size_t i = 0; i < kFullInventory; ++i)
        f.items.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(512 * 17 + i % 9),
                           static_cast<std::uint8_t>(i % 16), static_cast<std::uint8_t>(1 + i % 99),
                           static_cast<std::uint8_t>(i % 2)});
    return f;
}

// Writes the fixed part, then the equipment, and returns the frame length from FinishFrame, which
// Register uses to size its sample. The order has to match the reads in Decode.
std::size_t Encode(const CharacterFrame& f, std::span<std::uint8_t> out) {
    WireWriter w(out);
    w.Write(f.msg);
    w.Write(f.equip);
    return w.FinishFrame();
}
std::size_t Encode(const InventoryFrame& f, std::span<std::uint8_t> out) {
    WireWriter w(out);
    w.Write(f.msg);
    w.WriteRun(f.items);
    return w.FinishFrame();
}
std::size_t Encode(const MSG_E_C_NOTIFY_HEARTBEAT& f, std::span<std::uint8_t> out) {
    WireWriter w(out);
    w.Write(f);
    return w.FinishFrame();
}

// The results of the single reads are not looked at; ok() is asked once at the end for both.
bool Decode(std::span<const std::uint8_t> in, CharacterFrame& f) {
    WireReader r(in);
    r.Read(f.msg);
    r.Read(f.equip);
    return r.ok();
}
bool Decode(std::span<const std::uint8_t> in, InventoryFrame& f) {
    WireReader r(in);
    // The fixed part must be read first, since it fills wMobileItemCount, which sets the length of
    // the run read next.
    r.Read(f.msg);
    r.ReadRun(f.items, f.msg.wMobileItemCount);
    return r.ok();
}
bool Decode(std::span<const std::uint8_t> in, MSG_E_C_NOTIFY_HEARTBEAT& f) {
    WireReader r(in);
    return r.Read(f);
}

template <class F>
void Register(const std::string& name, F frame) {
    // One buffer per frame type F, as the static belongs to the template instance. Only its first
    // bytes.size() bytes hold the frame, and those are copied out as the sample.
    static std::array<std::uint8_t, FrameCutter::kBufferSize> scratch{};
    std::vector<std::uint8_t> bytes(Encode(frame, scratch));
    std::memcpy(bytes.data(), scratch.data(), bytes.size());
    const auto n = static_cast<std::int64_t>(bytes.size());

    // The lambdas capture by value, since they run from RunSpecifiedBenchmarks in main, after
    // Register has returned. The suffixes /copy, /encode and /decode are the keys PrintRatios
    // looks up.
    benchmark::RegisterBenchmark((name + "/copy").c_str(), [bytes, n](benchmark::State& st) {
        std::array<std::uint8_t, FrameCutter::kBufferSize> out;
        for (auto _ : st) {
            benchmark::DoNotOptimize(bytes.data());
            std::memcpy(out.data(), bytes.data(), bytes.size());
            benchmark::ClobberMemory();
        }
        st.SetBytesProcessed(st.iterations() * n);
    });
    benchmark::RegisterBenchmark((name + "/encode").c_str(), [frame, n](benchmark::State& st) {
        std::array<std::uint8_t, FrameCutter::kBufferSize> out;
        for (auto _ : st) {
            // Letting the address escape, together with ClobberMemory, makes the compiler assume
            // the frame may have changed, so it cannot encode once and reuse the result.
            benchmark::DoNotOptimize(&frame);
            benchmark::DoNotOptimize(Encode(frame, out));
            benchmark::ClobberMemory();
        }
        st.SetBytesProcessed(st.iterations() * n);
    });
    benchmark::RegisterBenchmark((name + "/decode").c_str(), [bytes, n](benchmark::State& st) {
        F into;
        Decode(bytes, into);  // warm: a run's storage is reused from frame to frame, as a handler would
        for (auto _ : st) {
            benchmark::DoNotOptimize(bytes.data());
            benchmark::DoNotOptimize(Decode(bytes, into));
            benchmark::ClobberMemory();
        }
        st.SetBytesProcessed(st.iterations() * n);
    });
}

// Keeps every run's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps single runs and leaves out aggregates such as the mean. With repetitions the last run
    // replaces the earlier ones of the same name. The time is per iteration in the benchmark's
    // unit, nanoseconds by default.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) ns_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios(const std::vector<std::string>& frames) const {
        std::printf("\n%-12s %12s %12s %8s %12s %8s\n", "frame", "copy ns", "encode ns", "x copy",
                    "decode ns", "x copy");
        for (const auto& f : frames) {
            auto get = [&](const char* what) {
                auto it = ns_.find(f + "/" + what);
                return it == ns_.end() ? 0.0 : it->second;
            };
            const double c = get("copy"), e = get("encode"), d = get("decode");
            // A benchmark that did not run, for instance because of a filter, reads as 0.0;
            // without a copy time there is nothing to divide by, so the row is dropped. With copy
            // 50, encode 120 and decode 80 the ratios print as 2.40 and 1.60.
            if (c <= 0) continue;
            std::printf("%-12s %12.1f %12.1f %8.2f %12.1f %8.2f\n", f.c_str(), c, e, e / c, d, d / c);
        }
    }

private:
    std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
    // Registration has to come before RunSpecifiedBenchmarks, and the names must be the ones
    // passed to PrintRatios, or their rows go missing.
    Register("character", MakeCharacter());
    Register("inventory", MakeInventory());
    Register("heartbeat", NetUtil::NewMessage<MSG_E_C_NOTIFY_HEARTBEAT>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({"character", "inventory", "heartbeat"});
    benchmark::Shutdown();
    return 0;
}
