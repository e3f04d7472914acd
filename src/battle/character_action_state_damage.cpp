// The damage routine of a character: one hit record resolved into a miss or a number, HP loss,
// death or a reaction.

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/character_action_state.h"
#include "battle/character_status.h"
#include "battle/damage_value.h"
#include "battle/dressing/switch_equipment.h"
#include "battle/formula_ai.h"
#include "battle/hit_display.h"
#include "battle/self_ctrl.h"
#include "battle/zzz_character.h"
#include "core/app_mgr.h"
#include "core/character_status_gui.h"
#include "core/config.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "core/sound_go_manager.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/random.h"

namespace quor {

namespace {

// Null when no app manager exists. Each use in this routine tests the pointer first, so without a
// configuration every forced mode is off and the damage comes from the FormulaData mode.
const Config* HitConfig() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

// Null both for a handle whose controller is gone and for one that is switched off, so a single
// test at the call site covers both cases.
template <class T>
T* LiveCtrl(const engine::Ref<T>& r) {
    T* t = r.Get();
    return t && t->enabled() ? t : nullptr;
}

// A roll from 0 to 99; a rate succeeds from 1 on when forced or at least the roll.
int Roll() { return engine::DefaultRandom().Range(0, 100); }
// A rate of 0 or less fails even when forced. The comparison includes equality, so rate 1 passes
// on rolls 0 and 1, two in a hundred, and rate 99 passes on every roll.
bool RateSucceeds(std::int32_t rate, bool forced, int roll) { return rate >= 1 && (forced || rate >= roll); }

// The line is made only when the damage log is on (most hits log nothing).
template <class MakeLine>
void SpecialLog(const Config* config, MakeLine&& makeLine) {
    // The line-making lambda runs at once or not at all, which is why callers may capture their
    // locals by reference.
    if (!config || config->SpecialLog != eSpecialLog::DamageInfo) return;
    if (CharacterStatusGui* gui = CharacterStatusGui::InstanceIfExists())
        gui->pushSpecialLog(makeLine(), eSpecialLog::DamageInfo);
}

// Whole values print without a fraction: 12.0 gives "12", 12.5 gives "12.500000". The 1e15 bound
// keeps the cast within the range of long long.
std::string Decimal(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

// A weapon in each hand: the first two attach parts of the attacker's last dressing (left and
// right weapon) both classify as weapons; an empty part (type -1) does not.
bool IsTwoHanded(const engine::Object& attacker) {
    const SwitchEquipment* dresser = attacker.GetComponentInChildren<SwitchEquipment>(true);
    // The size is tested first because both hands are read by position below.
    if (!dresser || dresser->partlist_.size() < 2) return false;
    const auto weapon = [](const PartData& p) {
        return SwitchEquipment::GetPartsByItemType(p.ItemType) == SwitchEquipment::Parts::Weapon;
    };
    return weapon(dresser->partlist_[0]) && weapon(dresser->partlist_[1]);
}

void PlayAt(const std::string& name, engine::Object* at, SoundGOManager::AUDIOTYPE kind) {
    if (name.empty()) return;
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
        sound->PlayAudioClip3D(name, at, kind, false);
}

}  // namespace

// Takes an effect from the pool, turns it by the tracer, places it on the body or at the
// character's position, and hands it back to the pool after its playing time. Without a pool or an
// effect nothing happens, and the impact sound is skipped too, since it is played only after the
// pop succeeds.
void CharacterActionState::ShowHitEffect(const AttackArea::AttackInfo& info) {
    ObjectPoolMgr* pool = ObjectPoolMgr::InstanceIfExists();
    if (!pool || info.hitIndex < 0) return;  // an attack kind without a hit effect
    auto popped = pool->PopObject(eUnitType::HitEffect, info.hitIndex, 1);
    if (!popped || popped->empty() || !(*popped)[0]) return;
    engine::Object* effect = (*popped)[0];
    const engine::Object* attacker = info.attacker.Get();
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists(); sound && !info.sfx2.empty()) {
        const auto kind = attacker && attacker->CompareTag("Player")
                              ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_HIT
                              : SoundGOManager::AUDIOTYPE::SFX_OTHER_HIT;
        sound->PlayAudioClip3D(info.sfx2, &object(), kind, false);
    }
    // Placed here before the turn, because the direction below is measured from the effect's own
    // position. Without this step it would depend on where the pool handed the effect out.
    effect->SetPosition(object().Position());
    if (const engine::Object* tracer = info.tracer.Get()) {
        if (tracer->CompareTag("Player") || tracer->CompareTag("Enemy")) {
            const glm::vec3 d = effect->Position() - tracer->Position();
            // This is a squared length, so the limit is a distance of about 1e-6. A shorter vector
            // cannot be normalized reliably, and the effect then keeps the rotation it has.
            if (glm::dot(d, d) > 1e-12f)
                effect->SetRotation(glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0)));
        } else {
            // A tracer that is neither player nor enemy lends its own rotation instead of its
            // direction to the character.
            effect->SetRotation(tracer->Rotation());
        }
    }
    if (info.hitPosition == SkillInfoTypes::eHitPosition::LAND) {
        effect->SetPosition(object().Position());
    } else {
        // The collider is searched for once and kept; the search repeats only while the handle
        // reads as gone. Without a collider the effect stays at the character's position set
        // above.
        if (!bodyCollier_.Get()) bodyCollier_ = object().GetComponentInChildren<engine::physics::Collider>();
        if (const engine::physics::Collider* c = bodyCollier_.Get()) effect->SetPosition(c->bounds().center);
    }
    // Half a second is the fallback for an effect without a particle system.
    float seconds = 0.5f;
    if (const auto* ps = effect->GetComponentInChildren<engine::ParticleSystem>()) seconds = ps->duration;
    pool->DestroyObject(effect, seconds);
}

