#pragma once

// What the battle asks of a figure's character-effect player (CharacterEffectShow, which the
// skills build on this): the key its records are chosen by, the animation bridge's state entries,
// and the effect tags of the motions. The skills register the player's maker (SetMaker) so that
// a battle character gets one when it is set up.

#include <functional>
#include <map>
#include <string>

#include "battle/chara_animation_types.h"
#include "data/class_type.h"
#include "engine/component.h"

namespace engine {
class Object;
}

namespace quor {

class CharacterEffectShowBase : public engine::Component {
public:
    using AnimState = CharaAnimationTypes::AnimState;

    // Motion -> effect tag without and with the wing layer (no entry for Skill3 and Waiting).
    static const std::map<AnimState, std::string>& aniStateToNormalTag();
    static const std::map<AnimState, std::string>& aniStateToWingTag();

    // A state of the figure's animator was entered.
    virtual void OnAnimStateEnter(AnimState animState) = 0;

    // The figure's player: the one it has, else a new one from the maker (none without a maker).
    using Maker = std::function<CharacterEffectShowBase*(engine::Object& figure)>;
    static void SetMaker(Maker maker);
    static CharacterEffectShowBase* Ensure(engine::Object& figure);

    std::string characterName_;
    eCLASS_TYPE classType_ = eCLASS_TYPE::CLASS_NONE;
};

}  // namespace quor
