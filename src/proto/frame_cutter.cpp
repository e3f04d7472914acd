#include "proto/frame_cutter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "proto/wire_traits.h"

namespace quor {

bool FrameCutter::Feed(std::span<const std::uint8_t> bytes, const FrameFn& onFrame) {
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

std::vector<std::vector<std::uint8_t>> FrameCutter::Feed(std::span<const std::uint8_t> bytes) {
    std::vector<std::vector<std::uint8_t>> frames;
    Feed(bytes, [&frames](std::span<const std::uint8_t> f) { frames.emplace_back(f.begin(), f.end()); });
    return frames;
}

std::span<std::uint8_t> FrameCutter::FreeSpace() {
    if (HasError()) return {};
    return std::span<std::uint8_t>(buffer_).subspan(held_);
}

bool FrameCutter::Commit(std::size_t n, const FrameFn& onFrame) {
    if (HasError()) return false;
    held_ += std::min(n, kBufferSize - held_);
    return Cut(onFrame);
}

bool FrameCutter::Cut(const FrameFn& onFrame) {
    std::size_t start = 0;
    while (held_ - start >= sizeof(std::int32_t)) {
        std::uint8_t* frame = buffer_.data() + start;
        std::array<std::uint8_t, 4> sizeBytes;
        std::memcpy(sizeBytes.data(), frame, 4);
        obfuscation_.decodingHeader(sizeBytes, 4);
        std::int32_t size = 0;
        wire::Load(size, sizeBytes.data());
        if (size < kMinFrameSize || size > kMaxFrameSize) {
            error_ = fmt::format("frame size {} outside {} ... {}", size, kMinFrameSize, kMaxFrameSize);
            held_ = 0;
            return false;
        }
        const auto whole = static_cast<std::size_t>(size);
        if (held_ - start < whole) break;
        std::memcpy(frame, sizeBytes.data(), 4);
        obfuscation_.decodingData(std::span<std::uint8_t>(frame + 4, whole - 4), size - 4);
        onFrame(std::span<const std::uint8_t>(frame, whole));
        start += whole;
    }
    if (start > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start, held_ - start);
        held_ -= start;
    }
    return true;
}

void FrameCutter::Reset() {
    held_ = 0;
    error_.clear();
}

}  // namespace quor
