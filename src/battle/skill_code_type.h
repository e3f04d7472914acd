#pragma once

// Skill ids: the SkillIndex values of the skill rows that the code knows by name. Negative ids are
// monster and special skills.

#include <map>
#include <string>

namespace quor {

enum class SkillCodeType : int {
    SK_ID_ICE_ARROW = -1,
    SK_ID_DOMB_MINE = -9,
    SK_ID_SUMMONING = -10,
    SK_ID_FURIOUS_SMASH = -11,
    SK_ID_HEALING = -12,
    SK_ID_FIREBALL = 4,
    SK_ID_CYCLONE = 22,
    SK_ID_PIERCING = 52,
    SK_ID_FORCE = 60,
    SK_ID_FIRE_BURST = 61,
    SK_ID_DARK_SHRIEK = 78,
    SK_ID_CHAIN_LIGHTNING = 215,
    SK_ID_VOLT_SHOCK = 230,
    SK_ID_RUINATION_STRIKE = 232,
    SK_ID_MULTI_SHOT = 235,
    SK_ID_FLAME_STRIKE = 236,
    SK_ID_COLOSSAL_STORM = 237,
    SK_ID_MORTAL_BLOW = 260,
    SK_ID_BRUTE_UPPERCUT = 261,
    SK_ID_LINKED_RUSH = 262,
    SK_ID_DUSKVEIL = 263,
    SK_ID_WHIRLSTEP = 271,
    SK_ID_MANASPIKE = 274,
    SK_ID_RUPTURE = 279,
    SK_ID_PLASMA_BALL = 284,
    SK_ID_FIERCE_ATTACK = 294,
    SK_ID_FlareBlow = 723,
    SK_ID_MeteoStorm = 725,
    SK_ID_GhostSeeker = 726,
    SK_ID_FocusShot = 727,
    SK_ID_FlameWolf = 729,
    SK_ID_EmberVein = 732,
    SK_ID_ShadeBlast = 733,
    SK_ID_GaleSoul = 737,
    SK_ID_GloomFalconShot = 739,
};

constexpr int ToSkillIndex(SkillCodeType id) { return static_cast<int>(id); }

// The skill controller's name table: 29 skill names to their id ("StrikeofRuination" ->
// SK_ID_RUINATION_STRIKE, ..., "FireShriek" -> SK_ID_DARK_SHRIEK, "IceArrow" -> SK_ID_ICE_ARROW).
const std::map<std::string, SkillCodeType, std::less<>>& SkillNameToIndexDic();

}  // namespace quor
