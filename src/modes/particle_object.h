#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
class ParticleSystem;
class Renderer;
}  // namespace engine
namespace engine::ui {
class Panel;
}

namespace quor {

// The screens' wrapper of one particle system (the system on its own object, with the systems
// below it): played, followed, paused and cleared by the screens; a system that does not loop
// stops by itself after its duration when kAutoRelease is set.
class ParticleObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::Renderer>> mRenderers;
    std::vector<engine::Ref<engine::ParticleSystem>> mParticleSystems;
    engine::Ref<engine::ParticleSystem> mParentParticleSystem;
    engine::Ref<engine::Object> mFollowTrans;
    bool mIsFollowPos = false;
    bool mIsFollowRot = false;
    engine::Ref<engine::ui::Panel> kRenderQueuePanel;
    int kRenderQueueDepth = 0;
    bool kIsUILayer = false;
    bool kAutoRelease = true;
    float kPlayTime = 1.0f;

    void OnCreate() override;
    void OnDeactivated() override;
    void OnFrame() override;

    // Takes the own system (stopped, not playing on awake) and every system and renderer below.
    void SetParticleRenderer();
    // Activates the system's object and plays it from the start; no follow target.
    void Play();
    // Plays it from the start following the target's position and/or rotation.
    void Play(engine::Object* follow, bool followPos, bool followRot);
    // true: hides and stops the system; false: shows and plays a system that is not playing.
    void Pause(bool pause);
    // Clears the particles and plays again from a fresh start.
    void SimulateClear();
    void Stop();
    // Ends the emission of a playing system and stops it once its particles have lived out.
    void Disappear();

private:
    // The delayed Stop of a system that does not loop, when it releases itself.
    void ScheduleStop();
    void InvokeStop(float delay);
};

}  // namespace quor
