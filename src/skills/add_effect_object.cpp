/*
 * Plays at most one effect copy per animation start. The constructor subscribes to the message,
 * OnBegin fills the state-to-hash table, and OnStartAnimation looks the state up there and
 * compares the hash and the current condition with each listed effect's Composer. Until OnBegin
 * has run the table is empty, so no state finds its hash.
 */
#include "skills/add_effect_object.h"

#include <any>
#include <utility>

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

AddEffectObject::AddEffectObject() {
    OnMessage("OnStartAnimation", [](engine::Component& self, const engine::MessageArg& arg) {
        if (const auto* s = std::any_cast<AnimState>(&arg))
            static_cast<AddEffectObject&>(self).OnStartAnimation(*s);
    });
}

void AddEffectObject::OnBegin() {
    stateCondition_ = EffectCondition::Basic;
    using A = AnimState;
    const std::pair<A, const char*> names[] = {
        {A::Move, "Move"},       {A::Idle, "Idle"},       {A::Attack1, "Attack1"},
        {A::Attack2, "Attack2"}, {A::Attack3, "Attack3"}, {A::Hit, "Hit"},
        {A::Down, "Down"},       {A::Died, "Died"},       {A::Skill1, "skill1"},
    };
    for (const auto& [state, name] : names) {
        const std::int32_t hash = engine::Animator::StringToHash(name);
        actionStateConvertDic[state] = hash;
        hashToTagConvertDic[hash] = name;
    }
}

void AddEffectObject::OnStartAnimation(AnimState state) {
    const auto it = actionStateConvertDic.find(state);
    // A state without an entry searches for -1, which a Composer left at its default hash of 0
    // does not match.
    const std::int32_t hash = it == actionStateConvertDic.end() ? -1 : it->second;
    for (const auto& r : effectComposerList) {
        const engine::Object* listed = r.Get();
        if (!listed) continue;
        const auto* composer = listed->GetComponent<Composer>();
        if (!composer || composer->animationTagHash_ != hash || composer->condition_ != stateCondition_)
            continue;
        engine::Object* copy = world().Instantiate(*listed, &object());
        // A failed copy ends the search; later matches are not tried.
        if (!copy) return;
        copy->SetPosition(object().Position());
        copy->SetActive(true);
        return;
    }
}

}  // namespace quor
