/*
 * Stores the fill amount clamped to 0..1, so 1.4 becomes 1.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

namespace engine::ui {

void BasicSprite::SetFillAmount(float amount) { fill_amount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine::ui
