/*
 * Recolours the glow on a game-time timer after the base class has done its own frame work. The
 * random source is one pointer shared by all glows and not owned here.
 */
#include "battle/dressing/effect_billboard_light.h"

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace quor {

namespace {
engine::Random*& RandomSource() {
    static engine::Random* r = nullptr;
    return r;
}
}  // namespace

void EffectBillboardLight::SetRandom(engine::Random* random) { RandomSource() = random; }

void EffectBillboardLight::OnFrame() {
    CameraFacingBillboard::OnFrame();
    const float now = world().clock().GameTimeSeconds();
    if (now <= m_nextLightBlink) return;
    // Counted from now, so a long frame gives one blink: at 0.25 with rate 0.1, the next comes
    // after 0.35.
    m_nextLightBlink = now + m_itemLight.m_blinkRate;
    engine::Random& random = RandomSource() ? *RandomSource() : engine::DefaultRandom();
    const float range = m_itemLight.m_blinkRandomRange;
    const float d = random.Range(-range, range);
    const glm::vec4& c = m_itemLight.m_color;
    if (auto* r = object().GetComponentInChildren<engine::Renderer>(true))
        r->material().SetMainColor({c.r + d, c.g + d, c.b + d, 1.0f});
}

}  // namespace quor
