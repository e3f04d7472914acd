/*
 * Shakes an object by placing it at a new random offset in each late update while shake time is
 * left. SHAKE sets the time, OnLateFrame spends it and then clears the state once, and switching
 * the component on or off cancels a running shake.
 */
#include "battle/main_camera_shake.h"

#include "battle/follow_camera.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"

namespace quor {

void MainCameraShake::SHAKE(float seconds) {
    shake_ = seconds;
    if (seconds > 0.0f) isShakeMode_ = true;
}

FollowCamera* MainCameraShake::followCamera() const { return followCamera_.Get(); }

engine::Object* MainCameraShake::Shaken() const {
    engine::Object* o = camTransform.Get();
    return o ? o : &object();
}

void MainCameraShake::OnBegin() { followCamera_ = object().GetComponent<FollowCamera>(); }

void MainCameraShake::OnActivated() {
    isShakeMode_ = false;
    shake_ = 0.0f;
    originalPos_ = Shaken()->Position();
}

void MainCameraShake::OnDeactivated() {
    isShakeMode_ = false;
    shake_ = 0.0f;
}

void MainCameraShake::OnLateFrame() {
    const engine::Clock& clock = world().clock();
    if (clock.TimeScale() < 1.0f) return;
    if (shake_ > 0.0f) {
        FollowCamera* follow = followCamera_.Get();
        if (!follow) return;
        // Keeps the time found when the shake began; a further SHAKE during it leaves this value
        // alone.
        if (beforeShake_ <= 0.0f) beforeShake_ = shake_;
        // Offsets start from the follow camera's own position, not the shaken one, so they never
        // add up into a drift.
        originalPos_ = follow->originPos;
        Shaken()->SetPosition(originalPos_ + engine::DefaultRandom().InsideUnitSphere() * shakeAmount);
        shake_ -= clock.DeltaSeconds() * decreaseFactor;
    } else if (isShakeMode_) {
        isShakeMode_ = false;
        shake_ = 0.0f;
        beforeShake_ = 0.0f;
    }
}

}  // namespace quor
