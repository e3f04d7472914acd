#pragma once

// The shake of the main camera: SHAKE(seconds) asks for a shake of that length.

#include "engine/component.h"

namespace quor {

class MainCameraShake : public engine::Cloneable<MainCameraShake> {
public:
    void SHAKE(float seconds) { shake_ = seconds; }
    float SHAKE() const { return shake_; }

private:
    float shake_ = 0.0f;
};

}  // namespace quor
