/*
 * Passes the screen's calls on to a wheel and an arrow that OnCreate looks up among the object's
 * children. Both are held as Refs and fetched again at each use, so a missing part turns a setter
 * into a no-op and a getter into its fallback value.
 */
#include "modes/roulette_wheel.h"

#include "engine/object.h"

namespace quor {

RouletteWheel::RouletteWheel() {
    // The wheel's board-change clips refresh the slot icons by an event.
    OnMessage("UpdateSlotIcon", &RouletteWheel::UpdateSlotIcon);
}

void RouletteWheel::OnCreate() {
    wheel_ = object().GetComponentInChildren<GWheel>(true);
    arrow_ = object().GetComponentInChildren<WheelArrow>(true);
}

WheelArrow::State RouletteWheel::ARROW_STATE() const {
    const WheelArrow* a = arrow_.Get();
    return a ? a->STATE() : WheelArrow::State::None;
}

GWheel::MODE RouletteWheel::WHEEL_MODE() const {
    const GWheel* w = wheel_.Get();
    return w ? w->WHEEL_MODE() : GWheel::MODE::NONE;
}

int RouletteWheel::BOARDTYPE() const {
    const GWheel* w = wheel_.Get();
    return w ? w->BOARDTYPE() : -1;
}

// Each part is written on its own, but the getter reads the wheel alone: with only an arrow
// present, the value written here still reads back as -1.
void RouletteWheel::BOARDTYPE(int type) {
    if (GWheel* w = wheel_.Get()) w->BOARDTYPE(type);
    if (WheelArrow* a = arrow_.Get()) a->BOARDTYPE(type);
}

void RouletteWheel::UpdateSlotIcon() {
    // Applies the board type the wheel already has, so the clip event needs no argument.
    if (GWheel* w = wheel_.Get()) w->SetSlotIcon(w->BOARDTYPE());
}

void RouletteWheel::SetActiveCoin(int enable) {
    if (WheelArrow* a = arrow_.Get()) a->SetActiveCoin(enable);
}

void RouletteWheel::SetHiddecModeSound(bool bHidden) {
    if (GWheel* w = wheel_.Get()) w->bHiddenSelected = bHidden;
}

void RouletteWheel::Run() {
    GWheel* w = wheel_.Get();
    WheelArrow* a = arrow_.Get();
    // Checked before anything is written, so a missing part leaves the other one unchanged.
    if (!w || !a) return;
    w->TargetNumber(targetIndex_);
    a->ARROWANIMATION_SPEEDRATE(ArrowAnimationSpeedRate);
    a->LOOPSPEED(loopSpeed);
    a->LOOPSPINTIME(loopSpinTime);
    a->LASTTIME(lastSpinTime);
    a->LASTSPINNUM(lastSpinMinNum);
    // Comes last, after the target slot and all spin settings have been handed over.
    a->InsertCoin();
}

void RouletteWheel::SetState(WheelArrow::State s) {
    if (WheelArrow* a = arrow_.Get()) a->SetState(s);
}

}  // namespace quor
