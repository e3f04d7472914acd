#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "modes/g_wheel.h"
#include "modes/wheel_arrow.h"

namespace quor {

// The root of the roulette wheel: the one component the roulette screen talks to. It finds the
// wheel and the arrow below itself, keeps the settings of every spin the screen starts and
// forwards board type, slot icons, coins, prize sound, spin start and arrow states.
class RouletteWheel : public engine::Component {
public:
    RouletteWheel();

    engine::Ref<GWheel> wheel_;
    engine::Ref<WheelArrow> arrow_;
    float ResultPopupDelayTime = 1.0f;
    float ArrowAnimationSpeedRate = 1.0f;
    float loopSpeed = 15.0f;
    float loopSpinTime = 1.5f;
    float lastSpinTime = 1.0f;
    int lastSpinMinNum = 1;
    int targetIndex_ = 1;

    // None without an arrow; NONE without a wheel.
    WheelArrow::State ARROW_STATE() const;
    GWheel::MODE WHEEL_MODE() const;
    // The wheel's board type, -1 without a wheel; writing sets the wheel's and the arrow's.
    int BOARDTYPE() const;
    void BOARDTYPE(int type);

    void UpdateSlotIcon();
    void SetActiveCoin(int enable);
    void SetHiddecModeSound(bool bHidden);
    // A spin onto slot targetIndex_ with this object's settings (needs the wheel and the arrow).
    void Run();
    void SetState(WheelArrow::State s);

    void OnCreate() override;
};

}  // namespace quor
