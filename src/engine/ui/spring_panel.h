#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {
class Object;
}

namespace engine::ui {

// Moves a panel's object smoothly to a target local position, in real time: each frame it covers
// the fraction 1 - exp(-strength * dt) of the remaining way and snaps when within 0.001. The
// panel's clip offset moves the opposite way, so the clip window stays where it is on screen while
// the content slides under it. Runs the finish handler (once) on arrival.
class SpringPanel : public Cloneable<SpringPanel> {
public:
    // Starts (or retargets) the spring on the panel object, adding the component when missing.
    static SpringPanel* Begin(Object& panel_object, const glm::vec3& target, float strength);

    const glm::vec3& Target() const { return target_; }
    float Strength() const { return strength_; }
    bool IsRunning() const { return running_; }
    void Stop() { running_ = false; }
    void SetOnFinished(std::function<void()> f) { on_finished_ = std::move(f); }

    // One step of `seconds` (OnLateFrame calls it with the real delta).
    void Advance(float seconds);
    void OnLateFrame() override;

private:
    glm::vec3 target_{0.0f};
    float strength_ = 10.0f;
    bool running_ = false;
    std::function<void()> on_finished_;
};

}  // namespace engine::ui
