/*
 * Holds the lookup tables that turn the text of a skill record into enumerators. Each accessor
 * builds its map on the first call and hands out that same map by reference afterwards, so callers
 * share it and may keep the reference. The maps have no fallback entry: a text they do not hold is
 * left for the caller to handle.
 */
#include "battle/skill_info_types.h"

namespace quor {

using T = SkillInfoTypes;

const std::map<std::string, T::SkillType, std::less<>>& SkillInfoTypes::StrToEnumDic() {
    // std::less<> lets find() take a string_view or a literal without building a std::string
    // first.
    static const std::map<std::string, SkillType, std::less<>> map = {
        {"ACTIVE", SkillType::ACTIVE},
        {"PROJECTILE", SkillType::PROJECTILE},
        {"CUSTOM_PROJECTILE", SkillType::CUSTOM_PROJECTILE},
    };
    return map;
}

const std::map<std::string, T::eHitPosition, std::less<>>& SkillInfoTypes::HitPositionToEnum() {
    static const std::map<std::string, eHitPosition, std::less<>> map = {
        {"CENTER", eHitPosition::CENTER},
        {"LAND", eHitPosition::LAND},
    };
    return map;
}

const std::map<std::string, T::eLaunchMode, std::less<>>& SkillInfoTypes::StrToLauchModeDic() {
    static const std::map<std::string, eLaunchMode, std::less<>> map = {
        {"NONE", eLaunchMode::NONE},
        {"ALL_TARGET", eLaunchMode::ALL_TARGET},
        {"JUST_ONE_TARGET", eLaunchMode::JUST_ONE_TARGET},
        {"RANDOM", eLaunchMode::RANDOM},
        {"NONE_TARGET", eLaunchMode::NONE_TARGET},
    };
    return map;
}

const std::map<std::string, T::eLaunchTermType, std::less<>>& SkillInfoTypes::StrToLauchTermTypeDic() {
    static const std::map<std::string, eLaunchTermType, std::less<>> map = {
        {"NONE", eLaunchTermType::NONE},
        {"NORMAL", eLaunchTermType::NORMAL},
        {"SCATTER", eLaunchTermType::SCATTER},
    };
    return map;
}

const std::map<std::string, T::eLaunchPoint, std::less<>>& SkillInfoTypes::StrToLauchPointDic() {
    // The same text can stand in two maps with different values: LAND is 5 here and 1 among the
    // hit positions, so the field being read decides which map to ask.
    static const std::map<std::string, eLaunchPoint, std::less<>> map = {
        {"NONE", eLaunchPoint::NONE},           {"USER", eLaunchPoint::USER},
        {"ARROW", eLaunchPoint::ARROW},         {"METEOR", eLaunchPoint::METEOR},
        {"THUNDER", eLaunchPoint::THUNDER},     {"LAND", eLaunchPoint::LAND},
        {"BOOMERANG", eLaunchPoint::BOOMERANG}, {"CENTER_ARROW", eLaunchPoint::CENTER_ARROW},
    };
    return map;
}

}  // namespace quor
