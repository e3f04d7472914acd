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

#include "engine/secure_wipe.h"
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

    explicit FrameCutter(PacketObfuscation obfuscation = PacketObfuscation())
        : obfuscation_(obfuscation), buffer_(kBufferSize) {}
    FrameCutter(const FrameCutter&) = default;
    FrameCutter& operator=(const FrameCutter&) = default;
    FrameCutter(FrameCutter&&) = default;
    FrameCutter& operator=(FrameCutter&&) = default;
    // The buffers may hold a received token: cleared before their memory goes.
    ~FrameCutter() {
        engine::SecureWipe(buffer_);
        engine::SecureWipe(next_);
    }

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

    // The same, handing the complete frames over as they were received (still obfuscated; decode
    // each with DecodeFrameInto) in the buffer itself: when the receive completed any,
    // ready(buffer, bytes, frames) is called with the buffer whose first `bytes` bytes are those
    // `frames` frames back to back. The callee may swap the buffer for another of kBufferSize
    // bytes (it gets the frames without a copy) or leave it; the bytes of a frame still incomplete
    // have already moved to the buffer the cutter goes on with.
    template <class Ready>
    bool CommitRun(std::size_t n, Ready&& ready) {
        std::size_t end = 0;
        std::size_t frames = 0;
        std::size_t start = 0;
        const bool ok = Scan(
            n,
            [&](const std::uint8_t* frame, std::size_t whole) {
                end = static_cast<std::size_t>(frame - buffer_.data()) + whole;
                ++frames;
            },
            start);
        if (frames == 0) {
            if (ok) Consume(start);
            return ok;
        }
        // The frames stay where they are; the rest moves to the other buffer, which becomes ours.
        if (next_.size() != kBufferSize) next_.assign(kBufferSize, 0);
        const std::size_t rest = ok ? held_ - start : 0;
        if (rest > 0) std::memcpy(next_.data(), buffer_.data() + start, rest);
        held_ = rest;
        buffer_.swap(next_);
        ready(next_, end, frames);
        return ok;
    }

    bool HasError() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Bytes of an incomplete frame held for the next receive.
    std::size_t Buffered() const { return held_; }
    // Times the buffered bytes were discarded for a Size below 4.
    std::size_t Discards() const { return discards_; }
    void Reset();

private:
    // Finds every whole frame of the buffer and hands its obfuscated bytes to take, then drops
    // what was done with.
    template <class Take>
    bool Cut(std::size_t n, Take&& take) {
        std::size_t start = 0;
        if (!Scan(n, take, start)) return false;
        Consume(start);
        return true;
    }

    // The same, leaving the buffer as it is: start is set to the bytes done with (the frames
    // handed over and any discarded bytes). False in the error state.
    template <class Take>
    bool Scan(std::size_t n, Take&& take, std::size_t& start) {
        if (HasError()) return false;
        held_ += std::min(n, kBufferSize - held_);
        start = 0;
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
        return true;
    }

    void Fail(std::int32_t size);
    // Drops the first n buffered bytes, moving the rest to the start.
    void Consume(std::size_t n);

    PacketObfuscation obfuscation_;
    std::vector<std::uint8_t> buffer_;  // kBufferSize bytes
    std::vector<std::uint8_t> next_;    // CommitRun: the buffer to go on with
    std::size_t held_ = 0;
    std::size_t discards_ = 0;
    std::string error_;
};

}  // namespace quor
