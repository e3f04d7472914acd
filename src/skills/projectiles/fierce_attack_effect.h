#pragma once

// The fierce attack figure: a pooled passive object that leaps at a target (0.15 s on an
// accelerating path), plays one of three attack animations in turn and, at the end of the clip
// (its length + 0.1 s), strikes that target once through its hit area's record; it then leaps to
// the first enemy its search area sensed since the leap began that it has not struck and that is
// not dead, up to Etc1 further times, and goes back to the pool.
//
// Targets are handles: a target destroyed or handed out again by its pool during a leap is not
// struck (a target that died is refused by the battle core), and the figure goes on to its next
// target. The figure belongs to its caster's life: once the caster is destroyed or handed out
// again by its pool, the next strike end sends the figure back to the pool without a hit (a dead
// caster's figure runs on; its hits are refused by the battle core).
//
// Main thread only.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/kept_components.h"
#include "engine/ref.h"
#include "skills/projectiles/g_missile_base.h"

namespace engine {
class Animator;
class SkinnedMeshRenderer;
class Object;
namespace physics {
class Collider;
}
}  // namespace engine

namespace quor {

class FierceAttackSkill;
class PassiveObjectAttackArea;
class SenceSearchAreaObject;

class FierceAttackEffect : public engine::Cloneable<FierceAttackEffect, GMissileBase> {
public:
    static constexpr std::array<std::string_view, 3> FierceAnimationNames = {
        "Skill_FierceAttack01", "Skill_FierceAttack02", "Skill_FierceAttack03"};
    static constexpr float kJumpTime = 0.15f;
    static constexpr float kStrikeTail = 0.1f;  // seconds after the clip before the strike

    FierceAttackEffect();
    FierceAttackEffect(const FierceAttackEffect& other);

    // Null ignored; a live target is added (no duplicates, characters with a status only); a dead
    // one is removed.
    void PushAttackTarget(engine::Object* target) override;
    void RemoveAttackTarget(engine::Object* target) override;
    void OnContactEnter(const engine::Contact&) override {}
    void Launch(const glm::vec3&, GMissileBaseLaunchType, engine::Object*, engine::Object*) override {}
    void Launch(engine::Object*, GMissileBaseLaunchType, engine::Object*) override {}
    glm::vec3 TargetPos() const override { return glm::vec3(0.0f); }

    // The skill that made the figure (not read by the figure).
    FierceAttackSkill* FIERCESKILL() const { return fierceSkill_; }
    void FIERCESKILL(FierceAttackSkill* skill) { fierceSkill_ = skill; }
    // The caster whose life the figure belongs to (its life noted now).
    void Caster(engine::Object* caster);

    // Starts a leap and strike at `t` with order number `orderIndex` (the animation k = order mod 3).
    void FireProjectile(engine::Object* t, std::int32_t orderIndex);
    // The end of a strike: the hit, then the next leap or back to the pool.
    void NextCreateFierce();
    void SetColor(const glm::vec4& color);
    // The length of the clip FierceAnimationNames[k]; 1 for k >= 3 or without such a clip.
    float animationLen(std::int32_t k) const;

    void OnActivated() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDeactivated() override {}

    engine::Object* CurrentTarget() const { return targetObject_.Get(); }
    std::int32_t HitNum() const { return hitNum_; }
    std::int32_t OrderIndex() const { return orderIndex_; }
    std::size_t HitTargetCount() const { return hitTargets_.size(); }
    bool IsAnimation() const { return isAnimation_; }

    // --- template values ---
    engine::Ref<engine::Object> modelObject;  // holds the tails
    engine::Ref<engine::Object> posObject;    // not read
    engine::Ref<engine::physics::Collider> col_;
    glm::vec4 mainColor{0.328125f, 0.18359375f, 0.0f, 1.0f};
    float trailTime = 0.03f;  // not read
    float lifeTime = kJumpTime;

private:
    PassiveObjectAttackArea* Area() const;
    engine::Animator* FindAnimator();
    void ResetBools();
    bool CasterGone() const;
    void BackToPool();

    engine::Ref<engine::Object> targetTransform;
    FierceAttackSkill* fierceSkill_ = nullptr;
    engine::Ref<SenceSearchAreaObject> area_;
    engine::Ref<engine::Animator> animator_;
    // The figure's skinned renderers (inactive ones too): coloured every frame.
    engine::KeptComponents<engine::SkinnedMeshRenderer> renderers_;
    engine::Ref<engine::Object> caster_;
    std::uint32_t casterLife_ = 0;
    float createTime_ = 0.0f;
    float nowTime = 0.0f;  // not read
    bool isAnimation_ = false;
    float spendTime_ = 0.0f;
    std::int32_t hitNum_ = 0;
    std::vector<engine::Ref<engine::Object>> hitTargets_;
    std::int32_t attack1ParameterHash = 0;
    std::int32_t attack2ParameterHash = 0;
    std::int32_t attack3ParameterHash = 0;
    glm::vec3 originPos_{0.0f};
    glm::vec3 targetPos_{0.0f};
    std::int32_t orderIndex_ = 0;
    engine::Ref<engine::Object> targetObject_;
};

}  // namespace quor
