/*
 * Drives a pooled figure through a repeating cycle of leap, strike animation and hit.
 * FireProjectile sets the path and clears the sensed targets; OnFrame moves the figure, starts the
 * animation on landing and schedules NextCreateFierce by message. That method deals the damage and
 * either calls FireProjectile for an unstruck target or returns the figure to the pool.
 * hitTargets_ and hitNum_ last for the whole use and are reset in OnActivated, while attackTargets
 * is emptied at each leap.
 */
#include "skills/projectiles/fierce_attack_effect.h"

#include <algorithm>

#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/renderer.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/gm_fierce_attack_tail_obj.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/projectiles/sence_search_area_object.h"

namespace quor {

namespace {
constexpr const char* kNextMessage = "NextCreateFierce";

bool Listed(const std::vector<engine::Ref<engine::Object>>& list, const engine::Object* o) {
    return std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.Get() == o; });
}
}  // namespace

FierceAttackEffect::FierceAttackEffect() {
    // OnFrame reaches NextCreateFierce through this name with Invoke, so both must use the same
    // constant.
    OnMessage(kNextMessage, [](engine::Component& self, const engine::MessageArg&) {
        static_cast<FierceAttackEffect&>(self).NextCreateFierce();
    });
}

FierceAttackEffect::FierceAttackEffect(const FierceAttackEffect& other)
    : engine::Cloneable<FierceAttackEffect, GMissileBase>(other),
      mainColor(other.mainColor),
      trailTime(other.trailTime),
      lifeTime(other.lifeTime) {}

PassiveObjectAttackArea* FierceAttackEffect::Area() const {
    return object().GetComponentInChildren<PassiveObjectAttackArea>(true);
}

engine::Animator* FierceAttackEffect::FindAnimator() {
    // The lookup includes inactive children and is kept until the next activation drops it.
    if (!animator_)
        animator_ =
            engine::Ref<engine::Animator>::Lasting(object().GetComponentInChildren<engine::Animator>(true));
    return animator_.Get();
}

void FierceAttackEffect::ResetBools() {
    engine::Animator* a = animator_.Get();
    if (!a) return;
    for (std::int32_t h : {attack1ParameterHash, attack2ParameterHash, attack3ParameterHash})
        if (a->HasParameter(h)) a->SetBool(h, false);
}

void FierceAttackEffect::Caster(engine::Object* caster) {
    caster_ = caster;
    // The life number is stored beside the handle so that a caster object reused for a new life is
    // not mistaken for the old one.
    casterLife_ = caster ? caster->Life() : 0;
}

bool FierceAttackEffect::CasterGone() const {
    const engine::Object* c = caster_.Get();
    return !c || c->Life() != casterLife_;
}

void FierceAttackEffect::PushAttackTarget(engine::Object* target) {
    if (!target) return;
    // A push for a dead character turns into a removal, so a target that died after being sensed
    // leaves the list.
    if (!IsDiedCharacter(target)) {
        GMissileBase::PushAttackTarget(target);
    } else {
        GMissileBase::RemoveAttackTarget(target);
    }
}

void FierceAttackEffect::RemoveAttackTarget(engine::Object* target) {
    GMissileBase::RemoveAttackTarget(target);
}

