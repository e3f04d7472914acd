/*
 * Holds one constant table that turns a skill name into its id. Names are matched exactly, case
 * included, and some differ in wording from the id they give: "Penetration" leads to
 * SK_ID_PIERCING, 52.
 */
#include "battle/skill_code_type.h"

namespace quor {

// The transparent comparator lets find take a literal or a string view without building a
// std::string. Ids such as SK_ID_HEALING and SK_ID_PLASMA_BALL have no name here, so callers must
// expect a miss for names outside the table.
const std::map<std::string, SkillCodeType, std::less<>>& SkillNameToIndexDic() {
    using S = SkillCodeType;
    // Built once, at the first call; the returned reference stays good until static objects are
    // destroyed at exit.
    static const std::map<std::string, SkillCodeType, std::less<>> map = {
        {"StrikeofRuination", S::SK_ID_RUINATION_STRIKE},
        {"ChainLightning", S::SK_ID_CHAIN_LIGHTNING},
        {"FireBurst", S::SK_ID_FIRE_BURST},
        {"FlameWolf", S::SK_ID_FlameWolf},
        {"FireBall", S::SK_ID_FIREBALL},
        {"MeteorStorm", S::SK_ID_MeteoStorm},
        {"GhostSeeker", S::SK_ID_GhostSeeker},
        {"FocusShot", S::SK_ID_FocusShot},
        {"Penetration", S::SK_ID_PIERCING},
        {"MultiShot", S::SK_ID_MULTI_SHOT},
        {"Cyclone", S::SK_ID_CYCLONE},
        {"EmberVein", S::SK_ID_EmberVein},
        {"FlameStrike", S::SK_ID_FLAME_STRIKE},
        {"ShadeBlast", S::SK_ID_ShadeBlast},
        {"ColossalStorm", S::SK_ID_COLOSSAL_STORM},
        {"Force", S::SK_ID_FORCE},
        {"GaleSoul", S::SK_ID_GaleSoul},
        {"FireShriek", S::SK_ID_DARK_SHRIEK},
        {"MortalBlow", S::SK_ID_MORTAL_BLOW},
        {"LinkedRush", S::SK_ID_LINKED_RUSH},
        {"DuskVeil", S::SK_ID_DUSKVEIL},
        {"WhirlStep", S::SK_ID_WHIRLSTEP},
        {"ManaSpike", S::SK_ID_MANASPIKE},
        {"Rupture", S::SK_ID_RUPTURE},
        {"VoltShock", S::SK_ID_VOLT_SHOCK},
        {"FlareBlow", S::SK_ID_FlareBlow},
        {"GloomFalconShot", S::SK_ID_GloomFalconShot},
        {"BruteUppercut", S::SK_ID_BRUTE_UPPERCUT},
        {"IceArrow", S::SK_ID_ICE_ARROW},
    };
    return map;
}

}  // namespace quor
