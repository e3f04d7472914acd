/*
 * Spawns a motion's effects at set points of its animation. Play arms all groups and picks the
 * animator layer; Step, run repeatedly, fires each armed group once when the state with the
 * expected tag has run far enough, then places the effect by the figure's yaw and schedules its
 * removal. When a Step finds no group armed, the composer goes back to sleep until the next Play.
 */
#include "skills/effects/effect_composer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/chara_animation.h"
#include "core/app_mgr.h"
#include "core/asset.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "core/safe_instantiate.h"
#include "core/ui/f_component.h"
#include "core/ui/f_manager.h"
#include "core/ui/screen_managers.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "engine/particle_system.h"

namespace quor {

namespace {

constexpr float kPi = 3.14159265358979f;

float Degrees(float radians) { return radians * 180.0f / kPi; }
float Radians(float degrees) { return degrees * kPi / 180.0f; }

void SetLayerRecursive(engine::Object& o, int layer) {
    o.SetLayer(layer);
    for (engine::Object* child : o.Children()) SetLayerRecursive(*child, layer);
}

// Outside the battle, with the lobby's screens up, effects wait for the roulette screen.
bool SceneAllowsEffects() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    // A missing AppMgr counts as scene NONE, which allows effects.
    const SCENETYPE scene = app ? app->SceneType() : SCENETYPE::NONE;
    if (scene == SCENETYPE::GAME || scene == SCENETYPE::NONE) return true;
    const FManager* lobby = ScreenManagers::Find(ScreenManagers::kLobby);
    if (!lobby) return true;
    const FComponent* roulette = lobby->GetUI("RoulettePanel");
    return roulette && roulette->IsActiveAndEnabled();
}

}  // namespace

void EffectComposer::ParentObject(engine::Object* figure) {
    // The composer is the figure's own record: it follows the figure across pooled lives, also
    // when set-up code outside the figure loaded it.
    parentObject_ = engine::Ref<engine::Object>::Lasting(figure);
    // Cached here so that Step needn't search the figure; an animator added to it later is not
    // seen until this is called again.
    if (figure) animator_ = engine::Ref<engine::Animator>::Lasting(figure->GetComponent<engine::Animator>());
}

int EffectComposer::getLayerIndex() const {
    const engine::Animator* animator = animator_.Get();
    if (!animator) return 0;
    // The first layer at full weight wins: weights 0.5 and 1.0 give layer 1. Layer 0 is the
    // fallback.
    for (int i = 0; i < animator->LayerCount(); ++i)
        if (animator->GetLayerWeight(i) >= 1.0f) return i;
    return 0;
}

bool EffectComposer::IsExistClip(const std::string& name) const {
    const engine::Animator* animator = animator_.Get();
    if (!animator) return false;
    for (const auto& clip : animator->Clips())
        if (clip && clip->name == name) return true;
    return false;
}

void EffectComposer::Play() {
    isWake = true;
    // Read once per Play, so a later change of layer weights doesn't move the watch to another
    // layer. Groups still waiting from an earlier Play are simply armed again.
    currentLayer_ = getLayerIndex();
    for (GEffectGroup& g : attackEffectList) g.bWake = true;
}

void EffectComposer::Step() {
    engine::Object* figure = parentObject_.Get();
    if (!isWake || !figure) return;
    if (!SceneAllowsEffects()) return;
    const engine::Animator* animator = animator_.Get();
    const bool extraMotion = CharaAnimation::IsETCAnimation(animationTag_);
    // Decides which axis of a group's offset points ahead of the figure: x for ordinary motions
    // (90), z for the extra ones (0).
    const float correction = extraMotion ? 0.0f : 90.0f;

    bool anyArmed = false;
    for (GEffectGroup& group : attackEffectList) {
        if (!group.bWake) continue;
        // Set before the timing test, so waiting groups keep the composer awake. The step that
        // fires the last group also counts as armed; the next one ends it.
        anyArmed = true;
        if (!animator) continue;
        const engine::AnimatorStateInfo state = animator->GetCurrentStateInfo(currentLayer_);
        // A startDelayRate of 0.4 holds the effect until normalized time reaches 0.4. Because
        // later times pass too, a long frame that jumps over the mark still fires it.
        if (!state.valid || state.tag != animationTag_ || state.normalized_time < group.startDelayRate)
            continue;
        // Disarmed before the effect is fetched, so a failed fetch isn't repeated every step.
        group.bWake = false;

        // The offset keeps its height and turns with the figure's yaw.
        const glm::vec3 forward = figure->Forward();
        const float yaw = Degrees(std::atan2(forward.x, forward.z));
        const glm::vec3& p = group.position;
        const float r = glm::length(p);
        const float h = Degrees(std::atan2(p.z, p.x));
        // The guard avoids dividing by a zero length, and the clamp keeps rounding from pushing
        // the ratio outside the range asin accepts.
        const float e = r > 0.0f ? std::asin(std::clamp(p.y / r, -1.0f, 1.0f)) : 0.0f;
        // For an ordinary motion with offset (2, 0, 0) and the figure facing +z, yaw is 0 and h is
        // 0, so turned is 90 degrees and the effect lands at (0, 0, 2), straight ahead. Facing +x,
        // yaw is 90, turned is 0 and it lands at (2, 0, 0).
        const float turned = Radians(h - (yaw - correction));
        const glm::vec3 offset(r * std::cos(e) * std::cos(turned), r * std::sin(e),
                               r * std::cos(e) * std::sin(turned));

        engine::Object* effect = nullptr;
        // Extra motions instantiate the group's template; ordinary ones take a pooled object by
        // tableId.
        if (extraMotion) {
            if (group.effectTemplateObject)
                if (SafeInstantiate* maker = SafeInstantiate::Instance())
                    effect = maker->Instantiate(*group.effectTemplateObject, false);
        } else if (ObjectPoolMgr* pool = ObjectPoolMgr::Instance()) {
            auto got = pool->PopObject(eUnitType::CharacterEffect, group.tableId, 1);
            if (got && !got->empty()) effect = got->front();
        }
        if (!effect) continue;  // spent without an effect
        if (group.layer != -1) SetLayerRecursive(*effect, group.layer);
        effect->SetLocalPosition(glm::vec3(0.0f));
        effect->SetPosition(figure->Position() + offset);
        // Uses the same corrected yaw as the offset, applied after the group's own rotation, so
        // that tilt turns with the figure.
        effect->SetRotation(glm::angleAxis(Radians(yaw - correction), glm::vec3(0.0f, 1.0f, 0.0f)) *
                            group.rotation);
        // The group's lifetime serves only effects without a particle system on their root object.
        float duration = group.effectLifeTime;
        if (const auto* particles = effect->GetComponent<engine::ParticleSystem>())
            duration = particles->duration;
        ObjectPoolMgr::SetChildActive(effect, true);
        // An effect with its own ObjectPool component is ended through it; otherwise the pool
        // manager takes the request.
        if (auto* pooled = effect->GetComponent<ObjectPool>())
            pooled->Destroy(effect, duration);
        else if (ObjectPoolMgr* pool = ObjectPoolMgr::Instance())
            pool->DestroyObject(effect, duration);
    }
    if (!anyArmed) isWake = false;
}

}  // namespace quor
