/*
 * Maps a skill row to the class to build for it, and that choice to its name. The choice runs in
 * two steps: the skill type settles the projectile kinds, and an active skill goes on to a second
 * switch on the skill index. Both functions work from their arguments alone and keep no state.
 */
#include "battle/skill_kind.h"

#include "battle/skill_code_type.h"

namespace quor {

SkillKind ChooseSkillKind(SkillInfoTypes::SkillType type, int skillIndex, SkillRowSource source) {
    using T = SkillInfoTypes::SkillType;
    using S = SkillCodeType;
    switch (type) {
        // The index is not looked at here: a custom projectile row with the plasma ball's index
        // still becomes a CustomProjectileSkill.
        case T::CUSTOM_PROJECTILE:
            return SkillKind::CustomProjectileSkill;
        case T::PROJECTILE:
            if (skillIndex == ToSkillIndex(S::SK_ID_PLASMA_BALL)) return SkillKind::PlasmaBallSkill;
            if (skillIndex == ToSkillIndex(S::SK_ID_CHAIN_LIGHTNING)) return SkillKind::ChainLightningSkill;
            return SkillKind::ProjectileSkill;
        // Leaves the first switch for the choice by index below; the other two types have returned
        // by now.
        case T::ACTIVE:
            break;
    }
    switch (static_cast<S>(skillIndex)) {
        case S::SK_ID_FLAME_STRIKE:
            return SkillKind::FlameStrikeSkill;
        case S::SK_ID_DUSKVEIL:
            return SkillKind::DuskVeilSkill;
        case S::SK_ID_FIERCE_ATTACK:
            // The one case where the row's source counts.
            return source == SkillRowSource::Sqlite ? SkillKind::CustomActiveSkill
                                                    : SkillKind::FierceAttackSkill;
        case S::SK_ID_FlameWolf:
            return SkillKind::FlameWolfSkill;
        case S::SK_ID_VOLT_SHOCK:
            return SkillKind::VoltShockSkill;
        case S::SK_ID_RUINATION_STRIKE:
            return SkillKind::StrikeofRuinationSkill;
        case S::SK_ID_ICE_ARROW:
            return SkillKind::IceArrowActiveSkill;
        case S::SK_ID_DOMB_MINE:
            return SkillKind::DombMineSkill;
        case S::SK_ID_SUMMONING:
            return SkillKind::SummoningSkill;
        case S::SK_ID_FURIOUS_SMASH:
            return SkillKind::FuriousSmashSkill;
        case S::SK_ID_HEALING:
            return SkillKind::HealingSkill;
        // An active skill without a case still gets a kind, so a new index needs one here just
        // when it has a class of its own.
        default:
            return SkillKind::CustomActiveSkill;
    }
}

// The views point at string literals, so they stay valid for the whole run and need no owner.
std::string_view SkillKindName(SkillKind kind) {
    switch (kind) {
        case SkillKind::CustomProjectileSkill:
            return "CustomProjectileSkill";
        case SkillKind::PlasmaBallSkill:
            return "PlasmaBallSkill";
        case SkillKind::ChainLightningSkill:
            return "ChainLightningSkill";
        case SkillKind::ProjectileSkill:
            return "ProjectileSkill";
        case SkillKind::FlameStrikeSkill:
            return "FlameStrikeSkill";
        case SkillKind::DuskVeilSkill:
            return "DuskVeilSkill";
        case SkillKind::FierceAttackSkill:
            return "FierceAttackSkill";
        case SkillKind::FlameWolfSkill:
            return "FlameWolfSkill";
        case SkillKind::VoltShockSkill:
            return "VoltShockSkill";
        case SkillKind::StrikeofRuinationSkill:
            return "StrikeofRuinationSkill";
        case SkillKind::IceArrowActiveSkill:
            return "IceArrowActiveSkill";
        case SkillKind::DombMineSkill:
            return "DombMineSkill";
        case SkillKind::SummoningSkill:
            return "SummoningSkill";
        case SkillKind::FuriousSmashSkill:
            return "FuriousSmashSkill";
        case SkillKind::HealingSkill:
            return "HealingSkill";
        case SkillKind::CustomActiveSkill:
            return "CustomActiveSkill";
    }
    // Reached by a value outside the enumerators, which gives an empty view. With no default in
    // the switch, a compiler that warns about unhandled enumerators can point out a kind added
    // without a name.
    return {};
}

}  // namespace quor
