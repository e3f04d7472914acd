#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

// The 32 object layers: a name for each (empty when unused) and the collision matrix that says
// which layers may meet in triggers. Masks have bit (1 << layer) set for each layer they take in.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    // Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named;
    // every pair of layers meets.
    Layers();

    // Names a layer (0..31); false for a layer out of range or a name another layer has.
    bool SetName(int layer, std::string_view name);
    // The layer's name, empty when unnamed or out of range.
    const std::string& Name(int layer) const;
    // The layer of that name, or -1.
    int FromName(std::string_view name) const;
    // The mask of the named layers; unknown names add nothing.
    std::uint32_t Mask(std::initializer_list<std::string_view> names) const;
    static std::uint32_t MaskOf(int layer) {
        return layer >= 0 && layer < kCount ? (1u << static_cast<unsigned>(layer)) : 0u;
    }

    // Whether colliders on the two layers may meet (symmetric).
    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
    // The layers layer `a` meets, as a mask.
    std::uint32_t CollisionMask(int a) const;
    // Moves on with each change of the matrix.
    std::uint64_t matrix_version() const { return matrix_version_; }

private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> matrix_;
    std::uint64_t matrix_version_ = 0;
};

}  // namespace engine::physics
