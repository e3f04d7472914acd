#pragma once

// A battle world for the effect tests: the projectile fixture's floor, caster and pooled
// templates of the "skill" bundle, with the effect builders registered and the data set's
// tables in the game state; plus a hand-driven figure (an animator with an idle and an attack
// state, 1 s each, looping) whose motions the tests enter by hand.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/zzz_character.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "data/game_info.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/object.h"
#include "projectile_fixture.h"
#include "skills/character_effect_show.h"
#include "skills/effects/blink_effect.h"
#include "skills/effects/effect_template.h"
#include "support/state_test_util.h"

namespace effectstest {

using Anim = quor::CharaAnimation::AnimState;

class EffectsFixture : public projectiletest::ProjectileFixture {
protected:
    EffectsFixture() {
        quor::EffectTemplate::Register(world().templates());
        // Characters made from here on carry their hit blink, as the client's assembly gives it.
        quor::ZzzCharacter::SetSlotAdder(quor::ZzzCharacter::Slot::BlinkEffect, &quor::BlinkEffect::AddTo);
        const auto& t = statetest::DataSet();
        quor::GameInfo::Instance()->SetTables(t.game, t.zyr, t.skill, t.effect);
    }

    // The figure's controller: "Idle" and "Attack1" (tags of the same names), "Dance" (tag
    // "ani_00"); with `wing` a second layer "Wing" whose state is tagged "Idle_Wing".
    static std::shared_ptr<const engine::AnimatorController> FigureController(bool wing) {
        nlohmann::json j = nlohmann::json::parse(R"({
            "name": "Fig",
            "clips": [{"name": "Fig_Idle", "length": 1.0, "wrap": "loop"},
                      {"name": "Fig_Attack", "length": 1.0, "wrap": "loop"},
                      {"name": "Fig_Dance", "length": 1.0, "wrap": "loop"}],
            "layers": [{"name": "Base", "default_state": "Idle", "states": [
                {"name": "Idle", "tag": "Idle", "clip": "Fig_Idle"},
                {"name": "Attack1", "tag": "Attack1", "clip": "Fig_Attack"},
                {"name": "Dance", "tag": "ani_00", "clip": "Fig_Dance"}]}]})");
        if (wing)
            j["layers"].push_back(nlohmann::json::parse(R"({"name": "Wing", "default_state": "IdleW",
                "states": [{"name": "IdleW", "tag": "Idle_Wing", "clip": "Fig_Idle"}]})"));
        auto made = engine::AnimatorController::FromJson(j);
        return made ? *made : nullptr;
    }

    // A figure at `at` facing yaw `yaw` degrees, with its effect player (no records yet).
    engine::Object* Figure(const glm::vec3& at = glm::vec3(0.0f), float yaw = 0.0f, bool wing = false) {
        engine::Object* f = world().CreateObject("Figure");
        f->SetPosition(at);
        f->SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
        animator = f->AddComponent<engine::Animator>();
        animator->SetController(FigureController(wing));
        show = f->AddComponent<quor::CharacterEffectShow>();
        return f;
    }
    // One record of the figure: the pooled slash effect (table id 1, 0.6 s of particles) or the
    // dust effect without particles (table id 5) on the figure's controller.
    void Record(const std::string& tag, float delay, const glm::vec3& pos = glm::vec3(0.0f), int tableId = 1,
                const std::string& clip = "Fig_Attack", int condition = 0,
                const std::string& animatorName = "Fig", float lifeTime = 2.0f) {
        show->PushEffect(tableId, "skill/effect", tableId == 5 ? "Fx_Goblin_Dust" : "Fx_Warrior_Slash", clip,
                         tag, lifeTime, delay, pos, glm::vec3(0.0f), condition, animatorName, "", -1);
    }
    // Switches the figure's animator to a state (at the next animation stage) and reports the
    // entry to the effect player as the animation bridge does.
    void Enter(const std::string& state, Anim motion) {
        animator->Play(state, 0, 0.0f);
        Step();
        show->OnAnimStateEnter(motion);
    }
    // The pooled effects of a table id now handed out.
    std::vector<engine::Object*> Shown(int tableId = 1) {
        std::vector<engine::Object*> out;
        const auto& pools = quor::ObjectPoolMgr::Instance()->dicPool();
        auto it = pools.find(quor::ObjectPoolMgr::GetPoolNameByUnitType(quor::eUnitType::CharacterEffect));
        if (it == pools.end()) return out;
        auto list = it->second.find(tableId);
        if (list == it->second.end()) return out;
        for (const auto& e : list->second)
            if (engine::Object* o = e.obj.Get(); o && e.use && o->ActiveInHierarchy()) out.push_back(o);
        return out;
    }

    engine::Animator* animator = nullptr;
    quor::CharacterEffectShow* show = nullptr;
};

}  // namespace effectstest
