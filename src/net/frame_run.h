#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "proto/packet_obfuscation.h"

namespace quor {

// The frames of one receive as they arrived (obfuscated), back to back in the receive buffer
// itself, each exactly as long as its Size field says (4 to 8,192 bytes). The socket thread cuts
// them and hands the whole buffer to the receive queue, which decodes each frame as it hands it
// to its handler: no frame needs memory of its own, and the threads exchange one buffer per
// receive instead of one vector per frame.
struct FrameRun {
    // One receive's frames always fit: the receive buffer holds at most this many bytes.
    static constexpr std::size_t kCapacity = 8192;

    std::vector<std::uint8_t> bytes;  // kept at its full size; [0, used) holds the frames
    std::size_t used = 0;
    std::size_t frames = 0;
    std::shared_ptr<const PacketObfuscation> obfuscation;  // the connection's

    bool Fits(std::size_t n) const { return bytes.size() - used >= n; }
    // Room for the next frame of n bytes (Fits(n) must hold).
    std::uint8_t* Append(std::size_t n) {
        std::uint8_t* p = bytes.data() + used;
        used += n;
        ++frames;
        return p;
    }
    void Clear() {
        used = 0;
        frames = 0;
    }

    // The plain Size of the frame starting at p.
    std::size_t SizeAt(const std::uint8_t* p) const {
        return static_cast<std::size_t>(obfuscation->PeekSize(p));
    }
    // The frame starting at p, decoded into out (its size set to the frame's).
    std::size_t DecodeAt(const std::uint8_t* p, std::vector<std::uint8_t>& out) const {
        const std::size_t size = SizeAt(p);
        out.resize(size);
        obfuscation->DecodeFrameInto(p, out.data(), size);
        return size;
    }
};

}  // namespace quor
