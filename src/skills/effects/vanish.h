#pragma once

// The fading after-image: a copy of an animated model, frozen in the source's pose, drawn at
// 1.0, 0.8, 0.5, 0.3 and 0.1 times its major colour on ticks 0.05 s apart and removed at the
// fifth tick. The tick runs on the copy's own delayed calls, so it ends with the copy.
//
// Main thread only.

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/component.h"

namespace engine {
class Animator;
}

namespace quor {

class Vanish : public engine::Cloneable<Vanish> {
public:
    static constexpr float kTick = 0.05f;

    // Starts the ticks and freezes the own animator in the source's current state and time.
    void StartUpdate(const engine::Animator* inAnimator);
    // The last clip of the source's controller whose name the current state of layer 0 answers
    // to; empty when none.
    static std::string CurrentAnimationName(const engine::Animator* inAnimator);
    void ImageProcess();
    void AutoAddRatio();
    void SetColor(const glm::vec4& inColor);

    void OnBegin() override;

    float m_ratio = 1.0f;
    glm::vec4 m_majorColor{1.0f};
    glm::vec4 m_baseColor{1.0f};
    float m_Time = 0.0f;
    float m_r = 0.0f, m_g = 0.0f, m_b = 0.0f;
    std::array<float, 5> m_ratioTable{1.0f, 0.8f, 0.5f, 0.3f, 0.1f};
    int ratioIndex = 0;

private:
    // One tick, and the next one on the fixed grid from the start (frames do not make it drift).
    void Tick(int index);
    float startedAt_ = 0.0f;
};

}  // namespace quor
