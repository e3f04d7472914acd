/*
 * Fires a cast in one pass when the skill starts, with no shot plan or delay between projectiles.
 * For each passive object it finds the caster's socket, pops a pooled object, places it, copies
 * the row's values onto its missile component and then launches it. A missing socket or an empty
 * pool ends the pass, leaving those already launched in flight.
 */
#include "skills/projectiles/projectile_skill.h"

#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "skills/pooled_object.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/g_missile_base.h"
#include "skills/projectiles/shot_plan.h"
#include "skills/skill_sound.h"

namespace quor {

namespace {
constexpr int kWeaponR = 1;
constexpr int kAlternatingSkill = 215;
constexpr int kShoulderSkill = 4;
}  // namespace

void ProjectileSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void ProjectileSkill::ExcuteSkill() {
    engine::Object* owner = ParentObject();
    if (!owner) return;
    const glm::vec3 F = glm::normalize(owner->Forward());
    const glm::vec3 R = glm::normalize(owner->Right());
    // Skill 4 starts half a unit to the caster's left and half a unit ahead: facing +Z with right
    // +X, the offset is (-0.5, 0, 0.5).
    const glm::vec3 O = SkillIndex == kShoulderSkill ? -0.5f * R + 0.5f * F : glm::vec3(0.0f);
    const int attackLayer = CasterAttackLayer(owner);
    engine::Object* main = InTargetObject.Get();
    for (std::size_t i = 0; i < passiveObjectArray.size(); ++i) {
        const SkillPassiveObject& spo = passiveObjectArray[i];
        // Skill 215 switches sockets by array position: entries 0, 1, 2 use parts 0, 1, 0.
        const int part = SkillIndex == kAlternatingSkill ? static_cast<int>(i % 2) : kWeaponR;
        engine::Object* socket = CustomProjectileSkill::FindSocket(owner, part);
        if (!socket) {
            QLOG(Level2, "Not Find SwitchEquipment Script");
            return;
        }
        engine::Object* obj = PopPooled(eUnitType::PassiveObject, spo.passiveObjectIndex);
        if (!obj) return;
        obj->SetPosition(socket->Position() + O);
        obj->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* p = obj->GetComponent<GMissileBase>();
        if (!p) continue;
        // The object may have flown for an earlier cast, so the values are written anew, and
        // before Launch so that the flight starts with them.
        p->ValueList(valueList_);
        p->AttackerObject(owner);
        p->Layer_ = attackLayer;
        // Half the collider height of the target, or of the caster when there is no target.
        p->m_offsetPos = glm::vec3(0.0f, shot_plan::HalfHeight(main ? main : owner), 0.0f);
        p->attackType_ = AttackType;
        p->gameObjectIndex_ = spo.gameObjectIndex;
        p->bonusHitRate_ = BonusHitRate;
        p->skillIndex_ = SkillIndex;
        p->startSkillTime_ = StartSkillTime;
        p->CurrentAttackInfo(attackinfo_);
        p->expObject = HitEffectObject;
        p->KnockBack_ = KnockBack;
        p->HitDelay_ = HitDelay;
        p->hitIndex_ = HitIndex;
        // Without a target the aim is a fixed point 20 units along the caster's forward, measured
        // from the spawn position: from (0, 1, 0) facing +Z it is (0, 1, 20).
        if (main)
            p->Launch(main, spo.m_launchType, socket);
        else
            p->Launch(obj->Position() + 20.0f * F, spo.m_launchType, socket, nullptr);
    }
}

}  // namespace quor
