/*
 * Gives launched skill objects their shared behaviour: tracking enemies and allies, aiming, and
 * putting hit objects and explosions into the scene. Both spawn paths take an object from a
 * template copy or a pool, pass it through PlaceAndArm and hand it to Release for its end.
 * PlaceAndArm reads the attacker, layer, skill index, start time and hit record stored here, so
 * the launching skill has to set them before the first strike. The Launch overloads do nothing at
 * this level and leave the flight to derived classes.
 */
#include "skills/projectiles/g_missile_base.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/character_status.h"
#include "core/asset.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {

void Remove(TargetList& list, const engine::Object* o) {
    // Compares what the handles resolve to now, so a null `o` would match the entries whose object
    // is gone.
    list.EraseIf([o](const engine::Ref<engine::Object>& r) { return r.Get() == o; });
}

// A template's own rotation: a copy made for the look is not kept.
glm::quat TemplateRotation(const Asset* tpl) {
    // A missing template or missing template info gives the identity rotation; glm takes w first,
    // hence 1, 0, 0, 0.
    if (!tpl) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const engine::TemplateInfo* info = tpl->templateInfo();
    if (!info) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return projectile_math::RotationParam(info->params);
}

}  // namespace

// Carries over only the values listed here. Attacker, hit record, target lists, layer and launch
// values start from their defaults in the copy, so a new field that a template should pass on has
// to be added to this list.
GMissileBase::GMissileBase(const GMissileBase& other)
    : engine::Cloneable<GMissileBase>(other),
      attackType_(other.attackType_),
      attackKind_(other.attackKind_),
      expObject(other.expObject),
      hitIndex_(other.hitIndex_),
      destroyTime_(other.destroyTime_) {}

bool GMissileBase::IsDiedCharacter(const engine::Object* target) const {
    // An object without a CharacterActionState counts as not died, and so does null.
    if (!target) return false;
    const auto* state = target->GetComponent<CharacterActionState>();
    return state && state->CurState() == CharacterActionState::State::Died;
}

void GMissileBase::PushAttackTarget(engine::Object* target) {
    if (!target) return;
    // A dead target leaves the list when it is pushed again, not at the moment it dies, so readers
    // of the list can still meet dead entries.
    if (!attackTargets.Contains(target)) {
        if (!IsDiedCharacter(target) && target->GetComponent<CharacterStatus>()) attackTargets.Append(target);
    } else if (IsDiedCharacter(target)) {
        Remove(attackTargets, target);
    }
}

void GMissileBase::RemoveAttackTarget(engine::Object* target) { Remove(attackTargets, target); }

void GMissileBase::PushMyTeam(engine::Object* target) {
    if (!target || myTeams.Contains(target)) return;
    // Stricter than the enemy side: an ally without an action state machine is not listed. A
    // listed ally that has died stays until RemoveMyTeam.
    const auto* state = target->GetComponent<CharacterActionState>();
    if (state && state->CurState() != CharacterActionState::State::Died) myTeams.Append(target);
}

void GMissileBase::RemoveMyTeam(engine::Object* target) { Remove(myTeams, target); }

void GMissileBase::AttackerObject(engine::Object* attacker) {
    attackerObject_ = attacker;
    if (attacker) attackerInfo_ = attacker->GetComponent<CharacterInformation>();
}

CharacterInformation* GMissileBase::AttackerInfo() const { return attackerInfo_.Get(); }

PassiveObjectAttackArea* GMissileBase::PlaceAndArm(engine::Object* obj, const glm::vec3& targetPos,
                                                   bool isRotateLock, engine::Object* hitObject,
                                                   std::int32_t expIndex, bool keepTarget) {
    // The position comes first because the look direction below is measured from it.
    obj->SetPosition(targetPos == glm::vec3(0.0f) ? object().Position() : targetPos);
    engine::Object* attacker = attackerObject_.Get();
    // There are three outcomes: turned away from the attacker, set to the template's rotation
    // under the lock, or, with neither attacker nor lock, left as spawned. With the attacker at
    // (0, 0, 0) and the object at (0, 0, 5), the look is (0, 0, 5).
    if (attacker && !isRotateLock) {
        const glm::vec3 look = obj->Position() - attacker->Position();
        // An object standing exactly on the attacker has no direction to look in and keeps its
        // rotation.
        if (glm::dot(look, look) > 0.0f) obj->SetRotation(projectile_math::LookRotation(look));
    } else if (isRotateLock) {
        obj->SetRotation(TemplateRotation(expObject.get()));
    }
    obj->SetLayer(Layer_);
    auto* area = obj->GetComponent<PassiveObjectAttackArea>();
    if (!area) return nullptr;
    // Arming comes before TargetObject because an override may need the record: GMBatflockHitObj
    // reads the hit position from it as soon as its target is set.
    area->Arm(attacker, skillIndex_, startSkillTime_, attackinfo_);
    area->isDestoryAfterEnterTrigger = false;
    if (!keepTarget) area->TargetObject(hitObject);
    area->objectIndex_ = expIndex;
    return area;
}

