/*
 * Animates a progress bar's fill with a routine that adds a fixed step until the target is
 * reached.
 */
#include "core/ui/ui_ex_time_fill_amount.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/world.h"

namespace quor {

bool UIExTimeFillAmount::IsFilling() const {
    return routine_ != 0 && world().scheduler().IsRunning(routine_);
}

void UIExTimeFillAmount::SetFillAmountTime(float target) {
    // A target of 1.4 becomes 1 and one of -0.2 becomes 0.
    target = std::clamp(target, 0.0f, 1.0f);
    auto* tex = GetComponent<engine::ui::Texture>();
    auto* sprite = GetComponent<engine::ui::Sprite>();
    if ((tex && tex->FillAmount() == target) || (sprite && sprite->FillAmount() == target)) return;
    if (routine_ != 0) StopRoutine(routine_);
    routine_ = 0;
    routine_ = StartRoutine(Fill(target));
}

engine::Routine UIExTimeFillAmount::Fill(float target) {
    engine::Ref<UIExTimeFillAmount> self(this);
    for (;;) {
        // Checked after every wait, before any member is used, as the component may have gone
        // meanwhile.
        if (!self) co_return;
        engine::ui::BasicSprite* widget = GetComponent<engine::ui::Texture>();
        if (!widget) widget = GetComponent<engine::ui::Sprite>();
        // Nothing to fill: the routine ends instead of waiting forever.
        if (!widget) break;
        widget->SetFillAmount(widget->FillAmount() + time);
        // Overshoot is cut back to the exact target: 0.50 plus 0.01 passes 0.505 and is set to
        // 0.505. A lower target ends here at once: from 0.8 towards 0.3, the first step gives
        // 0.81, which becomes 0.3.
        if (widget->FillAmount() >= target) {
            widget->SetFillAmount(target);
            break;
        }
        co_await engine::WaitSeconds(0.01f);
    }
}

}  // namespace quor
