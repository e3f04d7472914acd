#include "core/ui/ui_ex_time_fill_amount.h"

#include "engine/object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"

namespace quor {

void UIExTimeFillAmount::SetFillAmountTime(float target) {
    auto* tex = GetComponent<engine::ui::Texture>();
    auto* spr = GetComponent<engine::ui::Sprite>();
    if ((tex && tex->FillAmount() == target) || (!tex && spr && spr->FillAmount() == target)) return;
    if (routine_) StopRoutine(routine_);
    routine_ = 0;
    routine_ = StartRoutine(Fill(target));
}

engine::Routine UIExTimeFillAmount::Fill(float target) {
    for (;;) {
        if (auto* tex = GetComponent<engine::ui::Texture>()) {
            tex->SetFillAmount(tex->FillAmount() + time);
            if (tex->FillAmount() >= target) {
                tex->SetFillAmount(target);
                break;
            }
        } else if (auto* spr = GetComponent<engine::ui::Sprite>()) {
            spr->SetFillAmount(spr->FillAmount() + time);
            if (spr->FillAmount() >= target) {
                spr->SetFillAmount(target);
                break;
            }
        } else {
            break;
        }
        co_await engine::WaitSeconds(0.01f);
    }
    routine_ = 0;
}

}  // namespace quor
