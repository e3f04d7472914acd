#pragma once

// The hit blink of a character: "StartBlink" (sent by the battle to a struck figure) colours
// every material of the figure's renderers with the blink colour for m_lightBlinkTime seconds of
// game time, and with Invert set also switches the materials' invert flag. A blink started
// during a blink extends it. While the game is paused (time scale 0) a blink neither starts by
// key nor ends. Materials are written only when a blink starts or ends.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/kept_components.h"
#include "engine/ref.h"

namespace engine {
class Renderer;
}

namespace quor {

class ZzzCharacter;

class BlinkEffect : public engine::Cloneable<BlinkEffect> {
public:
    static constexpr const char* kBlinkColor = "_BlinkColor";
    static constexpr const char* kInvert = "_Invert";

    // The assembly's adder: a blink on the set-up's character with its blink colour, time and
    // invert switch.
    static engine::Component* AddTo(ZzzCharacter& setup);

    void StartBlink();
    void SetBlink(bool inOn);

    void OnCreate() override;
    void OnFrame() override;

    bool IsBlinking() const { return m_bBlink; }

    glm::vec4 m_blinkColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_lightBlinkTime = 0.1f;
    bool Invert = false;
    float m_nextLightBlink = 0.0f;
    bool m_bBlink = false;

private:
    // The renderers of the figure (active ones): a struck figure blinks on and off many times,
    // and walking the whole model for them cost more than colouring its materials.
    engine::KeptComponents<engine::Renderer> renderers_;
};

}  // namespace quor
