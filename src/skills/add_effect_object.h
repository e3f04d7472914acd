#pragma once

// A scene component that shows an effect when its character starts an animation state: on the
// message "OnStartAnimation" (the animation bridge sends it to every component of the character)
// the first listed effect whose composer mark names that state's animator hash and the current
// condition is copied as a child of this object, at its position, and activated; the copy is
// never released here. No code creates or adds it: it acts only where a template carries it.
//
// The listed effects carry their composer's two keys on an AddEffectObject::Composer component.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/chara_animation_types.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class AddEffectObject : public engine::Cloneable<AddEffectObject> {
public:
    using AnimState = CharaAnimationTypes::AnimState;
    enum class EffectCondition : std::int32_t { Basic = 0, Condition1 = 1, Condition2 = 2, Condition3 = 3 };

    // The keys an effect composer is found by: the animator hash of its motion's tag and its
    // condition.
    class Composer : public engine::Cloneable<Composer> {
    public:
        std::int32_t animationTagHash_ = 0;
        EffectCondition condition_ = EffectCondition::Basic;
    };

    AddEffectObject();

    // Condition Basic; the state tables filled.
    void OnBegin() override;
    void OnStartAnimation(AnimState state);
    void OnFrame() override {}

    EffectCondition StateCondition() const { return stateCondition_; }
    const std::map<AnimState, std::int32_t>& ActionStateConvertDic() const { return actionStateConvertDic; }
    const std::map<std::int32_t, std::string>& HashToTagConvertDic() const { return hashToTagConvertDic; }

    std::vector<engine::Ref<engine::Object>> effectComposerList;  // template value

private:
    std::map<AnimState, std::int32_t> actionStateConvertDic;
    std::map<std::int32_t, std::string> hashToTagConvertDic;
    EffectCondition stateCondition_ = EffectCondition::Condition1;
};

}  // namespace quor
