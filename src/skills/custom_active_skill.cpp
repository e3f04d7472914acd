/*
 * Resolves one cast in two steps: gather targets, then deal hits. OnStartSkill runs ExcuteSkill,
 * which sends two rays per fan angle, fills hitObject_ with the roots they touch, and then either
 * calls pushHit once or starts a timer that calls it per volley. The hit list, hitNum_,
 * isEndActing and timerId are shared by the cast and the timer callback, so a new cast removes the
 * old series before it starts its own. The dash in InitAfterState and the speed restored in
 * Endstate do not touch that state.
 */
#include "skills/custom_active_skill.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/quor_skill_controller.h"
#include "core/global_timer.h"
#include "core/sound_go_manager.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "engine/world.h"

namespace quor {

namespace {
constexpr float kDashSpeed = 20.0f;

bool IsSkillState(CharacterActionStateTypes::State s) {
    using S = CharacterActionStateTypes::State;
    return s == S::NormalSkill || s == S::Skill1 || s == S::Skill2 || s == S::Skill3;
}
}  // namespace

// -1 means that no series is running; RemoveSeries and the timer callback both rely on it.
CustomActiveSkill::CustomActiveSkill() { timerId = -1; }

// The timer callback captures this, so the flag is lowered before anything else is torn down; a
// callback that still runs then stops before it reads a member.
CustomActiveSkill::~CustomActiveSkill() {
    *alive_ = false;
    RemoveSeries();
}

void CustomActiveSkill::RemoveSeries() {
    if (timerId != -1)
        if (GlobalTimer* t = GlobalTimer::InstanceIfExists()) t->RemoveTimer(timerId);
    timerId = -1;
}

std::vector<float> CustomActiveSkill::FanAngles(std::int32_t launchNum, float launchAngle) {
    // There are at least three steps, and a launchAngle of 0 becomes a spread of 10 degrees. For
    // example, launchNum 3 and launchAngle 30 give steps of 10 from -15: -15, -5, 5, 15.
    const int n = std::max(launchNum, 3);
    const float spread = launchAngle == 0.0f ? 10.0f : launchAngle;
    std::vector<float> angles;
    bool hasZero = false;
    for (int i = 0; i <= n; ++i) {
        const float a = spread / static_cast<float>(n) * static_cast<float>(i) - spread / 2.0f;
        if (a == 0.0f) hasZero = true;
        angles.push_back(a);
    }
    // An odd n straddles the middle, so the straight-ahead ray is added last: the example above
    // ends with five angles. With n = 4 and a spread of 40, the third angle is already 0 and
    // nothing is added.
    if (!hasZero) angles.push_back(0.0f);
    return angles;
}

void CustomActiveSkill::InitState() {
    hitObject_.clear();
    hitNum_ = 0;
    index_ = 0;
    isEndActing = false;
    SkillInfo::InitState();
}

SkillInfo::SkillState CustomActiveSkill::StepSkill() {
    SkillInfo::StepSkill();
    return SkillState::NONE;
}

void CustomActiveSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void CustomActiveSkill::InitAfterState() {
    engine::Object* owner = parentObject_.Get();
    if (AttackDash > 0 && owner) {
        // AttackDash is in hundredths of a unit: 250 is a dash of 2.5.
        const float dash = static_cast<float>(AttackDash) / 100.0f;
        const glm::vec3 forward = owner->Forward();
        glm::vec3 dest = owner->Position() + forward * dash;
        engine::Object* target = InTargetObject.Get();
        // In this mode the dash ends short of the target instead of covering a fixed length. With
        // the target 6 units straight ahead and a dash of 2.5, the destination is 3.5 ahead; in
        // other modes it is 2.5 ahead.
        if (LaunchMode == eLaunchMode::JUST_ONE_TARGET && target) dest = target->Position() - forward * dash;
        // Without a main target there is no direction and no dash.
        if (target) {
            const glm::vec3 to = target->Position() - owner->Position();
            const float len = glm::length(to);
            // The length divides the direction below, so a target on the caster's own spot, or a
            // position that is not finite, gives no dash.
            if (CharacterMove* m = characterMove_.Get(); m && len > 1e-6f && std::isfinite(len)) {
                m->Speed(kDashSpeed);
                m->SetDestination(dest);
                m->SetDirection(to / len);
            }
        }
    }
    SkillInfo::InitAfterState();
}

void CustomActiveSkill::Endstate(ActionStateType oldState, ActionStateType newState) {
    SkillInfo::Endstate(oldState, newState);
    // Only the state being left counts; leaving any other state must not overwrite the speed.
    if (!IsSkillState(oldState)) return;
    engine::Object* owner = parentObject_.Get();
    const CharacterActionState* state = characterActionState_.Get();
    if (owner && state) owner->SendMessage("MoveSpeed", state->WalkSpeed());
}

// Expects a real object: null would match an entry whose handle has come back null, which is why
// PushHitObject tests for null first.
bool CustomActiveSkill::Struck(const engine::Object* o) const {
    return std::any_of(hitObject_.begin(), hitObject_.end(),
                       [&](const engine::Ref<engine::Object>& r) { return r.Get() == o; });
}

void CustomActiveSkill::PushHitObject(engine::Object* o) {
    if (o && !Struck(o)) hitObject_.emplace_back(o);
}

namespace {

// A fan ray's start and direction: `height` above the owner, turned `angle` degrees in its frame.
void FanRay(const engine::Object& owner, float angle, float height, glm::vec3* origin, glm::vec3* dir) {
    *origin = owner.Position() + glm::vec3(0.0f, height, 0.0f);
    // Turned in the owner's own frame: positive angles to its left for an upright owner.
    const glm::quat turn = glm::angleAxis(glm::radians(-angle), glm::vec3(0.0f, 1.0f, 0.0f));
    *dir = glm::normalize(owner.Rotation() * (turn * glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace

void CustomActiveSkill::pushListRayAttack(float angle, float height, engine::physics::RayBatch* batch) {
    engine::Object* owner = parentObject_.Get();
    const CharacterInformation* info = chracterInfo.Get();
    if (!owner || !info) return;
    auto* physics = owner->world().GetSystem<engine::physics::PhysicsWorld>();
    if (!physics) return;
    glm::vec3 origin, dir;
    FanRay(*owner, angle, height, &origin, &dir);
    // A body of an object struck by an earlier ray adds nothing: the ray does not test it (the
    // fan's rays mostly cross the same few bodies).
    const std::function<bool(const engine::physics::Collider&)> skip =
        [&](const engine::physics::Collider& c) { return Struck(c.object().Root()); };
    // The batch was given the hit layer when it was made, so only the direct query passes it.
    const auto hits = batch ? batch->RaycastAll(origin, dir, AttackRayDistance, skip)
                            : physics->RaycastAll(origin, dir, AttackRayDistance, info->HitLayer(),
                                                  engine::physics::QueryTriggers::kUseGlobal, skip);
    // One ray can return several colliders of the same root. The skip test ran before any of them
    // was listed, so PushHitObject has to drop the repeats, or that object would be damaged more
    // than once per volley.
    for (const auto& hit : hits)
        if (engine::Object* o = hit.object()) PushHitObject(o->Root());
}

void CustomActiveSkill::ExcuteSkill() {
    engine::Object* owner = parentObject_.Get();
    if (!owner) return;
    hitObject_.clear();
    hitNum_ = 0;
    index_ = 0;
    isEndActing = false;

    if (!SFX1.empty())
        if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
            sound->PlayAudioClip3D(SFX1, owner,
                                   owner->CompareTag("Player") ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_ATTACK
                                                               : SoundGOManager::AUDIOTYPE::SFX_OTHER_ATTACK,
                                   false);

    // Half the collider's height, or 1 without a collider: a body 1.8 tall sends its rays at 0.9
    // and 0.5.
    float h = 1.0f;
    if (const auto* c = owner->GetComponent<engine::physics::Collider>()) {
        const auto b = c->bounds();
        h = (b.max().y - b.min().y) * 0.5f;
    }
    // Nothing moves between the rays: the broad phase is asked once for the box that holds them.
    const std::vector<float> angles = FanAngles(LaunchNum, LaunchAngle);
    std::optional<engine::physics::RayBatch> batch;
    auto* physics = owner->world().GetSystem<engine::physics::PhysicsWorld>();
    if (const CharacterInformation* info = chracterInfo.Get(); physics && info) {
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        // The angles, heights and FanRay call must match those of the casting loop below, or a ray
        // could leave the box the batch was built for.
        for (float angle : angles)
            for (float height : {h, 0.5f}) {
                glm::vec3 origin, dir;
                FanRay(*owner, angle, height, &origin, &dir);
                const glm::vec3 to = origin + dir * AttackRayDistance;
                lo = glm::min(lo, glm::min(origin, to));
                hi = glm::max(hi, glm::max(origin, to));
            }
        // With an upright caster and h at 0.5, all rays lie in one plane and the box would have no
        // thickness; the margin gives it some.
        const glm::vec3 room(0.05f);
        batch = physics->BatchRays(lo - room, hi + room, info->HitLayer());
    }
    for (float angle : angles) {
        pushListRayAttack(angle, h, batch ? &*batch : nullptr);
        pushListRayAttack(angle, 0.5f, batch ? &*batch : nullptr);
    }

    engine::Object* target = InTargetObject.Get();
    // When the rays touch nothing, a main target nearer than the ray length is still struck,
    // whatever its direction from the caster.
    if (hitObject_.empty() && target &&
        glm::distance(target->Position(), owner->Position()) < AttackRayDistance)
        hitObject_.emplace_back(target);
    if (LaunchMode == eLaunchMode::JUST_ONE_TARGET && target) {
        const bool listed =
            std::any_of(hitObject_.begin(), hitObject_.end(),
                        [&](const engine::Ref<engine::Object>& r) { return r.Get() == target; });
        // The list shrinks to the main target only if that target is in it; otherwise everything
        // the rays found stays listed.
        if (listed) hitObject_.assign(1, engine::Ref<engine::Object>(target));
    }

    // An earlier series would share the new cast's hit list and volley counter, so it goes first.
    RemoveSeries();
    if (MultiHitNum > 1) {
        GlobalTimer* timers = GlobalTimer::Instance();
        if (!timers) return;
        // The timer holds the caster's handle and the life it was started in: a destroyed or
        // re-pooled caster ends the series without a hit.
        const engine::Ref<engine::Object> caster = engine::Ref<engine::Object>::Lasting(owner);
        const std::uint32_t life = owner->Life();
        const std::weak_ptr<bool> alive = alive_;
        // The callback needs its own timer id, which is known only once AddTimer returns, hence
        // the shared cell filled afterwards.
        auto id = std::make_shared<std::int32_t>(-1);
        *id = timers->AddTimer(
            MultiHitTerm,
            [this, caster, life, alive, id] {
                const auto a = alive.lock();
                engine::Object* o = caster.Get();
                // The order matters: alive is tested before timerId, a member of this skill, is
                // read. An id that differs from timerId belongs to a series that has been
                // replaced.
                if (!a || !*a || !o || o->Life() != life || timerId != *id) {
                    if (GlobalTimer* t = GlobalTimer::InstanceIfExists()) t->RemoveTimer(*id);
                    // Cleared only while it still names this series, so that a newer series keeps
                    // its id.
                    if (a && *a && timerId == *id) timerId = -1;
                    return;
                }
                pushHit();
            },
            false);
        timerId = *id;
    } else {
        // The closing part of pushHit acts only for two or more volleys, so a single hit is closed
        // here.
        pushHit();
        hitObject_.clear();
        isEndActing = true;
    }
}

void CustomActiveSkill::pushHit() {
    if (isEndActing) return;
    hitNum_ += 1;
    engine::Object* owner = parentObject_.Get();
    AttackArea::AttackInfo& info = attackinfo_;
    // Iterates over a copy, so the loop stays valid even if hitObject_ changes while damage is
    // being dealt.
    const auto targets = hitObject_;
    for (const auto& r : targets) {
        engine::Object* o = r.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        // Receives the number of the current volley, counted from 1, not the planned total.
        info.maxNumHitSkill = hitNum_;
        info.tracer = owner;
        // Only the first volley carries the attack kind.
        info.attackKind = hitNum_ == 1 ? AttackKindValue : std::string();
        QUORSkillController::Damage(o, info);
    }
    if (MultiHitNum >= 2 && hitNum_ >= MultiHitNum) {
        // One bonus volley at most: with MultiHitNum 3, a winning roll after the third volley
        // leaves the timer running, and the fourth ends the series without a roll because hitNum_
        // no longer equals 3.
        if (hitNum_ == MultiHitNum && engine::DefaultRandom().Range(0, 100) < BonusHitRate) return;
        RemoveSeries();
        isEndActing = true;
        hitObject_.clear();
    }
}

}  // namespace quor
