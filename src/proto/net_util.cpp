/*
 * Byte-level helpers behind NetUtil: decoding UTF-16LE bytes into text, and an in-place XOR that
 * undoes itself when run again with the same size.
 */
#include "proto/net_util.h"

#include <algorithm>
#include <array>

namespace quor {

std::u16string NetUtil::StringConvert(std::span<const std::uint8_t> bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2 + 1);
    std::size_t i = 0;
    // Low byte first: 0x41 0x00 gives U+0041.
    for (; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    if (i < bytes.size()) out.push_back(u'\uFFFD');
    return out;
}

void NetUtil::BuxConvert(std::span<std::uint8_t> bytes, int size) {
    static constexpr std::array<std::uint8_t, 3> kPattern = {0x5A, 0xC3, 0x3C};
    // A negative size would become a huge std::size_t below and cover the whole span.
    if (size <= 0) return;
    const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < n; ++i) bytes[i] ^= kPattern[i % kPattern.size()];
}

}  // namespace quor
