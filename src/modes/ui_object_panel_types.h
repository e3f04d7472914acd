#pragma once

namespace quor {

// The overlay effects over a world object (UIObjectPanel::AddEffect).
struct UIObjectPanelTypes {
    enum class EffectKind : int { MISSION2 = 0 };
};

}  // namespace quor
