#pragma once

// Which skill class the skill factory builds for a skill row, by the row's skill type and skill
// index. The table asset and the SQLite table choose alike, except that the SQLite source has no
// FierceAttackSkill: its row 294 becomes a CustomActiveSkill.

#include <string_view>

#include "battle/skill_info_types.h"

namespace quor {

enum class SkillKind : int {
    CustomProjectileSkill,
    PlasmaBallSkill,
    ChainLightningSkill,
    ProjectileSkill,
    FlameStrikeSkill,
    DuskVeilSkill,
    FierceAttackSkill,
    FlameWolfSkill,
    VoltShockSkill,
    StrikeofRuinationSkill,
    IceArrowActiveSkill,
    DombMineSkill,
    SummoningSkill,
    FuriousSmashSkill,
    HealingSkill,
    CustomActiveSkill,
};

enum class SkillRowSource : int { GameTable = 0, Sqlite = 1 };

SkillKind ChooseSkillKind(SkillInfoTypes::SkillType type, int skillIndex,
                          SkillRowSource source = SkillRowSource::GameTable);

// The class name of a kind ("CustomActiveSkill", ...).
std::string_view SkillKindName(SkillKind kind);

}  // namespace quor
