/*
 * Switches a figure's materials to a blink colour and back after a set time. StartBlink, reached
 * by message or by key, stores the end time and colours the materials; OnFrame compares that time
 * with game time and restores them once.
 */
#include "skills/effects/blink_effect.h"

#include "battle/zzz_character.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace quor {

engine::Component* BlinkEffect::AddTo(ZzzCharacter& setup) {
    auto* blink = setup.object().AddComponent<BlinkEffect>();
    blink->m_blinkColor = {setup.m_blinkColor.r, setup.m_blinkColor.g, setup.m_blinkColor.b,
                           setup.m_blinkColor.a};
    blink->m_lightBlinkTime = setup.m_lightBlinkTime;
    blink->Invert = setup.Invert;
    return blink;
}

void BlinkEffect::OnCreate() { OnMessage("StartBlink", &BlinkEffect::StartBlink); }

void BlinkEffect::StartBlink() {
    m_bBlink = true;
    // The end time is replaced, not added to: with 0.1 s, blinks at 10.00 and 10.05 end together
    // at 10.15.
    m_nextLightBlink = world().clock().GameTimeSeconds() + m_lightBlinkTime;
    SetBlink(true);
}

void BlinkEffect::SetBlink(bool inOn) {
    // The off state writes opaque black; it doesn't bring back a colour read from the material
    // earlier.
    const glm::vec4 colour = inOn ? m_blinkColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    for (engine::Renderer* r : renderers_.Of(object(), false))
        for (std::size_t i = 0, n = r->MaterialCount(); i < n; ++i) {
            engine::Material& m = r->MaterialInstance(i);
            // Invert must stay the same through a blink: cleared midway, it would skip the write
            // that sets the flag back to 0.
            if (Invert) m.SetFloat(kInvert, inOn ? 1.0f : 0.0f);
            m.SetColor(kBlinkColor, colour);
        }
}

void BlinkEffect::OnFrame() {
    if (world().clock().TimeScale() == 0.0f) return;
    if (const engine::Input* in = world().GetSystem<engine::Input>(); in && in->GetKeyDown("o")) StartBlink();
    if (m_bBlink && world().clock().GameTimeSeconds() >= m_nextLightBlink) {
        m_bBlink = false;
        SetBlink(false);
    }
}

}  // namespace quor
