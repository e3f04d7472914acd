#pragma once

#include <cstdint>

namespace quor {

// The overlay effects over a world object (UIObjectPanel::AddEffect).
struct UIObjectPanelTypes {
    enum class EffectKind : int { MISSION2 = 0 };

    // What the overlay's frame pass keeps on one of its bars: whether the pass runs it, the
    // callback stage it started in (its frames begin in a later one) and the record of the object
    // it follows (0 for none). A copy (a cloned widget) starts outside any pass.
    struct PassEntry {
        bool tracked = false;
        std::uint64_t stage = 0;
        std::uint32_t target = 0;

        PassEntry() = default;
        PassEntry(const PassEntry&) {}
        PassEntry& operator=(const PassEntry&) { return *this; }
    };
};

}  // namespace quor
