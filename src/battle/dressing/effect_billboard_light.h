#pragma once

#include "battle/camera_facing_billboard.h"
#include "battle/dressing/character_light.h"
#include "engine/component.h"

namespace engine {
class Random;
}

namespace quor {

// A camera-facing glow that blinks: every m_itemLight.m_blinkRate seconds of game time its
// sprite's colour becomes the light's colour brightened or darkened by one random amount in
// [-m_blinkRandomRange, +m_blinkRandomRange], alpha 1.
class EffectBillboardLight : public engine::Cloneable<EffectBillboardLight, CameraFacingBillboard> {
public:
    ItemLight m_itemLight;
    float m_lightBlinkRate = 0.1f;
    float m_nextLightBlink = 0.0f;

    // The random source of the blinking (the default generator when none is set).
    static void SetRandom(engine::Random* random);

    void OnFrame() override;
};

}  // namespace quor
