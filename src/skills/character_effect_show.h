#pragma once

// The player of a figure's character-effect records at animation points. So far it knows the
// effect tags of the motions and remembers the motions it was told of; the records themselves are
// not played yet.

#include <map>
#include <string>
#include <vector>

#include "battle/chara_animation_types.h"
#include "data/class_type.h"
#include "engine/component.h"

namespace quor {

class CharacterEffectShow : public engine::Cloneable<CharacterEffectShow> {
public:
    using AnimState = CharaAnimationTypes::AnimState;

    // Motion -> effect tag of the normal layer (no entry for Skill3 and Waiting).
    static const std::map<AnimState, std::string>& aniStateToNormalTag();

    // A motion was entered.
    void OnAnimStateEnter(AnimState motion);
    const std::vector<AnimState>& EnteredMotions() const { return entered_; }

    std::string characterName_;
    eCLASS_TYPE classType_ = eCLASS_TYPE::CLASS_NONE;

private:
    std::vector<AnimState> entered_;
};

}  // namespace quor
