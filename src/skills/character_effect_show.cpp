#include "skills/character_effect_show.h"

namespace quor {

const std::map<CharacterEffectShow::AnimState, std::string>& CharacterEffectShow::aniStateToNormalTag() {
    static const std::map<AnimState, std::string> map = [] {
        std::map<AnimState, std::string> m = {
            {AnimState::Move, "Move"},
            {AnimState::Idle, "Idle"},
            {AnimState::Attack1, "Attack1"},
            {AnimState::Attack2, "Attack2"},
            {AnimState::Attack3, "Attack3"},
            {AnimState::Hit, "Hit"},
            {AnimState::Down, "Down"},
            {AnimState::Died, "Died"},
            {AnimState::NormalSkill, "NormalSkill"},
            {AnimState::Skill1, "Skill1"},
            {AnimState::Skill2, "Skill2"},
        };
        for (int i = 0; i <= 10; ++i) {
            const std::string tag = (i < 10 ? "ani_0" : "ani_") + std::to_string(i);
            m.emplace(static_cast<AnimState>(static_cast<int>(AnimState::ani_00) + i), tag);
        }
        return m;
    }();
    return map;
}

void CharacterEffectShow::OnAnimStateEnter(AnimState motion) {
    // Keeps the last few only: a long battle must not grow this.
    if (entered_.size() >= 64) entered_.erase(entered_.begin());
    entered_.push_back(motion);
}

}  // namespace quor
