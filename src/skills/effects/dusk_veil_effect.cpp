/*
 * Animates one dusk-veil object through its pooled life. FireProjectile sets the lifetime,
 * placement and starting state; OnFrame then derives the colour from the age and, while the object
 * is moving, drops copies of the model. Activation and deactivation restart the age, and
 * deactivation also stops the copies until the next firing.
 */
#include "skills/effects/dusk_veil_effect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/object_pool.h"
#include "engine/anim_clip.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/effects/vanish.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

float DuskVeilEffect::angleInc = 0.0f;

void DuskVeilEffect::SetSkinColor(engine::Object& root, const glm::vec4& c) {
    for (engine::SkinnedMeshRenderer* r : root.GetComponentsInChildren<engine::SkinnedMeshRenderer>(false))
        for (engine::Material* m : r->materials()) m->SetMainColor(c);
}

void DuskVeilEffect::FireProjectile(engine::Object* t) {
    if (!t) return;
    engine::World& w = world();
    const float now = w.clock().GameTimeSeconds();
    targetTransform = t;
    const glm::vec3 p = t->Position();
    object().SetRotation(projectile_math::LookRotation(p - object().Position()));

    isMoving = true;
    createTime_ = now;
    // A pooled object may still carry trail points from its previous use.
    for (engine::TrailRenderer* trail : object().GetComponentsInChildren<engine::TrailRenderer>(true))
        trail->Clear();

    // Reset first, so an object without an animator or current clip doesn't keep the life of an
    // earlier firing. Its return is then scheduled with no delay.
    lifeTime = 0.0f;
    if (const auto* animator = GetComponent<engine::Animator>())
        if (const engine::AnimClip* clip = animator->CurrentClip(0)) lifeTime = clip->length;
    if (auto* pooled = GetComponent<ObjectPool>()) pooled->Destroy(&object(), lifeTime);

    object().SetPosition(p);
    // With angleInc at 140 the yaw falls between 105 and 175 degrees, so neighbouring effects
    // rarely look alike.
    object().SetRotation(projectile_math::Euler(
        glm::vec3(0.0f, angleInc + engine::DefaultRandom().Range(-35.0f, 35.0f), 0.0f)));
    angleInc += 70.0f;
    SetSkinColor(object(), mainColor);
}

float DuskVeilEffect::IncrementTowards(float n, float target, float a) const {
    const float step = a * world().clock().DeltaSeconds();
    // Clamping at the target prevents overshoot: from 1 toward 2 with a = 3 and a 0.5 s frame, the
    // step is 1.5 and the result 2.
    return n < target ? std::min(n + step, target) : std::max(n - step, target);
}

engine::Object* DuskVeilEffect::FindChildByName(const std::string& name, engine::Object* root) {
    if (!root) return nullptr;
    for (engine::Object* child : root->Children()) {
        // A child is tested before its own descendants, and the root's own name is not tested at
        // all.
        if (child->name() == name) return child;
        if (engine::Object* found = FindChildByName(name, child)) return found;
    }
    return nullptr;
}

void DuskVeilEffect::OnBegin() {
    createTime_ = world().clock().GameTimeSeconds();
    nowTime = createTime_;
}

void DuskVeilEffect::OnActivated() { createTime_ = world().clock().GameTimeSeconds(); }

void DuskVeilEffect::OnDeactivated() {
    isMoving = false;
    createTime_ = world().clock().GameTimeSeconds();
}

void DuskVeilEffect::OnFrame() {
    engine::World& w = world();
    const float now = w.clock().GameTimeSeconds();
    // A life of 0 shows the full colour at once (no division by zero).
    const float rate = lifeTime > 0.0f ? (now - createTime_) / lifeTime : 1.0f;
    // Alpha scales along with the colour: at 0.25 s of a 0.5 s life, all four channels are at
    // half.
    const glm::vec4 c = mainColor * rate;
    SetSkinColor(object(), c);
    // The interval is a minimum, checked once a frame: at 60 frames a second, 0.03 s gives a copy
    // about every second frame.
    if (!isMoving || now - nowTime <= trailTime) return;
    nowTime = now;
    engine::Object* model = modelObject.Get();
    if (!model) return;
    engine::Object* copy = w.Instantiate(*model);
    if (!copy) return;
    copy->SetPosition(model->Position());
    copy->SetRotation(model->Rotation());
    copy->SetActive(true);
    if (auto* fader = copy->GetComponentInChildren<Vanish>(true)) {
        fader->StartUpdate(model->GetComponent<engine::Animator>());
        // The copy starts from this frame's scaled colour, so after-images left early in the life
        // are dimmer than later ones.
        fader->m_majorColor = c;
        fader->SetEnabled(true);
    }
}

}  // namespace quor
