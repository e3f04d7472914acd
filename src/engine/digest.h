#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

// A 64-bit FNV-1a digest of a sequence of values, each ended by a separator, for run summaries
// that must change when what they sum up changes. Not for security.
class Digest {
public:
    void Add(std::string_view text) {
        for (unsigned char c : text) Byte(c);
        Byte(0x1f);
    }
    void Add(std::int64_t v) { Add(std::string_view(std::to_string(v))); }
    // A float by its exact bits (the same value always gives the same bytes).
    void AddBits(float v) {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<std::int64_t>(bits));
    }
    std::string Hex() const { return fmt::format("{:016x}", h_); }

private:
    void Byte(unsigned char c) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace engine
