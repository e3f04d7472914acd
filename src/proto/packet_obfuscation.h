#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
        if (frame.size() > kKeyLength * kRepeats) {
            CalcXor(frame, 0, static_cast<int>(frame.size()));
            return;
        }
        // Most frames are short: one pass over the repeated key from its start.
        std::uint8_t* p = frame.data();
        XorBlock(p, stream_.data(), frame.size());
    }
    void DecodeFrame(std::span<std::uint8_t> frame) const { EncodeFrame(frame); }

    // p[j] ^= s[j] for j < n, eight bytes at a time.
    static void XorBlock(std::uint8_t* p, const std::uint8_t* s, std::size_t n) {
        std::size_t j = 0;
        for (; j + 8 <= n; j += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, p + j, 8);
            std::memcpy(&b, s + j, 8);
            a ^= b;
            std::memcpy(p + j, &a, 8);
        }
        for (; j < n; ++j) p[j] ^= s[j];
    }

    // Decodes a whole obfuscated frame of n bytes from src into dst (which may not overlap it).
    void DecodeFrameInto(const std::uint8_t* src, std::uint8_t* dst, std::size_t n) const {
        if (n > kKeyLength * kRepeats) {
            std::memcpy(dst, src, n);
            CalcXor(std::span<std::uint8_t>(dst, n), 0, static_cast<int>(n));
            return;
        }
        const std::uint8_t* s = stream_.data();
        auto word = [&](std::size_t j) {
            std::uint64_t a, b;
            std::memcpy(&a, src + j, 8);
            std::memcpy(&b, s + j, 8);
            a ^= b;
            std::memcpy(dst + j, &a, 8);
        };
        if (n < 8) {
            for (std::size_t j = 0; j < n; ++j) dst[j] = src[j] ^ s[j];
            return;
        }
        std::size_t j = 0;
        for (; j + 8 <= n; j += 8) word(j);
        // The last bytes as one word ending at the frame's end (it overlaps bytes already done,
        // writing them the same again).
        if (j < n) word(n - 8);
    }

    // The plain Size of the obfuscated frame starting at p (4 bytes readable there).
    std::int32_t PeekSize(const std::uint8_t* p) const {
        std::uint32_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, p, 4);
            v ^= sizeKey_;
        } else {
            for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i] ^ stream_[i]) << (8 * i);
        }
        return static_cast<std::int32_t>(v);
    }

private:
    static constexpr std::size_t kKeyLength = ObfuscationKey::kLength;
    static constexpr std::size_t kRepeats = 16;
    // The key repeated, so that long runs XOR in blocks the compiler can vectorise.
    std::array<std::uint8_t, kKeyLength*(kRepeats + 1)> stream_{};
    std::uint32_t sizeKey_ = 0;  // the key's first 4 bytes as one word in the host's order
};

}  // namespace quor
