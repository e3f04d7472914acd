#pragma once

// The enumerations of the projectile base with their text maps, in a header of their own so that
// the skill record can name them before the projectile framework. GMissileBase derives from
// GMissileBaseTypes, so they read as GMissileBase::eAttackType and
// GMissileBase::GMissileBaseLaunchType.

#include <map>
#include <string>

namespace quor {

struct GMissileBaseTypes {
    // SPLASH: the damage comes from the explosion at the aim point; TARGET: the projectile hits its
    // target directly; TARGET_ARROW: an arrow, aimed at launch, hitting its target on arrival.
    enum class eAttackType : int { SPLASH = 0, TARGET = 1, TARGET_ARROW = 2 };
    // Flight patterns of launched objects; OBJECT marks an object spawned where a hit lands.
    enum class GMissileBaseLaunchType : int {
        NORMAL = 0,
        RANDOM = 1,
        USER1 = 2,
        USER2 = 3,
        USER3 = 4,
        USER4 = 5,
        USER5 = 6,
        USER6 = 7,
        USER7 = 8,
        USER8 = 9,
        SOUL = 10,
        DISAPPEAR = 11,
        BIRD = 12,
        ACCEL = 13,
        BEZIER = 14,
        OBJECT = 15,
    };

    // "SPLASH", "TARGET", "TARGET_ARROW": the attack-type texts of the skill rows.
    static const std::map<std::string, eAttackType, std::less<>>& AttackTypeToEnumDic();
    // Each launch type's name: the Type texts of the passive-object rows.
    static const std::map<std::string, GMissileBaseLaunchType, std::less<>>& StrToEnumDic();
};

}  // namespace quor
