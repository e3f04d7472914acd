/*
 * Copies cut frames out for the caller and manages the receive buffer, whose first held_ bytes are
 * still waiting.
 */
#include "proto/frame_cutter.h"

#include <fmt/format.h>

namespace quor {

std::vector<std::vector<std::uint8_t>> FrameCutter::Feed(std::span<const std::uint8_t> bytes) {
    std::vector<std::vector<std::uint8_t>> frames;
    Feed(bytes, [&frames](std::span<const std::uint8_t> f) { frames.emplace_back(f.begin(), f.end()); });
    return frames;
}

std::span<std::uint8_t> FrameCutter::FreeSpace() {
    // After an error no space is offered until Reset clears it.
    if (HasError()) return {};
    return std::span<std::uint8_t>(buffer_).subspan(held_);
}

void FrameCutter::Fail(std::int32_t size) {
    error_ = fmt::format("frame size {} above {}", size, kMaxFrameSize);
    held_ = 0;
}

void FrameCutter::Consume(std::size_t n) {
    if (n == 0) return;
    // With 12 bytes held, consuming 5 moves the last 7 to the front; consuming 12 or more just
    // empties the buffer.
    if (n < held_) std::memmove(buffer_.data(), buffer_.data() + n, held_ - n);
    held_ -= std::min(n, held_);
}

void FrameCutter::Reset() {
    held_ = 0;
    error_.clear();
}

}  // namespace quor
