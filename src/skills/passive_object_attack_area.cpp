/*
 * Turns contacts of a spawned object into damage calls. Activation empties the hit record and the
 * struck list, the spawner then arms the object with an owner and a record, and OnContactEnter
 * filters each contact by target or layer before Strike passes the record on. The owner's cached
 * CharacterInformation supplies the layer mask, so without it contacts do nothing. Release and
 * ParticleDuration are static helpers that other skills use to end their own effects.
 */
#include "skills/passive_object_attack_area.h"

#include <algorithm>

#include "battle/character_information.h"
#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "core/asset.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/random.h"
#include "engine/world.h"

namespace quor {

// Copies only the template settings. Owner, target, hit record, struck list and cast identity keep
// their defaults, so a copy starts unarmed.
PassiveObjectAttackArea::PassiveObjectAttackArea(const PassiveObjectAttackArea& other)
    : engine::Cloneable<PassiveObjectAttackArea>(other),
      attackKind_(other.attackKind_),
      expObject_(other.expObject_),
      durationTime_(other.durationTime_),
      hitPosition_(other.hitPosition_),
      hitIndex_(other.hitIndex_),
      isDestoryAfterEnterTrigger(other.isDestoryAfterEnterTrigger),
      destroyDuration_(other.destroyDuration_) {}

void PassiveObjectAttackArea::PassiveObjectParent(engine::Object* owner) {
    passiveObjectParent = owner;
    if (!owner) return;
    status = owner->GetComponent<CharacterStatus>();
    characterInfo = owner->GetComponent<CharacterInformation>();
}

void PassiveObjectAttackArea::CurrentAttackInfo(const AttackArea::AttackInfo& info) {
    attackinfo_.Copy(info);
    // With 3 hits and a rate of 25, draws 0 to 24 give 4 hits and draws 25 to 99 leave 3. A
    // single-hit record never gains one, and no number is drawn for it.
    if (attackinfo_.multiHitNum >= 2 && attackinfo_.bonusHitRate > 0 &&
        engine::DefaultRandom().Range(0, 100) < attackinfo_.bonusHitRate) {
        attackinfo_.bonusHitRate = 0;
        ++attackinfo_.multiHitNum;
    }
}

void PassiveObjectAttackArea::Arm(engine::Object* owner, std::int32_t skillIndex, float startSkillTime,
                                  const AttackArea::AttackInfo& info) {
    PassiveObjectParent(owner);
    skillIndex_ = skillIndex;
    startSkillTime_ = startSkillTime;
    CurrentAttackInfo(info);
}

void PassiveObjectAttackArea::OnActivated() {
    // A pooled object is used again, so the previous cast's record and struck names must not carry
    // over; this is why arming comes after activation.
    attackinfo_.Clear();
    ClearAttackList();
}

void PassiveObjectAttackArea::OnBegin() {
    // The default of -1 schedules nothing, which leaves the release to the spawner or to a hit.
    if (destroyDuration_ > 0.0f) Release(&object(), destroyDuration_);
}

void PassiveObjectAttackArea::OnContactEnter(const engine::Contact& contact) {
    if (!object().GetComponent<engine::physics::Collider>()) return;
    const CharacterInformation* info = characterInfo.Get();
    engine::Object* other = contact.other.Get();
    // The touched collider belongs to a child object; its parent is taken as the character, so a
    // collider without a parent is ignored.
    if (!info || !other || !other->Parent()) return;
    engine::Object* character = other->Parent();
    // A fixed target replaces the layer test: any other character is ignored, and the target is
    // accepted on whatever layer its collider has.
    if (targetObject_) {
        if (character != targetObject_.Get()) return;
    } else if ((info->HitLayer() & engine::physics::Layers::MaskOf(other->layer())) == 0) {
        return;
    }
    // A character with several colliders can enter more than once; the list lets only the first
    // contact through until the next activation.
    if (std::find(array.begin(), array.end(), character->name()) != array.end()) return;
    array.push_back(character->name());
    if (isDestoryAfterEnterTrigger) Release(&object(), 0.0f);
    Strike(character);
}

void PassiveObjectAttackArea::Strike(engine::Object* character) {
    // The tracer is set at the strike because arming copies a whole new record over the old one.
    attackinfo_.tracer = &object();
    if (attackinfo_.multiHitNum > 1)
        QUORSkillController::MultiDamage(character, attackinfo_);
    else
        QUORSkillController::Damage(character, attackinfo_);
}

void PassiveObjectAttackArea::createExp(const glm::vec3& targetPos) {
    if (!expObject_) return;
    engine::Object* obj = nullptr;
    // An index of -1 instantiates the template itself; any other value takes one object from the
    // hit effect pool. Both need expObject_ to be set.
    if (hitIndex_ == -1) {
        obj = SafeInstantiate::Instance()->Instantiate(*expObject_, false);
    } else if (auto objs = ObjectPoolMgr::Instance()->PopObject(eUnitType::HitEffect, hitIndex_, 1);
               objs && !objs->empty()) {
        obj = objs->front();
    }
    if (!obj) {
        QLOG(Level2, " objs null");
        return;
    }
    obj->SetPosition(targetPos);
    // The effect stays for its particle duration, or 0.4 seconds when it has no particles.
    Release(obj, ParticleDuration(*obj, 0.4f));
}

void PassiveObjectAttackArea::OnAttack() {
    if (auto* c = object().GetComponent<engine::physics::Collider>()) c->SetEnabled(true);
}

void PassiveObjectAttackArea::OnAttackTermination() {
    if (auto* c = object().GetComponent<engine::physics::Collider>()) c->SetEnabled(false);
}

void PassiveObjectAttackArea::Release(engine::Object* obj, float seconds) {
    if (!obj) return;
    // Zero or a negative time acts at once, through the object's own pool component if it has one;
    // a positive time is left to the pool manager.
    if (seconds <= 0.0f) {
        if (auto* pool = obj->GetComponent<ObjectPool>())
            pool->Destroy();
        else
            obj->world().Destroy(obj);
        return;
    }
    ObjectPoolMgr::Instance()->DestroyObject(obj, seconds);
}

float PassiveObjectAttackArea::ParticleDuration(const engine::Object& obj, float fallback) {
    if (auto* ps = obj.GetComponentInChildren<engine::ParticleSystem>(true)) return ps->duration;
    return fallback;
}

}  // namespace quor
