#pragma once

// The enumerations of the character action state machine, in a header of their own so that the
// skill records and the hit record can name them without the state machine's class.
// CharacterActionState derives from CharacterActionStateTypes, so they read as
// CharacterActionState::State and CharacterActionState::ClassBType.

#include <map>
#include <string>

namespace quor {

struct CharacterActionStateTypes {
    enum class State : int {
        Walking = 0,
        Chasing = 1,
        Attacking = 2,
        NormalSkill = 3,
        Skill1 = 4,
        Skill2 = 5,
        Skill3 = 6,
        Hit = 7,
        Down = 8,
        Died = 9,
        Nothing = 10,
        Waiting = 11,
    };
    // Which of a class's two skill sets and animation controllers is in use.
    enum class ClassBType : int { AType = 0, BType = 1 };

    // "Walking" .. "Nothing" (not "Waiting") to their state: how skill rows and AI rules name states.
    static const std::map<std::string, State, std::less<>>& StrToStateEnumDic();
};

}  // namespace quor
