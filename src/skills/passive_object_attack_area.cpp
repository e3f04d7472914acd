#include "skills/passive_object_attack_area.h"

#include <algorithm>

#include "battle/character_information.h"
#include "battle/character_status.h"
#include "core/global_timer.h"
#include "core/object_pool.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/quor_skill_controller.h"

namespace quor {

void PassiveObjectAttackArea::PassiveObjectParent(engine::Object* owner) {
    passiveObjectParent = owner;
    if (!owner) return;
    status = owner->GetComponent<CharacterStatus>();
    characterInfo = owner->GetComponent<CharacterInformation>();
}

void PassiveObjectAttackArea::CurrentAttackInfo(const AttackArea::AttackInfo& info) {
    attackinfo_.Copy(info);
    if (attackinfo_.multiHitNum >= 2 && attackinfo_.bonusHitRate > 0 &&
        engine::DefaultRandom().Range(0, 100) < attackinfo_.bonusHitRate) {
        attackinfo_.bonusHitRate = 0;
        attackinfo_.multiHitNum += 1;
    }
}

void PassiveObjectAttackArea::OnActivated() {
    attackinfo_.Clear();
    ClearAttackList();
}

void PassiveObjectAttackArea::OnBegin() {
    if (destroyDuration_ <= 0.0f) return;
    if (ObjectPool* pool = object().GetComponent<ObjectPool>()) {
        pool->Destroy(&object(), destroyDuration_);
        return;
    }
    GlobalTimer* timers = GlobalTimer::Instance();
    if (!timers) return;
    const engine::Ref<engine::Object> self = engine::Ref<engine::Object>::Lasting(&object());
    const std::uint32_t life = object().Life();
    timers->AddTimer(destroyDuration_, 1,
                     [self, life] {
                         if (engine::Object* o = self.Get(); o && o->Life() == life) o->world().Destroy(o);
                     },
                     false);
}

void PassiveObjectAttackArea::Release() {
    if (ObjectPool* pool = object().GetComponent<ObjectPool>()) {
        pool->Destroy();
        return;
    }
    world().Destroy(&object());
}

void PassiveObjectAttackArea::OnAttack() {
    if (auto* c = object().GetComponent<engine::physics::Collider>()) c->SetEnabled(true);
}

void PassiveObjectAttackArea::OnAttackTermination() {
    if (auto* c = object().GetComponent<engine::physics::Collider>()) c->SetEnabled(false);
}

void PassiveObjectAttackArea::OnContactEnter(const engine::Contact& contact) {
    if (!object().GetComponent<engine::physics::Collider>()) return;
    const CharacterInformation* info = characterInfo.Get();
    engine::Object* other = contact.other.Get();
    if (!info || !other) return;
    engine::Object* struck = other->Parent();
    if (!struck) return;
    if (engine::Object* target = targetObject_.Get()) {
        if (struck != target) return;
    } else {
        const int layer = other->layer();
        if (layer < 0 || layer > 31 || (info->HitLayer() & (1u << static_cast<unsigned>(layer))) == 0) return;
    }
    if (std::find(array.begin(), array.end(), struck->name()) != array.end()) return;
    array.push_back(struck->name());
    if (isDestoryAfterEnterTrigger) Release();
    attackinfo_.tracer = &object();
    if (attackinfo_.multiHitNum > 1)
        QUORSkillController::MultiDamage(struck, attackinfo_);
    else
        QUORSkillController::Damage(struck, attackinfo_);
}

void PassiveObjectAttackArea::createExp(const glm::vec3& targetPos) {
    (void)targetPos;
    // The effect itself is shown by the effect layer; nothing here strikes.
}

}  // namespace quor
