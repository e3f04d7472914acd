/*
 * Maps the texts of data rows to projectile enumerators through two constant tables. Each table is
 * built on the first call of its function and handed out by reference, so callers share one copy
 * that lives until the program ends.
 */
#include "battle/g_missile_base_types.h"

namespace quor {

const std::map<std::string, GMissileBaseTypes::eAttackType, std::less<>>&
GMissileBaseTypes::AttackTypeToEnumDic() {
    // std::less<> lets find() take a string_view without building a string. Keys match case
    // included, so "splash" finds nothing.
    static const std::map<std::string, eAttackType, std::less<>> map = {
        {"SPLASH", eAttackType::SPLASH},
        {"TARGET", eAttackType::TARGET},
        {"TARGET_ARROW", eAttackType::TARGET_ARROW},
    };
    return map;
}

const std::map<std::string, GMissileBaseTypes::GMissileBaseLaunchType, std::less<>>&
GMissileBaseTypes::StrToEnumDic() {
    using L = GMissileBaseLaunchType;
    static const std::map<std::string, L, std::less<>> map = {
        {"NORMAL", L::NORMAL}, {"RANDOM", L::RANDOM}, {"USER1", L::USER1},   {"USER2", L::USER2},
        {"USER3", L::USER3},   {"USER4", L::USER4},   {"USER5", L::USER5},   {"USER6", L::USER6},
        {"USER7", L::USER7},   {"USER8", L::USER8},   {"SOUL", L::SOUL},     {"DISAPPEAR", L::DISAPPEAR},
        {"BIRD", L::BIRD},     {"ACCEL", L::ACCEL},   {"BEZIER", L::BEZIER}, {"OBJECT", L::OBJECT},
    };
    return map;
}

}  // namespace quor
