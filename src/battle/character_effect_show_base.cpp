/*
 * Holds the tables that turn a figure's motion into an effect tag, and finds or creates the
 * component that plays those effects. The concrete player is known here only through a registered
 * maker function, so SetMaker has to run before Ensure can create anything.
 */
#include "battle/character_effect_show_base.h"

#include <fmt/format.h>

#include "engine/object.h"

namespace quor {

namespace {

CharacterEffectShowBase::Maker& TheMaker() {
    // Created on first use, so SetMaker works even when it is called while other static objects
    // are being initialised.
    static CharacterEffectShowBase::Maker maker;
    return maker;
}

}  // namespace

const std::map<CharacterEffectShowBase::AnimState, std::string>&
CharacterEffectShowBase::aniStateToNormalTag() {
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
        // Needs ani_00 to ani_10 to be consecutive enumerators; i = 7 gives the tag "ani_07".
        for (int i = 0; i <= 10; ++i)
            m.emplace(static_cast<AnimState>(static_cast<int>(AnimState::ani_00) + i),
                      fmt::format("ani_{:02}", i));
        return m;
    }();
    return map;
}

const std::map<CharacterEffectShowBase::AnimState, std::string>&
CharacterEffectShowBase::aniStateToWingTag() {
    static const std::map<AnimState, std::string> map = [] {
        // The three attacks and the numbered motions keep the same tags as without wings; the
        // others take the "_Wing" ending.
        std::map<AnimState, std::string> m = {
            {AnimState::Move, "Move_Wing"},
            {AnimState::Idle, "Idle_Wing"},
            {AnimState::Attack1, "Attack1"},
            {AnimState::Attack2, "Attack2"},
            {AnimState::Attack3, "Attack3"},
            {AnimState::Hit, "Hit_Wing"},
            {AnimState::Down, "Down_Wing"},
            {AnimState::Died, "Died_Wing"},
            {AnimState::NormalSkill, "NormalSkill_Wing"},
            {AnimState::Skill1, "Skill1_Wing"},
            {AnimState::Skill2, "Skill2_Wing"},
        };
        for (int i = 0; i <= 10; ++i)
            m.emplace(static_cast<AnimState>(static_cast<int>(AnimState::ani_00) + i),
                      fmt::format("ani_{:02}", i));
        return m;
    }();
    return map;
}

void CharacterEffectShowBase::SetMaker(Maker maker) { TheMaker() = std::move(maker); }

CharacterEffectShowBase* CharacterEffectShowBase::Ensure(engine::Object& figure) {
    if (auto* show = figure.GetComponent<CharacterEffectShowBase>()) return show;
    // Calling an empty std::function would throw, hence the test. The maker runs only for a figure
    // without a player, so repeated calls add no second one once it is attached.
    return TheMaker() ? TheMaker()(figure) : nullptr;
}

}  // namespace quor
