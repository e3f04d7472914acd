#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
// A Size below 8 (no room for the code) or above 8,192 cannot be a frame of this protocol: the
// cutter enters its error state, delivers nothing more and ignores further bytes; the transport
// closes the connection then. Frames are delivered in order, each exactly once.
class FrameCutter {
public:
    static constexpr std::size_t kBufferSize = 8192;
    static constexpr std::int32_t kMinFrameSize = 8;
    static constexpr std::int32_t kMaxFrameSize = static_cast<std::int32_t>(kBufferSize);

    using FrameFn = std::function<void(std::span<const std::uint8_t> frame)>;

    explicit FrameCutter(PacketObfuscation obfuscation = PacketObfuscation()) : obfuscation_(obfuscation) {}

    // Copies bytes in and delivers every frame they complete. False once in the error state.
    bool Feed(std::span<const std::uint8_t> bytes, const FrameFn& onFrame);
    // The same, collecting the frames.
    std::vector<std::vector<std::uint8_t>> Feed(std::span<const std::uint8_t> bytes);

    // Room for a receive straight into the buffer; never empty unless in the error state.
    std::span<std::uint8_t> FreeSpace();
    // n bytes were received into FreeSpace(); delivers every frame they complete.
    bool Commit(std::size_t n, const FrameFn& onFrame);

    bool HasError() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Bytes of an incomplete frame held for the next receive.
    std::size_t Buffered() const { return held_; }
    void Reset();

private:
    bool Cut(const FrameFn& onFrame);

    PacketObfuscation obfuscation_;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t held_ = 0;
    std::string error_;
};

}  // namespace quor
