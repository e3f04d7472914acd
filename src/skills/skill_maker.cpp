/*
 * Turns a skill kind into a newly allocated object of the matching class. A single switch holds
 * the whole mapping, so a new skill class needs both its include and its case here. The caller
 * gets sole ownership through the unique_ptr. The object is only default-constructed: nothing here
 * starts it or gives it a caster or data.
 */
#include "skills/skill_maker.h"

#include "engine/object.h"
#include "skills/custom_active_skill.h"
#include "skills/domb_mine_skill.h"
#include "skills/dusk_veil_skill.h"
#include "skills/fierce_attack_skill.h"
#include "skills/flame_strike_skill.h"
#include "skills/flame_wolf_skill.h"
#include "skills/furious_smash_skill.h"
#include "skills/healing_skill.h"
#include "skills/ice_arrow_active_skill.h"
#include "skills/projectiles/chain_lightning_skill.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/plasma_ball_skill.h"
#include "skills/projectiles/projectile_skill.h"
#include "skills/strikeof_ruination_skill.h"
#include "skills/summoning_skill.h"
#include "skills/volt_shock_skill.h"

namespace quor {

// The header only forward-declares SkillInfo, so the skill headers included here must supply the
// full types: without them the conversion from the derived unique_ptr to the base one would not
// compile. Each call allocates anew, so two calls with one kind give two independent objects.
std::unique_ptr<SkillInfo> MakeSkill(SkillKind kind) {
    switch (kind) {
        case SkillKind::CustomActiveSkill:
            return std::make_unique<CustomActiveSkill>();
        case SkillKind::FlameStrikeSkill:
            return std::make_unique<FlameStrikeSkill>();
        case SkillKind::FlameWolfSkill:
            return std::make_unique<FlameWolfSkill>();
        case SkillKind::VoltShockSkill:
            return std::make_unique<VoltShockSkill>();
        case SkillKind::StrikeofRuinationSkill:
            return std::make_unique<StrikeofRuinationSkill>();
        case SkillKind::DuskVeilSkill:
            return std::make_unique<DuskVeilSkill>();
        case SkillKind::CustomProjectileSkill:
            return std::make_unique<CustomProjectileSkill>();
        case SkillKind::ProjectileSkill:
            return std::make_unique<ProjectileSkill>();
        case SkillKind::IceArrowActiveSkill:
            return std::make_unique<IceArrowActiveSkill>();
        case SkillKind::DombMineSkill:
            return std::make_unique<DombMineSkill>();
        case SkillKind::SummoningSkill:
            return std::make_unique<SummoningSkill>();
        case SkillKind::FierceAttackSkill:
            return std::make_unique<FierceAttackSkill>();
        case SkillKind::FuriousSmashSkill:
            return std::make_unique<FuriousSmashSkill>();
        case SkillKind::HealingSkill:
            return std::make_unique<HealingSkill>();
        case SkillKind::ChainLightningSkill:
            return std::make_unique<ChainLightningSkill>();
        case SkillKind::PlasmaBallSkill:
            return std::make_unique<PlasmaBallSkill>();
        // Test the result before use. This default also keeps the usual compiler warning for an
        // unhandled enumerator quiet, so a newly added kind yields null until it gets a case
        // above.
        default:
            return nullptr;
    }
}

}  // namespace quor