void GMissileBase::CreateSendPassiveObject(std::int32_t passiveObjectIndex, const glm::vec3& targetPos,
                                           bool isRotateLock, engine::Object* hitObject,
                                           std::int32_t expIndex, const Asset* obj) {
    engine::Object* spawned = nullptr;
    // A given template wins over the pool index. A pool that returns nothing or an empty list
    // leaves `spawned` null and ends in the log line below.
    if (obj) {
        spawned = SafeInstantiate::Instance()->Instantiate(*obj, false);
    } else if (auto objs =
                   ObjectPoolMgr::Instance()->PopObject(eUnitType::PassiveObject, passiveObjectIndex, 1);
               objs && !objs->empty()) {
        spawned = objs->front();
    }
    if (!spawned) {
        QLOG(Level2, " objs null");
        return;
    }
    PassiveObjectAttackArea* area = PlaceAndArm(spawned, targetPos, isRotateLock, hitObject, expIndex);
    // An object without an area still goes on to Release, as nothing else here would end it.
    if (area && area->durationTime_ <= 0.0f) return;
    PassiveObjectAttackArea::Release(spawned, PassiveObjectAttackArea::ParticleDuration(*spawned, 0.4f));
}

void GMissileBase::ShowCrashObjects(const std::vector<engine::Ref<engine::Object>>& disableAtCrash,
                                    const std::vector<engine::Ref<engine::Object>>& stopEmissionAtCrash,
                                    bool crashed) {
    // Handles whose object no longer exists are skipped, so the lists may outlive their objects.
    for (const auto& o : disableAtCrash)
        if (engine::Object* obj = o.Get()) obj->SetActive(!crashed);
    for (const auto& o : stopEmissionAtCrash)
        if (engine::Object* obj = o.Get())
            if (auto* ps = obj->GetComponent<engine::ParticleSystem>()) {
                if (crashed)
                    ps->Stop(false);
                else
                    ps->Play(false);
            }
}

void GMissileBase::Face(glm::vec3 direction) {
    if (glm::dot(direction, direction) <= 0.0f) return;
    object().SetRotation(projectile_math::LookRotation(direction));
}

void GMissileBase::TurnAtRandom(int maxYaw) {
    engine::Random& rnd = engine::DefaultRandom();
    const float pitch = static_cast<float>(rnd.Range(-20, 10));
    const float yaw = static_cast<float>(rnd.Range(-maxYaw, maxYaw));
    // Multiplying on the right turns the object about its own axes, relative to its current
    // heading, so repeated calls add up.
    object().SetRotation(object().Rotation() * projectile_math::Euler({pitch, yaw, 0.0f}));
}

glm::vec3 GMissileBase::AimAtAngle(const glm::vec3& aim, float angle, float targetRange,
                                   float& originDist) const {
    const engine::Object* caster = AttackerObject();
    // Without an attacker, the projectile's own position and a zero facing take its place.
    const glm::vec3 casterPos = caster ? caster->Position() : object().Position();
    const glm::vec3 e = caster ? projectile_math::EulerAngles(caster->Rotation()) : glm::vec3(0.0f);
    // The -90 yaw makes angle 0 point straight ahead. For a caster with yaw 0 and a distance of 3,
    // angle 0 gives (3, 0, 0), which turns into (0, 0, 3); angle 90 gives (0, 0, 3), which turns
    // into (-3, 0, 0).
    const glm::quat base = projectile_math::Euler({e.x, e.y - 90.0f, e.z});
    // `originDist` is a reference, so the caller gets the raised value back: 1 becomes 3.
    if (originDist < 3.0f) originDist = 3.0f;
    const float rad = glm::radians(angle);
    const glm::vec3 offset = base * glm::vec3(std::cos(rad) * originDist, 0.0f, std::sin(rad) * originDist);
    // Only the height of `aim` is used. With aim.y 2 and targetRange 1 the new height lies between
    // 1 and 3.
    return glm::vec3(casterPos.x + offset.x,
                     engine::DefaultRandom().Range(aim.y - targetRange, aim.y + targetRange),
                     casterPos.z + offset.z);
}

engine::Object* GMissileBase::SpawnExplosion() {
    // Tested before the source is chosen, so a pooled explosion needs expObject too; PlaceAndArm
    // takes the locked rotation from it.
    if (!expObject) return nullptr;
    engine::Object* spawned = nullptr;
    if (hitIndex_ == -1) {
        spawned = SafeInstantiate::Instance()->Instantiate(*expObject, false);
    } else if (auto objs = ObjectPoolMgr::Instance()->PopObject(eUnitType::HitEffect, hitIndex_, 1);
               objs && !objs->empty()) {
        spawned = objs->front();
    }
    if (!spawned) QLOG(Level2, " objs null");
    return spawned;
}

void GMissileBase::createExp(const glm::vec3& targetPos, bool isRotateLock, engine::Object* hitObject,
                             std::int32_t expIndex) {
    engine::Object* spawned = SpawnExplosion();
    if (!spawned) return;
    // The attack kind can be cleared only after PlaceAndArm, since arming is what hands the record
    // to the area. An object without an area is still placed and released.
    if (PassiveObjectAttackArea* area = PlaceAndArm(spawned, targetPos, isRotateLock, hitObject, expIndex)) {
        // The explosion is the effect: the struck show no hit effect of their own.
        area->OwnAttackInfo().attackKind.clear();
    }
    PassiveObjectAttackArea::Release(spawned, PassiveObjectAttackArea::ParticleDuration(*spawned, 0.4f));
}

void GMissileBase::Launch(const glm::vec3&, GMissileBaseLaunchType, engine::Object*, engine::Object*) {}

void GMissileBase::Launch(engine::Object*, GMissileBaseLaunchType, engine::Object*) {}

}  // namespace quor
