/*
 * Turns hits on a statue into lost HP, hit effects and, at zero HP, a broken model in its place. A
 * hit arrives through the "Damage" message or a direct call, and counts only while the component
 * is enabled and the state is Stand. Damage filters repeated hits of one cast, plays sound and
 * effect, subtracts the power and calls Break once nothing is left. Break notifies one listener,
 * leaves the wreck behind and removes the statue, so the listener and the sound still have a live
 * object.
 */
#include "battle/stone_statue_object.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "battle/damage_value.h"
#include "battle/hit_display.h"
#include "battle/stage_manager.h"
#include "core/asset.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "core/sound_go_manager.h"
#include "engine/asset_data.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/world.h"

namespace quor {

namespace {

// One handler shared by every statue, created on first use; it stays empty until SetBreakHandler
// stores one.
StoneStatueObject::BreakHandler& Handler() {
    static StoneStatueObject::BreakHandler h;
    return h;
}

void Play(const std::string& name, engine::Object* at, bool player, SoundGOManager::AUDIOTYPE playerKind,
          SoundGOManager::AUDIOTYPE otherKind) {
    if (name.empty()) return;
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
        sound->PlayAudioClip3D(name, at, player ? playerKind : otherKind, false);
}

}  // namespace

void StoneStatueObject::SetBreakHandler(BreakHandler handler) { Handler() = std::move(handler); }

StoneStatueObject::StoneStatueObject() {
    OnMessage("Damage", [](engine::Component& self, const engine::MessageArg& arg) {
        auto& me = static_cast<StoneStatueObject&>(self);
        // The pointer form of any_cast yields null on a type mismatch, so the message may carry
        // either a pointer to the attack or the attack itself. A null attack pointer matches
        // neither branch and is ignored.
        if (const auto* p = std::any_cast<AttackArea::AttackInfo*>(&arg); p && *p) {
            me.Damage(**p);
        } else if (const auto* r = std::any_cast<AttackArea::AttackInfo>(&arg)) {
            // Damage takes a non-const reference while the message argument is const, hence the
            // local copy.
            AttackArea::AttackInfo copy = *r;
            me.Damage(copy);
        }
    });
}

void StoneStatueObject::OnBegin() {
    bodyCollier_ = object().GetComponentInChildren<engine::physics::Collider>();
    state_ = State::Stand;
    Hp_ = MaxHP_;
}

void StoneStatueObject::OnActivated() {
    state_ = State::Stand;
    Hp_ = MaxHP_;
}

void StoneStatueObject::InitStoneStatueObject(const glm::vec3& position) {
    object().SetPosition(position);
    state_ = State::Stand;
    skillHitNum_ = 0;
    Hp_ = MaxHP_;
}

void StoneStatueObject::Damage(AttackArea::AttackInfo& info) {
    if (!enabled() || state_ != State::Stand) return;
    // A statue counts the hits of one cast only against a limit of 2 or more.
    if (info.hitSkillIndex != 0 && info.hitSkillIndex == hitSkillIndex_ &&
        info.hitSkillStartTime == hitSkillStartTime_) {
        // With a limit of 2, the first hit of a cast sets the count to 1, the second makes it 2
        // and lands, and the third makes it 3 and is dropped before any sound, effect or HP loss.
        // With a limit of 1 or 0 every hit lands. Index 0 never matches a cast, so such hits
        // restart the count at 1.
        skillHitNum_ += 1;
        if (info.maxNumHitSkill >= 2 && skillHitNum_ > info.maxNumHitSkill) return;
    } else {
        skillHitNum_ = 1;
        hitSkillIndex_ = info.hitSkillIndex;
        hitSkillStartTime_ = info.hitSkillStartTime;
    }
    const engine::Object* attacker = info.attacker.Get();
    Play(info.sfx2, &object(), attacker && attacker->CompareTag("Player"),
         SoundGOManager::AUDIOTYPE::SFX_PLAYER_HIT, SoundGOManager::AUDIOTYPE::SFX_OTHER_HIT);
    knockBackDistance_ = info.KnockBack;
    hitDelay_ = info.HitDelay;
    if (!info.attackKind.empty() && info.hitEffectObject) {
        if (SafeInstantiate* make = SafeInstantiate::Instance()) {
            glm::vec3 at = object().Position();
            if (info.hitPosition == SkillInfoTypes::eHitPosition::CENTER) {
                // Looks the collider up again when the reference is empty; without one the effect
                // stays at the statue's own position.
                if (!bodyCollier_.Get())
                    bodyCollier_ = object().GetComponentInChildren<engine::physics::Collider>();
                if (const engine::physics::Collider* c = bodyCollier_.Get()) at = c->bounds().center;
            }
            if (engine::Object* effect = make->Instantiate(*info.hitEffectObject, object().Position(),
                                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false)) {
                effect->SetPosition(at);
                // Lifetime in seconds for an effect that has no particle system to give its
                // duration.
                float seconds = 0.5f;
                if (const auto* ps = effect->GetComponentInChildren<engine::ParticleSystem>())
                    seconds = ps->duration;
                if (ObjectPoolMgr* pool = ObjectPoolMgr::InstanceIfExists())
                    pool->DestroyObject(effect, seconds);
            }
        }
    }
    Hp_ -= static_cast<float>(info.attackPower);
    HitDisplay::AddDamage(&object(), info.attackPower, HitDisplay::DamageType::Normal);
    HitDisplay::AddHP(&object(), DamageValue::ToInt32(Hp_).value_or(0),
                      DamageValue::ToInt32(MaxHP_).value_or(0), 0, std::string());
    // At 10 HP, hits of power 4 leave 6, then 2, then -2: the first two blink, the third is
    // clamped to 0 and breaks the statue.
    if (Hp_ > 0.0f) {
        object().SendMessage("StartBlink");
        return;
    }
    Hp_ = 0.0f;
    Break();
}

void StoneStatueObject::Break() {
    // A set handler replaces the stage manager's DestroyMonster call, so a handler must do
    // whatever clean-up it needs itself.
    if (Handler())
        Handler()(*this);
    else if (StageManager* stage = StageManager::InstanceIfExists())
        stage->DestroyMonster(this);
    // From here on Damage returns early, until OnBegin, OnActivated or InitStoneStatueObject puts
    // the state back to Stand.
    state_ = State::Destroy;
    HitDisplay::DelHP(&object());
    if (ResourceMgr* res = ResourceMgr::InstanceIfExists()) {
        const auto broken = res->LoadFromAssetBundle(
            kBrokenBundle, std::string(kBrokenModel) + std::string(engine::kTemplateExtension));
        if (broken)
            if (SafeInstantiate* make = SafeInstantiate::Instance())
                if (engine::Object* b =
                        make->Instantiate(*broken, object().Position(), object().Rotation(), false))
                    if (auto* agent = b->GetComponent<engine::nav::NavMeshAgent>())
                        agent->Warp(object().Position());
    }
    Play(kBreakSound, &object(), object().CompareTag("Player"), SoundGOManager::AUDIOTYPE::SFX_PLAYER_ATTACK,
         SoundGOManager::AUDIOTYPE::SFX_OTHER_ATTACK);
    // A pooled statue goes through its pool component, others are destroyed in the world. This
    // comes last because the steps above still read the object's position, rotation and tag.
    if (ObjectPool* pooled = object().GetComponent<ObjectPool>())
        pooled->Destroy();
    else
        world().Destroy(&object());
}

}  // namespace quor
