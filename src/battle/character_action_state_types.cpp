/*
 * Maps the state names found in data to action states through one table, built on the first call
 * and shared afterwards; lookups match exactly and case counts, so "walking" finds nothing.
 */
#include "battle/character_action_state_types.h"

namespace quor {

const std::map<std::string, CharacterActionStateTypes::State, std::less<>>&
CharacterActionStateTypes::StrToStateEnumDic() {
    static const std::map<std::string, State, std::less<>> map = {
        {"Walking", State::Walking},     {"Chasing", State::Chasing},
        {"Attacking", State::Attacking}, {"NormalSkill", State::NormalSkill},
        {"Skill1", State::Skill1},       {"Skill2", State::Skill2},
        {"Skill3", State::Skill3},       {"Hit", State::Hit},
        {"Down", State::Down},           {"Died", State::Died},
        {"Nothing", State::Nothing},
    };
    return map;
}

}  // namespace quor
