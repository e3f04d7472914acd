/*
 * Holds the layer names and the matrix of which layers meet. Names are unique, so a lookup by name
 * has one answer, and the matrix is symmetric because SetCollide writes both rows. Out-of-range
 * layers are refused or meet nothing.
 */
#include "engine/physics/layers.h"

namespace engine::physics {

namespace {
// Name returns a reference, so the answer for a bad layer needs a string that outlives the call.
const std::string kEmpty;
bool InRange(int layer) { return layer >= 0 && layer < Layers::kCount; }
}  // namespace

Layers::Layers() {
    matrix_.fill(kAll);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

bool Layers::SetName(int layer, std::string_view name) {
    if (!InRange(layer)) return false;
    if (!name.empty()) {
        const int other = FromName(name);
        // Giving a layer its own name again is allowed; an empty name skips this test and clears
        // the entry.
        if (other >= 0 && other != layer) return false;
    }
    names_[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

const std::string& Layers::Name(int layer) const {
    return InRange(layer) ? names_[static_cast<std::size_t>(layer)] : kEmpty;
}

int Layers::FromName(std::string_view name) const {
    // Without this, an empty name would match the first unnamed layer, 3 after construction.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t m = 0;
    for (std::string_view n : names) m |= MaskOf(FromName(n));
    return m;
}

bool Layers::Collide(int a, int b) const {
    if (!InRange(a) || !InRange(b)) return false;
    return (matrix_[static_cast<std::size_t>(a)] & MaskOf(b)) != 0;
}

void Layers::SetCollide(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) return;
    auto& ra = matrix_[static_cast<std::size_t>(a)];
    auto& rb = matrix_[static_cast<std::size_t>(b)];
    // Only a real change moves the version on.
    if (Collide(a, b) == collide) return;
    ++matrix_version_;
    if (collide) {
        ra |= MaskOf(b);
        rb |= MaskOf(a);
    } else {
        ra &= ~MaskOf(b);
        rb &= ~MaskOf(a);
    }
}

std::uint32_t Layers::CollisionMask(int a) const {
    return InRange(a) ? matrix_[static_cast<std::size_t>(a)] : 0u;
}

}  // namespace engine::physics
