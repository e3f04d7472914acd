#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "proto/net_keys.h"

namespace quor {

// The repeating-key XOR over every frame. Frame byte i is XORed with key[i mod 19]; the key index
// starts again at 0 with every frame. Encoding and decoding are the same operation.
//
// One instance per connection manager, built from the configured key; it is immutable, so the
// socket threads and the main thread may share it.
class PacketObfuscation {
public:
    static constexpr int kHeaderKeyOffset = 0;  // the 4 size bytes
    static constexpr int kDataKeyOffset = 4;    // code and fields

    explicit PacketObfuscation(const ObfuscationKey& key = NetKeys::DefaultObfuscationKey());

    // packet[j] ^= key[(packetOffset + j) mod 19] for j = 0 ... packetLen - 1, never past the end of
    // packet. Nothing happens for a length of 0 or less.
    void CalcXor(std::span<std::uint8_t> packet, int packetOffset, int packetLen) const;

    // The size bytes (key offset 0).
    void encodingHeader(std::span<std::uint8_t> packet, int len) const {
        CalcXor(packet, kHeaderKeyOffset, len);
    }
    void decodingHeader(std::span<std::uint8_t> packet, int len) const {
        CalcXor(packet, kHeaderKeyOffset, len);
    }
    // The bytes after the size, passed starting at frame byte 4 (key offset 4).
    void encodingData(std::span<std::uint8_t> data, int len) const { CalcXor(data, kDataKeyOffset, len); }
    void decodingData(std::span<std::uint8_t> data, int len) const { CalcXor(data, kDataKeyOffset, len); }

    // A whole frame in place: size bytes and the rest.
    void EncodeFrame(std::span<std::uint8_t> frame) const {
        CalcXor(frame, 0, static_cast<int>(frame.size()));
    }
    void DecodeFrame(std::span<std::uint8_t> frame) const { EncodeFrame(frame); }

private:
    static constexpr std::size_t kKeyLength = ObfuscationKey::kLength;
    static constexpr std::size_t kRepeats = 16;
    // The key repeated, so that long runs XOR in blocks the compiler can vectorise.
    std::array<std::uint8_t, kKeyLength*(kRepeats + 1)> stream_{};
};

}  // namespace quor
