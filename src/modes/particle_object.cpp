/*
 * Drives a particle system on its own object for the screens. Creation collects the system and the
 * renderers, and the playback methods do nothing if no system was found. Play restarts the system
 * and, for one that does not loop, schedules a delayed Stop; deactivation cancels that call. Each
 * frame the object copies its follow target's position or rotation and, on the UI layer, places
 * its materials in the panel's render order.
 */
#include "modes/particle_object.h"

#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/renderer.h"
#include "engine/ui/panel.h"

namespace quor {

namespace {
constexpr const char* kStopCall = "Stop";
}

void ParticleObject::OnCreate() { SetParticleRenderer(); }

void ParticleObject::SetParticleRenderer() {
    mParentParticleSystem = object().GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* system = mParentParticleSystem.Get()) {
        // Keeps the effect silent until a screen calls Play.
        system->play_on_awake = false;
        system->Stop(true);
    }
    // Both lists are emptied before they are filled, so calling this again picks up changed
    // children without duplicates.
    mParticleSystems.clear();
    for (engine::ParticleSystem* s : object().GetComponentsInChildren<engine::ParticleSystem>(true))
        mParticleSystems.emplace_back(s);
    mRenderers.clear();
    for (engine::Renderer* r : object().GetComponentsInChildren<engine::Renderer>(true))
        mRenderers.emplace_back(r);
}

void ParticleObject::OnDeactivated() { CancelInvoke(); }

void ParticleObject::OnFrame() {
    // Written every frame, so the materials keep up when the panel's starting queue changes: start
    // 3000 with depth 5 gives 3005.
    if (kIsUILayer)
        if (engine::ui::Panel* panel = kRenderQueuePanel.Get())
            for (const auto& ref : mRenderers)
                if (engine::Renderer* r = ref.Get())
                    for (engine::Material* m : r->materials())
                        m->renderQueue = panel->StartingRenderQueue() + kRenderQueueDepth;
    // Once the target is gone the reference yields null, and the object stays where it last was.
    if (engine::Object* target = mFollowTrans.Get()) {
        if (mIsFollowPos) object().SetPosition(target->Position());
        if (mIsFollowRot) object().SetRotation(target->Rotation());
    }
}

void ParticleObject::ScheduleStop() {
    engine::ParticleSystem* system = mParentParticleSystem.Get();
    // The delay is one full duration, so a system of 2 seconds gets its Stop call 2 seconds after
    // Play. A looping system gets none.
    if (system && !system->loop && kAutoRelease) InvokeStop(system->duration);
}

void ParticleObject::InvokeStop(float delay) {
    // The callback holds a reference instead of a bare pointer, so it does nothing if this
    // component is gone when the delay ends.
    engine::Ref<ParticleObject> self(this);
    Invoke(
        kStopCall,
        [self] {
            if (ParticleObject* p = self.Get()) p->Stop();
        },
        delay);
}

void ParticleObject::Play() {
    // The old target is dropped first, otherwise OnFrame would go on moving the object after a
    // plain Play.
    mFollowTrans.Reset();
    mIsFollowPos = mIsFollowRot = false;
    engine::ParticleSystem* system = mParentParticleSystem.Get();
    if (!system) return;
    system->object().SetActive(true);
    // Stopping first makes a system that is already running start over.
    system->Stop(true);
    system->Play(true);
    ScheduleStop();
}

void ParticleObject::Play(engine::Object* follow, bool followPos, bool followRot) {
    mFollowTrans = follow;
    mIsFollowPos = followPos;
    mIsFollowRot = followRot;
    engine::ParticleSystem* system = mParentParticleSystem.Get();
    if (!system) return;
    system->Stop(true);
    system->Play(true);
    ScheduleStop();
}

void ParticleObject::Pause(bool pause) {
    engine::ParticleSystem* system = mParentParticleSystem.Get();
    if (!system) return;
    if (pause) {
        object().SetActive(false);
        system->Stop(true);
    } else if (!system->IsPlaying()) {
        // The object is shown before Play. A system that is already playing is left alone, so a
        // repeated Pause(false) does not restart it.
        object().SetActive(true);
        system->Play(true);
    }
}

void ParticleObject::SimulateClear() {
    engine::ParticleSystem* system = mParentParticleSystem.Get();
    if (!system) return;
    system->Clear(true);
    system->Simulate(0.0001f, true, true);
    system->Play(true);
}

void ParticleObject::Stop() { SimulateClear(); }

void ParticleObject::Disappear() {
    engine::ParticleSystem* system = mParentParticleSystem.Get();
    if (!system || !system->IsPlaying()) return;
    system->Stop(true);
    // Removes the stop scheduled by Play, so the remaining one counts a full duration from this
    // moment.
    CancelInvoke();
    InvokeStop(system->duration);
}

}  // namespace quor
