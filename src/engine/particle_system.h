#pragma once

#include "engine/component.h"
#include "engine/renderer.h"

namespace engine {

// A particle system stand-in: it keeps the time and state of an emitter, draws nothing and makes
// no particles; it reports whether it plays, emits and still shows particles.
//
// Play starts it (after start_delay seconds) or resumes a paused one; a system that does not loop
// stops emitting at `duration` and stops playing once its last particles have lived out
// start_lifetime; a looping one wraps its time until stopped. Stop ends the emission (its
// particles live out), StopAndClear ends everything at once, Clear removes the particles shown.
// Time runs with the game time times simulation_speed (or with the real time when
// use_unscaled_time is set), after the frame callbacks. With play_on_awake the system starts when
// its object becomes active; deactivating the object stops and clears it.
// The "with children" forms act on this system and every system on active objects below it.
class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    enum class ScaleMode { Hierarchy, Local, Shape };

    // --- settings ---
    float duration = 5.0f;
    bool loop = true;
    float start_delay = 0.0f;
    float start_lifetime = 5.0f;
    float start_size = 1.0f;
    float simulation_speed = 1.0f;
    bool play_on_awake = true;
    bool use_unscaled_time = false;
    ScaleMode scaling_mode = ScaleMode::Local;
    bool emission_enabled = true;  // the emission module: off emits nothing while playing

    // --- control ---
    void Play(bool with_children = true);
    void Pause(bool with_children = true);
    void Stop(bool with_children = true);
    void StopAndClear(bool with_children = true);
    void Clear(bool with_children = true);
    // Moves the system by `seconds` now (from the start when `restart`), as the frames would.
    void Simulate(float seconds, bool with_children = true, bool restart = true);

    // --- state ---
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    // Playing, past its start delay, inside its duration (or looping), with the emission on.
    bool IsEmitting() const;
    // Particles are shown (emitting, or the last ones still living).
    bool IsAlive() const;
    // Seconds into the current cycle (0..duration).
    float time() const { return time_; }
    // The scale the particles are drawn at under the scaling mode: the object's world scale for
    // Hierarchy, its local scale for Local, 1 for Shape.
    glm::vec3 EffectiveScale() const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void Each(bool with_children, F&& f);
    void Step(float seconds);

    State state_ = State::Stopped;
    bool emitting_ = false;  // emission has not been stopped (or the duration has not run out)
    float delay_left_ = 0.0f;
    float time_ = 0.0f;
    float linger_ = 0.0f;  // seconds the last particles still live after the emission ended
    bool shown_ = false;   // particles were emitted and not cleared
};

// The renderer of a particle system, with the stretch settings the effects scale.
class ParticleSystemRenderer : public Cloneable<ParticleSystemRenderer, Renderer> {
public:
    float length_scale = 2.0f;
    float velocity_scale = 0.0f;
};

}  // namespace engine