void FierceAttackEffect::OnActivated() {
    targetObject_.Reset();
    for (auto* trail : object().GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
    isAnimation_ = false;
    createTime_ = world().clock().GameTimeSeconds();
    spendTime_ = 0.0f;
    animator_.Reset();
    FindAnimator();
    attack1ParameterHash = engine::Animator::StringToHash("attack1");
    attack2ParameterHash = engine::Animator::StringToHash("attack2");
    attack3ParameterHash = engine::Animator::StringToHash("attack3");
    // Needs the animator and the three hashes set above; it clears attack flags left from an
    // earlier use.
    ResetBools();
    // The attacker is taken from the hit area's record when it names one; otherwise the present
    // attacker stays.
    if (PassiveObjectAttackArea* area = Area())
        if (engine::Object* attacker = area->CurrentAttackInfo().attacker.Get()) AttackerObject(attacker);
    hitTargets_.clear();
    hitNum_ = 0;
    area_ = engine::Ref<SenceSearchAreaObject>::Lasting(
        object().GetComponentInChildren<SenceSearchAreaObject>(true));
}

void FierceAttackEffect::OnBegin() {
    createTime_ = world().clock().GameTimeSeconds();
    nowTime = createTime_;
}

void FierceAttackEffect::FireProjectile(engine::Object* t, std::int32_t orderIndex) {
    targetObject_.Reset();
    // Emptied here so that the next choice sees just what is sensed from this leap on.
    attackTargets.Clear();
    if (engine::Animator* a = FindAnimator()) {
        if (!a->enabled()) a->SetEnabled(true);
        ResetBools();
    }
    isAnimation_ = false;
    spendTime_ = 0.0f;
    targetTransform = t;
    if (t) {
        targetObject_ = t;
        // Noted at the start of the leap, so this target is not chosen again even if the strike
        // never lands on it.
        hitTargets_.emplace_back(t);
        // The collider goes ahead to the target's position, away from the figure's own place at
        // the start of the leap.
        if (engine::physics::Collider* c = col_.Get()) {
            c->object().SetLocalPosition(glm::vec3(0.0f));
            c->object().SetPosition(t->Position());
        }
    }
    const glm::vec3 pos = object().Position();
    if (t) {
        const glm::vec3 look = t->Position() - pos;
        // A zero vector has no direction, so a figure already standing on its target keeps its
        // rotation.
        if (glm::dot(look, look) > 0.0f) object().SetRotation(projectile_math::LookRotation(look));
    }
    createTime_ = world().clock().GameTimeSeconds();
    lifeTime = kJumpTime;
    originPos_ = pos;
    // Taken once, so the leap does not follow a target that moves. Without a target the path has
    // no length.
    targetPos_ = t ? t->Position() : pos;
    orderIndex_ = orderIndex;
    if (engine::Object* model = modelObject.Get())
        for (auto* tail : model->GetComponentsInChildren<GMFierceAttackTailObj>(true))
            tail->InitMove(originPos_, targetPos_);
    if (PassiveObjectAttackArea* area = Area())
        if (engine::Object* attacker = area->CurrentAttackInfo().attacker.Get()) AttackerObject(attacker);
    SetColor(mainColor);
}

void FierceAttackEffect::SetColor(const glm::vec4& color) {
    for (engine::SkinnedMeshRenderer* r : renderers_.Of(object(), true))
        for (engine::Material* m : r->materials()) m->SetMainColor(color);
}

// Falls back to 1 second for an index out of range, a missing animator or a missing clip, so the
// strike still gets a usable delay.
float FierceAttackEffect::animationLen(std::int32_t k) const {
    if (k < 0 || k >= static_cast<std::int32_t>(FierceAnimationNames.size())) return 1.0f;
    const engine::Animator* a = animator_.Get();
    if (!a) return 1.0f;
    for (const auto& clip : a->Clips())
        if (clip && clip->name == FierceAnimationNames[static_cast<std::size_t>(k)]) return clip->length;
    return 1.0f;
}

void FierceAttackEffect::OnFrame() {
    const float now = world().clock().GameTimeSeconds();
    // The colour grows from black to mainColor over the leap: 0.075 s into 0.15 s gives half of
    // each component, alpha included.
    SetColor(mainColor * ((now - createTime_) / lifeTime));
    spendTime_ += world().clock().DeltaSeconds();
    if (spendTime_ < lifeTime) {
        // Squaring u makes the leap accelerate: at half the time the figure has covered a quarter
        // of the way. Its height stays at the starting height.
        const float u = spendTime_ / lifeTime;
        const glm::vec3 at = originPos_ + (targetPos_ - originPos_) * (u * u);
        object().SetPosition({at.x, originPos_.y, at.z});
    }
    // Set again each frame so that the collider stays at the landing point while the figure moves.
    if (engine::physics::Collider* c = col_.Get()) c->object().SetPosition(targetPos_);
    // isAnimation_ lets this pass once per leap; without it each later frame would schedule
    // another strike.
    if (spendTime_ < lifeTime || isAnimation_) return;
    engine::Animator* a = animator_.Get();
    if (!a) return;  // without an animator the strike never starts
    isAnimation_ = true;
    // The second modulo keeps the result in 0 to 2 for negative orders too: 4 gives 1, and -1
    // gives 2.
    const std::int32_t k = ((orderIndex_ % 3) + 3) % 3;
    const std::int32_t hash = k == 0   ? attack1ParameterHash
                              : k == 1 ? attack2ParameterHash
                                       : attack3ParameterHash;
    if (a->HasParameter(hash)) a->SetBool(hash, true);
    // A clip of 0.8 s brings the strike after 0.9 s.
    Invoke(kNextMessage, animationLen(k) + kStrikeTail);
}

void FierceAttackEffect::BackToPool() { PassiveObjectAttackArea::Release(&object(), 0.0f); }

void FierceAttackEffect::NextCreateFierce() {
    if (CasterGone()) {
        // The caster's object ended or began a new life: its figure ends with it.
        ResetBools();
        BackToPool();
        return;
    }
    PassiveObjectAttackArea* area = Area();
    // The handle yields null for a target that is gone, so the hit is skipped while the search for
    // the next target still runs.
    if (area)
        if (engine::Object* target = targetObject_.Get())
            QUORSkillController::Damage(target, area->OwnAttackInfo());
    ResetBools();
    engine::Object* next = nullptr;
    // The first row value counts the further leaps, not the strikes: with 2, hitNum_ goes 0, 1, 2
    // and the figure strikes up to three times. An empty row ends it after the first.
    if (!valueList_.empty() && hitNum_ < valueList_[0]) {
        for (const auto& r : attackTargets) {
            engine::Object* o = r.Get();
            if (!o || Listed(hitTargets_, o) || IsDiedCharacter(o)) continue;
            next = o;
            break;
        }
        // Counted when a target is found, and then passed on as the order number, so successive
        // leaps step through the three animations.
        if (next) ++hitNum_;
    }
    if (next) {
        FireProjectile(next, hitNum_);
        return;
    }
    BackToPool();
}

}  // namespace quor
