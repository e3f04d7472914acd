#pragma once

// The enumerations of the skill record with their text maps, in a header of their own so that the
// hit record can name them without the skill record. SkillInfo derives from SkillInfoTypes, so they
// read as SkillInfo::SkillType, SkillInfo::eHitPosition and so on. Each map takes the enumerator's
// name, exactly, to its value.

#include <map>
#include <string>

namespace quor {

struct SkillInfoTypes {
    enum class SkillType : int { ACTIVE = 0, PROJECTILE = 1, CUSTOM_PROJECTILE = 2 };
    // What a skill reports each physics step: idle, acting, shots or objects of the cast still
    // pending, cooling down.
    enum class SkillState : int { NONE = 0, ING = 1, LOCK = 2, COOLTIME = 3 };
    enum class eHitPosition : int { CENTER = 0, LAND = 1 };
    enum class eLaunchMode : int {
        NONE = 0,
        ALL_TARGET = 1,
        JUST_ONE_TARGET = 2,
        RANDOM = 3,
        NONE_TARGET = 4
    };
    enum class eLaunchTermType : int { NONE = 0, NORMAL = 1, SCATTER = 2 };
    enum class eLaunchPoint : int {
        NONE = 0,
        USER = 1,
        ARROW = 2,
        METEOR = 3,
        THUNDER = 4,
        LAND = 5,
        BOOMERANG = 6,
        CENTER_ARROW = 7,
    };

    static const std::map<std::string, SkillType, std::less<>>& StrToEnumDic();
    static const std::map<std::string, eHitPosition, std::less<>>& HitPositionToEnum();
    static const std::map<std::string, eLaunchMode, std::less<>>& StrToLauchModeDic();
    static const std::map<std::string, eLaunchTermType, std::less<>>& StrToLauchTermTypeDic();
    static const std::map<std::string, eLaunchPoint, std::less<>>& StrToLauchPointDic();

    // ARROW and CENTER_ARROW.
    static constexpr bool IsArrowLaunchPoint(eLaunchPoint p) {
        return p == eLaunchPoint::ARROW || p == eLaunchPoint::CENTER_ARROW;
    }
};

}  // namespace quor
