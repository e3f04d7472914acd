#include "proto/packet_obfuscation.h"

#include <algorithm>
#include <cstring>

namespace quor {

PacketObfuscation::PacketObfuscation(const ObfuscationKey& key) {
    for (std::size_t i = 0; i < stream_.size(); ++i) stream_[i] = key[i % kKeyLength];
    std::memcpy(&sizeKey_, stream_.data(), 4);
}

void PacketObfuscation::CalcXor(std::span<std::uint8_t> packet, int packetOffset, int packetLen) const {
    if (packetLen <= 0) return;
    std::size_t left = std::min(packet.size(), static_cast<std::size_t>(packetLen));
    const int k = packetOffset % static_cast<int>(kKeyLength);
    std::size_t start = static_cast<std::size_t>(k < 0 ? k + static_cast<int>(kKeyLength) : k);
    std::uint8_t* p = packet.data();
    constexpr std::size_t kBlock = kKeyLength * kRepeats;
    while (left > 0) {
        // stream_[start ... start + n) is the key from index start on, n <= kBlock.
        const std::size_t n = std::min(left, kBlock);
        XorBlock(p, stream_.data() + start, n);
        p += n;
        left -= n;
        // kBlock is a whole number of key lengths, so the next block starts at the same key index.
    }
}

}  // namespace quor
