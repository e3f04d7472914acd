/*
 * Runs an emitter as a small state machine over a few timers. The control calls go through Each,
 * which applies one change to this system and, if asked, to the systems below it. OnLateFrame
 * hands the frame's scaled time to Step, which uses up the start delay, then the emission time,
 * then the linger time. Step moves only a Playing system, so the control calls have to set that
 * state first.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

template <class F>
void ParticleSystem::Each(bool with_children, F&& f) {
    if (!with_children) {
        f(*this);
        return;
    }
    f(*this);
    // The search may return this system too; skipping it keeps f from running on it twice.
    for (ParticleSystem* p : object().GetComponentsInChildren<ParticleSystem>(false))
        if (p != this) f(*p);
}

void ParticleSystem::Play(bool with_children) {
    Each(with_children, [](ParticleSystem& p) {
        // Resuming leaves the delay, cycle time and linger time as they were at the pause.
        if (p.state_ == State::Paused) {
            p.state_ = State::Playing;
            return;
        }
        // A system that is Playing but no longer emitting passes this test and starts a new cycle,
        // with shown_ left as it was.
        if (p.state_ == State::Playing && p.emitting_) return;
        p.state_ = State::Playing;
        p.emitting_ = true;
        p.delay_left_ = std::max(0.0f, p.start_delay);
        p.time_ = 0.0f;
    });
}

void ParticleSystem::Pause(bool with_children) {
    Each(with_children, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Stop(bool with_children) {
    Each(with_children, [](ParticleSystem& p) {
        if (p.state_ == State::Stopped) return;
        if (p.emitting_ && p.delay_left_ <= 0.0f) p.linger_ = std::max(0.0f, p.start_lifetime);
        p.emitting_ = false;
        // Step ignores a paused system, so it has to run again for the linger time to pass.
        if (p.state_ == State::Paused) p.state_ = State::Playing;
        if (!p.shown_ || p.linger_ <= 0.0f) {
            p.state_ = State::Stopped;
            p.shown_ = false;
        }
    });
}

void ParticleSystem::StopAndClear(bool with_children) {
    Each(with_children, [](ParticleSystem& p) {
        p.state_ = State::Stopped;
        p.emitting_ = false;
        p.shown_ = false;
        p.linger_ = 0.0f;
        p.time_ = 0.0f;
    });
}

void ParticleSystem::Clear(bool with_children) {
    Each(with_children, [](ParticleSystem& p) {
        p.shown_ = false;
        p.linger_ = 0.0f;
        // With the emission over and nothing shown there is nothing left to wait for; an emitting
        // system keeps its state and shows particles again on a later step.
        if (!p.emitting_) p.state_ = State::Stopped;
    });
}

void ParticleSystem::Simulate(float seconds, bool with_children, bool restart) {
    Each(with_children, [&](ParticleSystem& p) {
        if (restart || p.state_ == State::Stopped) {
            // Play alone would only resume a paused system and leave an emitting one where it is,
            // so a restart clears it first.
            p.StopAndClear(false);
            p.Play(false);
        }
        // Read after the restart, so a paused system that was restarted goes on playing, while one
        // merely moved ahead is paused again unless it ended.
        const State before = p.state_;
        p.state_ = State::Playing;
        p.Step(seconds * p.simulation_speed);
        if (before == State::Paused && p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

bool ParticleSystem::IsEmitting() const {
    return state_ == State::Playing && emitting_ && emission_enabled && delay_left_ <= 0.0f;
}

bool ParticleSystem::IsAlive() const { return state_ != State::Stopped && shown_; }

glm::vec3 ParticleSystem::EffectiveScale() const {
    switch (scaling_mode) {
        case ScaleMode::Hierarchy:
            return object().LossyScale();
        case ScaleMode::Local:
            return object().LocalScale();
        case ScaleMode::Shape:
            break;
    }
    return glm::vec3(1.0f);
}

void ParticleSystem::Step(float seconds) {
    if (state_ != State::Playing || seconds <= 0.0f) return;
    float left = seconds;
    // A step may span several phases. With delay 1, duration 5, lifetime 5 and no loop, a step of
    // 7 spends 1 on the delay, overruns the duration by 1 and leaves 4 to linger.
    if (emitting_ && delay_left_ > 0.0f) {
        const float d = std::min(delay_left_, left);
        delay_left_ -= d;
        left -= d;
        if (delay_left_ > 0.0f) return;
    }
    if (emitting_) {
        if (emission_enabled && left > 0.0f) shown_ = true;
        // The lower limit keeps fmod from dividing by zero when the duration is 0.
        const float len = std::max(duration, 1e-3f);
        time_ += left;
        if (loop) {
            if (time_ >= len) time_ = std::fmod(time_, len);
            return;
        }
        if (time_ < len) return;
        // The emission ends at the duration; the last particles live on from there.
        const float over = time_ - len;
        time_ = len;
        emitting_ = false;
        linger_ = std::max(0.0f, start_lifetime) - over;
        if (linger_ <= 0.0f || !shown_) {
            linger_ = 0.0f;
            shown_ = false;
            state_ = State::Stopped;
        }
        return;
    }
    linger_ -= left;
    if (linger_ <= 0.0f) {
        linger_ = 0.0f;
        shown_ = false;
        state_ = State::Stopped;
    }
}

void ParticleSystem::OnActivated() {
    if (play_on_awake && object().ActiveInHierarchy()) Play(false);
}

void ParticleSystem::OnDeactivated() {
    // A call that comes while the object is still active in the hierarchy leaves the state alone.
    if (!object().ActiveInHierarchy()) StopAndClear(false);
}

void ParticleSystem::OnLateFrame() {
    const Clock& c = world().clock();
    Step((use_unscaled_time ? c.UnscaledDeltaSeconds() : c.DeltaSeconds()) *
         std::max(0.0f, simulation_speed));
}

}  // namespace engine