// Works in a fixed order: the refusals, the hit limit of the cast, the stored reaction data and
// effect, the miss test, the damage number, the HP loss with its counters and display, then death
// or a reaction. The random draws happen along this path, so moving a draw or a return changes the
// results of later hits in a repeated battle.
void CharacterActionState::Damage(AttackArea::AttackInfo& info) {
    if (!enabled() || curState == State::Died) return;
    CharacterStatus* s = status.Get();
    if (!s || s->HP() < 1) return;
    // A battle that has not started, or has ended, takes no hits.
    if (const BattleAreaManager* battle = BattleAreaManager::Current();
        battle && battle->battleState != BattleAreaManager::BATTLE_STATE::BATTLE_STATE_START)
        return;
    // Hits of one cast count towards its limit.
    if (info.hitSkillIndex != 0 && info.hitSkillIndex == hitSkillIndex_ &&
        info.hitSkillStartTime == hitSkillStartTime_) {
        // Index and start time together identify a cast, and index 0 never matches. With
        // maxNumHitSkill 3 the fourth hit returns here, before any effect or damage; a limit below
        // 1 means no limit. Only the latest cast is remembered, so a hit of another one restarts
        // the count at 1.
        skillHitNum_ += 1;
        if (info.maxNumHitSkill >= 1 && skillHitNum_ > info.maxNumHitSkill) return;
    } else {
        skillHitNum_ = 1;
        hitSkillIndex_ = info.hitSkillIndex;
        hitSkillStartTime_ = info.hitSkillStartTime;
    }
    // Stored before the attacker and miss tests, so a hit that ends as a miss still replaces the
    // knock-back, the delay and the attacker on record.
    knockBackDistance_ = info.KnockBack;
    hitDelay_ = info.HitDelay;
    attackToMeObject_ = info.attacker;
    if (!info.attackKind.empty()) ShowHitEffect(info);
    engine::Object* attacker = info.attacker.Get();
    // The effect above can do without an attacker, but everything from here on reads its values.
    if (!attacker) return;
    const Config* config = HitConfig();
    using DamageType = HitDisplay::DamageType;
    // The comparison is strict and involves no roll: against attack rating 50, blocking 51 misses
    // and blocking 50 is hit. A rating below 1 skips it, leaving only the forced miss mode.
    if ((info.attackRating >= 1 && s->nSuccessfulBlocking > info.attackRating) ||
        (config && config->MissMode)) {
        HitDisplay::AddDamage(&object(), 0, DamageType::Miss);
        return;
    }
    const CharacterStatus* as = attacker->GetComponent<CharacterStatus>();
    if (!as || as->HP() < 1) return;

    const eFormulaMode mode = config ? config->FormulaMode : eFormulaMode::FormulaData;
    bool critical = false, superior = false, ignore = false, doubled = false;
    double d = 0.0;
    // In mode None d stays 0 and is raised to 1 further down, unless a test value replaces it.
    if (mode != eFormulaMode::None) {
        FormulaAI::CheckFormulaList();
        FormulaAI* formula = FormulaAI::Instance();
        if (!formula) return;
        // The formula object is reached through Instance and keeps its values between hits, so
        // bonus and rate return to neutral first. Otherwise the critical bonus of an earlier hit
        // would still count in this one.
        formula->ADD_CRITICAL_SUPERIOR_DAMAGE(0.0);
        formula->SUPERIOR_DAMAGE_RATE(1.0);
        formula->TWO_HAND_WEAPON(IsTwoHanded(*attacker) ? 2 : 1);
        // The three rolls are drawn whatever the rates, in this order.
        critical = RateSucceeds(as->CriticalDamageRate, config && config->CriticalHit, Roll());
        if (critical)
            formula->ADD_CRITICAL_SUPERIOR_DAMAGE(formula->ADD_CRITICAL_SUPERIOR_DAMAGE() +
                                                  as->CriticalDamage);
        superior = RateSucceeds(as->SuperiorDamageRate, config && config->SuperiorHit, Roll());
        // The flat bonuses add up: critical damage 30 and superior damage 20 give 50. The superior
        // hit also sets the rate to 1.2.
        if (superior) {
            formula->SUPERIOR_DAMAGE_RATE(1.2);
            formula->ADD_CRITICAL_SUPERIOR_DAMAGE(formula->ADD_CRITICAL_SUPERIOR_DAMAGE() +
                                                  as->SuperiorDamage);
        }
        ignore = RateSucceeds(as->IgnoreDefenseDamageRate, config && config->IgnoreDefense, Roll());
        // Defense is zeroed only in the formula's input; the character's own value is untouched.
        formula->MONSTER_DEFENSE(ignore ? 0.0 : static_cast<double>(s->nDefense));
        formula->DAMAGE_CHARACTER_INDEX(characterIndex_);
        formula->SkillIndex(info.hitSkillIndex);
        formula->MONSTER_ATTACK_RATE(as->nAttackRating);
        formula->MONSTER_DEFENSE_RATE(s->nSuccessfulBlocking);
        formula->MONSTER_MIN_ATTACK_DAMAGE(as->nDamageMin);
        formula->MONSTER_MAX_ATTACK_DAMAGE(as->nDamageMax);

        const CharacterActionState* attackerState = attacker->GetComponent<CharacterActionState>();
        const std::string maxName = attackerState ? attackerState->CHARACTERNAME() : std::string();
        std::string text;
        const std::optional<double> maxValue =
            formula->EvaluateBound(mode, info.hitSkillIndex, maxName, true, &text);
        // A formula that does not evaluate, or evaluates to an infinity or NaN, ends the hit.
        if (!maxValue || !std::isfinite(*maxValue)) return;
        double maxD = *maxValue;
        if (mode == eFormulaMode::FormulaString) {
            maxD = static_cast<double>(*DamageValue::ToInt64(maxD));
            SpecialLog(config, [&] { return "max:" + text; });
        }
        SpecialLog(config, [&] { return "max value:" + Decimal(maxD); });
        // A critical or superior hit takes the maximum as it is, without evaluating a minimum or
        // drawing a number between the two.
        if (!critical && !superior) {
            std::string minText;
            const std::optional<double> minValue =
                formula->EvaluateBound(mode, info.hitSkillIndex, attacker->name(), false, &minText);
            if (!minValue || !std::isfinite(*minValue)) return;
            const std::int64_t minI = *DamageValue::ToInt64(*minValue);
            SpecialLog(config, [&] { return "min:" + minText; });
            SpecialLog(config, [&] { return "min value:" + std::to_string(minI); });
            const std::int32_t span =
                DamageValue::Clamp32(*DamageValue::ToInt64(maxD - static_cast<double>(minI)));
            std::int32_t addend = 0;
            if (span > 0) {
                // The upper end of the draw is exclusive: minimum 10 and maximum 15 give a span of
                // 5, an addend of 0 to 4 and damage of 10 to 14. A span of 0 draws nothing and
                // leaves the minimum.
                addend = engine::DefaultRandom().Range(0, span);
            } else if (span < 0) {
                // Between the difference (exclusive) and 0 (inclusive).
                addend = -engine::DefaultRandom().Range(
                    0, -static_cast<std::int64_t>(span) > 0x7fffffff
                           ? 0x7fffffff
                           : static_cast<int>(-static_cast<std::int64_t>(span)));
            }
            d = static_cast<double>(minI) + addend;
        } else {
            d = maxD;
        }
        SpecialLog(config, [&] { return "damage:" + Decimal(d); });
    }
    // A positive test value replaces the computed damage, but the draws above have already been
    // made.
    if (config && config->TestAttackValue > 0) d = config->TestAttackValue;
    // Zero or negative results still cost 1 HP. As this comes before the doubling, a doubled
    // minimum hit does 2.
    d = std::max(d, 1.0);
    if (mode != eFormulaMode::None) {
        doubled = RateSucceeds(as->DoubleDamageRate, config && config->DoubleDamageHit, Roll());
        if (doubled) d = 2.0 * d;
        SpecialLog(config, [&] {
            std::string kinds;
            if (critical) kinds += "critical ";
            if (superior) kinds += "superior ";
            if (ignore) kinds += "ignore ";
            if (doubled) kinds += "doubledamage ";
            return kinds;
        });
        SpecialLog(config, [&] { return "result damage:" + Decimal(d); });
    }
    // The largest 32-bit attack power acts as a marker that overrides whatever was computed,
    // including the test value and the doubling.
    if (info.attackPower == std::numeric_limits<std::int32_t>::max()) {
        d = std::numeric_limits<std::int32_t>::max();
    } else if (d == 1.0 && config && config->GameType == eGameType::DivazudeDevud) {
        // In this game type a damage of exactly 1 is redrawn as 1 to 5.
        d = engine::DefaultRandom().Range(1, 6);
    }
    const std::int32_t n = DamageValue::ToInt32(d).value_or(0);
    s->HP(DamageValue::Clamp32(DamageValue::Sub(s->HP(), n)));
    if (AppMgr* app = AppMgr::InstanceIfExists()) {
        // The test is on the character being hit: damage taken by the controlled character goes to
        // the hit totals, damage to others goes to the blow totals. Both are clamped to 32 bits
        // instead of wrapping.
        if (IsPlayerCharacter()) {
            app->totalHitCount_ = DamageValue::Clamp32(DamageValue::Add(app->totalHitCount_, 1));
            app->totalHitDamage_ = DamageValue::Clamp32(DamageValue::Add(app->totalHitDamage_, n));
        } else {
            app->totalBlowCount_ = DamageValue::Clamp32(DamageValue::Add(app->totalBlowCount_, 1));
            app->totalBlowDamage_ = DamageValue::Clamp32(DamageValue::Add(app->totalBlowDamage_, n));
        }
    }
    const bool neverDie = config && config->NeverDieMode && IsPlayerCharacter();
    // Raised before the death test below, so the controlled character goes on to the reaction part
    // instead of dying.
    if (neverDie && s->HP() <= 0) s->HP(1);
    // One number shows one kind, so the first match wins: a hit both critical and doubled shows as
    // DoubleDamage, though n contains both gains.
    const DamageType kind = ignore     ? DamageType::IgnoreDefense
                            : doubled  ? DamageType::DoubleDamage
                            : superior ? DamageType::Superior
                            : critical ? DamageType::Critical
                                       : DamageType::Normal;
    HitDisplay::AddDamage(&object(), n, kind);
    if (!IsPlayerCharacter())
        HitDisplay::AddHP(&object(), s->HP(), s->MAX_HP(), static_cast<int>(spawnType_), characterName_);
    object().SendMessage("StartBlink");
    // Super armour counts only while its mode is on and time remains. It suppresses the turn and
    // the Hit state, not the HP loss.
    const bool superArmor = isSuperArmorMode && superArmorTime > 0.0f;
    if (!IsPlayerCharacter() && !superArmor) {
        const glm::vec3 to = attacker->Position() - object().Position();
        const float len = glm::length(to);
        // A zero-length direction keeps the facing (and the last directions).
        if (len > 1e-6f && std::isfinite(len)) {
            hitDirection_ = to / len;
            TurnTowards(hitDirection_);
            // The two directions are opposites: with the attacker straight along +z, hitDirection_
            // is (0, 0, 1) and hitDirection is (0, 0, -1), away from the attacker.
            hitDirection = -hitDirection_;
        }
    }
    if (s->HP() <= 0) {
        // HP is brought to exactly 0 before the state change, so code run by that change does not
        // read a negative value.
        s->HP(0);
        if (!neverDie) ChangeState(State::Died);
        // The death sound plays with the attack kinds.
        if (const ZzzCharacter* setup = object().GetComponent<ZzzCharacter>())
            PlayAt(setup->deathSFX, &object(),
                   object().CompareTag("Player") ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_ATTACK
                                                 : SoundGOManager::AUDIOTYPE::SFX_OTHER_ATTACK);
        HitDisplay::DelHP(&object());
        // Leaving here keeps a dead character from being put into the Hit state by the reaction
        // below.
        return;
    }
    const int roll = Roll();
    // Rolls 0, 1 and 2 pass, three in a hundred, and put a character that is not under control
    // into the Hit state. The controlled character also uses up a roll but gets no reaction here.
    if (roll <= 2 && !superArmor) {
        if (!IsPlayerCharacter()) ChangeState(State::Hit);
    } else if (!IsPlayerCharacter()) {
        // The other hits, and every hit under super armour, only notify the enabled controllers
        // and leave the state as it is.
        if (CharacterCtrl* c = LiveCtrl(aiCtrl)) c->HitStart();
        if (CharacterCtrl* c = LiveCtrl(selfCtrl)) c->HitStart();
    }
}

}  // namespace quor
