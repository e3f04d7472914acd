#pragma once

// The motions of the animation bridge, in a header of their own so that the skill records can
// name them without the bridge's class. CharaAnimation derives from CharaAnimationTypes, so they
// read as CharaAnimation::AnimState.

namespace quor {

struct CharaAnimationTypes {
    enum class AnimState : int {
        Move = 0,
        Idle = 1,
        Attack1 = 2,
        Attack2 = 3,
        Attack3 = 4,
        Hit = 5,
        Down = 6,
        Died = 7,
        NormalSkill = 8,
        Skill1 = 9,
        Skill2 = 10,
        Skill3 = 11,
        ani_00 = 12,
        ani_01 = 13,
        ani_02 = 14,
        ani_03 = 15,
        ani_04 = 16,
        ani_05 = 17,
        ani_06 = 18,
        ani_07 = 19,
        ani_08 = 20,
        ani_09 = 21,
        ani_10 = 22,
        Waiting = 23,
    };

    // NormalSkill, Skill1, Skill2 and Skill3.
    static constexpr bool IsSkillAnim(AnimState s) {
        return s == AnimState::NormalSkill || s == AnimState::Skill1 || s == AnimState::Skill2 ||
               s == AnimState::Skill3;
    }
};

}  // namespace quor
