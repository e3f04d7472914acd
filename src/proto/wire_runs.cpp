#include "proto/wire_runs.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUOR_WIRE_RUNS_AVX512 1
#endif

namespace quor::wire {

#if defined(QUOR_WIRE_RUNS_AVX512)
namespace {

constexpr std::size_t kWire = 7;
constexpr std::size_t kMem = 8;
constexpr __mmask64 kWireMask = (__mmask64{1} << (8 * kWire)) - 1;  // 56 bytes: 8 values

bool HasAvx512bw() {
    static const bool has = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f");
    return has;
}

// Memory to wire: in every 16-byte lane the two values' 7 bytes move together (14 bytes), then
// the lanes' 7 words each are gathered into 28 words (56 bytes).
struct StoreTables {
    alignas(64) std::int8_t bytes[64];
    alignas(64) std::int16_t words[32];
    StoreTables() {
        for (int l = 0; l < 4; ++l)
            for (int j = 0; j < 16; ++j)
                bytes[16 * l + j] = static_cast<std::int8_t>(j < 7 ? j : j < 14 ? j + 1 : -128);
        for (int j = 0; j < 32; ++j) words[j] = static_cast<std::int16_t>(j < 28 ? (j / 7) * 8 + j % 7 : 7);
    }
};
// Wire to memory: the reverse; padding bytes become 0.
struct LoadTables {
    alignas(64) std::int8_t bytes[64];
    alignas(64) std::int16_t words[32];
    LoadTables() {
        for (int l = 0; l < 4; ++l)
            for (int j = 0; j < 16; ++j)
                bytes[16 * l + j] = static_cast<std::int8_t>(j % 8 < 7 ? (j / 8) * 7 + j % 8 : -128);
        for (int j = 0; j < 32; ++j)
            words[j] = static_cast<std::int16_t>(j % 8 < 7 ? (j / 8) * 7 + j % 8 : 0);
    }
};

__attribute__((target("avx512f,avx512bw"))) std::size_t Store512(const std::uint8_t* in, std::size_t n,
                                                                 std::uint8_t* p) {
    static const StoreTables t;
    const __m512i s = _mm512_load_si512(t.bytes), q = _mm512_load_si512(t.words);
    std::size_t i = 0;
    // Stored masked to the 56 wire bytes: a full 64-byte store overlapping the next one is slower.
    for (; i + 8 <= n; i += 8) {
        const __m512i x =
            _mm512_permutexvar_epi16(q, _mm512_shuffle_epi8(_mm512_loadu_si512(in + i * kMem), s));
        _mm512_mask_storeu_epi8(p + i * kWire, kWireMask, x);
    }
    return i;
}

__attribute__((target("avx512f,avx512bw"))) std::size_t Load512(std::uint8_t* out, std::size_t n,
                                                                const std::uint8_t* p) {
    static const LoadTables t;
    const __m512i s = _mm512_load_si512(t.bytes), q = _mm512_load_si512(t.words);
    std::size_t i = 0;
    // A full 64-byte load reads 8 bytes past the 8 values' 56; while two more values follow, they
    // are inside the run. The last group is loaded masked.
    for (; i + 10 <= n; i += 8) {
        const __m512i x =
            _mm512_shuffle_epi8(_mm512_permutexvar_epi16(q, _mm512_loadu_si512(p + i * kWire)), s);
        _mm512_storeu_si512(out + i * kMem, x);
    }
    for (; i + 8 <= n; i += 8) {
        const __m512i x = _mm512_shuffle_epi8(
            _mm512_permutexvar_epi16(q, _mm512_maskz_loadu_epi8(kWireMask, p + i * kWire)), s);
        _mm512_storeu_si512(out + i * kMem, x);
    }
    return i;
}

}  // namespace

std::size_t StoreRuns8x7(const void* items, std::size_t n, std::uint8_t* p) {
    if (n < 8 || !HasAvx512bw()) return 0;
    return Store512(static_cast<const std::uint8_t*>(items), n, p);
}

std::size_t LoadRuns8x7(void* items, std::size_t n, const std::uint8_t* p) {
    if (n < 8 || !HasAvx512bw()) return 0;
    return Load512(static_cast<std::uint8_t*>(items), n, p);
}

#else

std::size_t StoreRuns8x7(const void*, std::size_t, std::uint8_t*) { return 0; }
std::size_t LoadRuns8x7(void*, std::size_t, const std::uint8_t*) { return 0; }

#endif

}  // namespace quor::wire
