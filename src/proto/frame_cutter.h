#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "proto/packet_obfuscation.h"

namespace quor {

// Cuts an obfuscated byte stream into whole plain frames.
//
// Bytes go into a receive buffer of 8,192 bytes (fed as a copy, or received straight into
// FreeSpace() and then committed). Each complete frame is de-obfuscated and handed to the callback
// as its plain bytes: Size followed by code and fields. The span is valid during the call only.
//
// A Size below 4 discards every byte buffered; the next bytes received start a new frame. A Size
// of 4 to 7 is delivered as it is (a frame too short for its code; the reader refuses it). A Size
// above 8,192 cannot be received: the cutter enters its error state, delivers nothing more and
// ignores further bytes; the transport closes the connection then. Frames are delivered in
// order, each exactly once.
class FrameCutter {
public:
    static constexpr std::size_t kBufferSize = 8192;
    // The smallest frame a sender builds: Size and code.
    static constexpr std::int32_t kMinFrameSize = 8;
    // Below this the buffered bytes are discarded.
    static constexpr std::int32_t kMinReceivedSize = 4;
    static constexpr std::int32_t kMaxFrameSize = static_cast<std::int32_t>(kBufferSize);

    using FrameFn = std::function<void(std::span<const std::uint8_t> frame)>;

    explicit FrameCutter(PacketObfuscation obfuscation = PacketObfuscation()) : obfuscation_(obfuscation) {}

    // Copies bytes in and delivers every frame they complete. False once in the error state.
    template <class F>
    bool Feed(std::span<const std::uint8_t> bytes, F&& onFrame) {
        while (!bytes.empty()) {
            if (HasError()) return false;
            auto space = FreeSpace();
            const std::size_t n = std::min(space.size(), bytes.size());
            std::memcpy(space.data(), bytes.data(), n);
            bytes = bytes.subspan(n);
            if (!Commit(n, onFrame)) return false;
        }
        return !HasError();
    }
    // The same, collecting the frames.
    std::vector<std::vector<std::uint8_t>> Feed(std::span<const std::uint8_t> bytes);

    // Room for a receive straight into the buffer; never empty unless in the error state.
    std::span<std::uint8_t> FreeSpace();
    // n bytes were received into FreeSpace(); delivers every frame they complete, each as a span
    // valid during the call only.
    template <class F>
    bool Commit(std::size_t n, F&& onFrame) {
        return Cut(n, [&](std::uint8_t* frame, std::size_t whole) {
            obfuscation_.DecodeFrame(std::span<std::uint8_t>(frame, whole));
            onFrame(std::span<const std::uint8_t>(frame, whole));
        });
    }

    // The same, decoding each frame straight into the caller's memory: sink(size) returns where
    // the frame's `size` plain bytes go (valid until the next call).
    template <class Sink>
    bool CommitInto(std::size_t n, Sink&& sink) {
        return Cut(n, [&](const std::uint8_t* frame, std::size_t whole) {
            obfuscation_.DecodeFrameInto(frame, sink(whole), whole);
        });
    }

    bool HasError() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Bytes of an incomplete frame held for the next receive.
    std::size_t Buffered() const { return held_; }
    // Times the buffered bytes were discarded for a Size below 4.
    std::size_t Discards() const { return discards_; }
    void Reset();

private:
    // Finds every whole frame of the buffer and hands its obfuscated bytes to take.
    template <class Take>
    bool Cut(std::size_t n, Take&& take) {
        if (HasError()) return false;
        held_ += std::min(n, kBufferSize - held_);
        std::size_t start = 0;
        while (held_ - start >= sizeof(std::int32_t)) {
            std::uint8_t* frame = buffer_.data() + start;
            const std::int32_t size = obfuscation_.PeekSize(frame);
            if (size < kMinReceivedSize) {
                // Not a frame: everything buffered goes, the next receive starts afresh.
                ++discards_;
                start = held_;
                break;
            }
            if (size > kMaxFrameSize) {
                Fail(size);
                return false;
            }
            const auto whole = static_cast<std::size_t>(size);
            if (held_ - start < whole) break;
            take(frame, whole);
            start += whole;
        }
        Consume(start);
        return true;
    }

    void Fail(std::int32_t size);
    // Drops the first n buffered bytes, moving the rest to the start.
    void Consume(std::size_t n);

    PacketObfuscation obfuscation_;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t held_ = 0;
    std::size_t discards_ = 0;
    std::string error_;
};

}  // namespace quor
