/*
 * Characters are built from the asset source in source_, which also feeds the world's template
 * registry. Probe skills given to them write to one shared log, so a test can make characters,
 * step the world and then compare the order of calls. Step moves time by exactly 20 ms, and the
 * other stepping helpers are built on it.
 */
#pragma once

// A battle world for the battle tests: a flat 40 x 40 walkable floor, the battle character
// templates read from the data set's "character" bundle, a fixed random seed, and helpers to make
// characters, give them skills and step physics steps.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "battle/ai_ctrl.h"
#include "battle/battle_character_template.h"
#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "battle/skill_info.h"
#include "core/app_mgr.h"
#include "core/asset.h"
#include "engine/animator.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "support/app_fixture.h"
#include "support/test_paths.h"

namespace battletest {

using State = quor::CharacterActionState::State;
using Anim = quor::CharaAnimation::AnimState;
using Strings = std::vector<std::string>;

// A skill that only records what the controller calls on it, into a shared log.
class ProbeSkill : public quor::SkillInfo {
public:
    explicit ProbeSkill(std::shared_ptr<Strings> log) : log_(std::move(log)) {}
    void ExcuteSkill() override {}
    // Logged before the base call, so the entry stands ahead of whatever the base call leads to.
    void InitState() override {
        Add("InitState");
        quor::SkillInfo::InitState();
    }
    // The base version is not called here, nor in OnMotionEnter and Endstate: for these the log
    // entry is the whole effect.
    void InitAfterState() override { Add("InitAfterState"); }
    void OnStartSkill(int index) override {
        Add("OnStartSkill " + std::to_string(index));
        quor::SkillInfo::OnStartSkill(index);
    }
    void OnMotionEnter(AnimState s) override { Add("OnMotionEnter " + std::to_string(static_cast<int>(s))); }
    void Endstate(ActionStateType, ActionStateType n) override {
        Add("Endstate " + std::to_string(static_cast<int>(n)));
    }

private:
    // An entry is the skill's name and the call, such as "Slash: OnStartSkill 2". With a null log
    // nothing is recorded.
    void Add(const std::string& s) {
        if (log_) log_->push_back(name + ": " + s);
    }
    std::shared_ptr<Strings> log_;
};

class BattleFixture : public testsupport::AppFixture {
protected:
    BattleFixture() {
        // The base constructor has already installed the loader that returns config, so GameType
        // has to be set before Instance() makes the manager.
        config.GameType = quor::eGameType::ZyrQira2;
        // A fixed seed makes draws from the default generator repeat from run to run.
        engine::SeedDefaultRandom(20261218);
        quor::AppMgr::Instance();
        source_ = quor::BattleCharacterTemplate::FolderSource(
            (testsupport::SourceDir() / "assets/bundles").string());
        quor::BattleCharacterTemplate::Register(world().templates(), source_);
        engine::Object* floor = world().CreateObject("Walkable");
        engine::nav::NavMeshSource src;
        // The corners run from -20 to 20 on X and Z at height 0, so a character placed beyond them
        // has no floor.
        src.AddQuad(glm::vec3(-20, 0, -20), glm::vec3(20, 0, -20), glm::vec3(20, 0, 20),
                    glm::vec3(-20, 0, 20));
        floor->AddComponent<engine::nav::NavMeshSurface>()->SetSource(src);
        log = std::make_shared<Strings>();
    }

    // A character from its template in the data set ("character/battle/BattleWarrior.tpl").
    engine::Object* Make(const std::string& tpl, const glm::vec3& at, const std::string& name = {}) {
        auto asset = source_(quor::BattleCharacterTemplate::kBundle, tpl);
        EXPECT_TRUE(asset && asset->templateInfo()) << tpl;
        // EXPECT_TRUE records the failure but does not leave the function, so this returns null
        // before the asset is used.
        if (!asset || !asset->templateInfo()) return nullptr;
        // A copy, so that a name given for one character does not change the template's own
        // parameters.
        nlohmann::json params = asset->templateInfo()->params;
        if (!name.empty()) params["name"] = name;
        engine::Object* o = world().Instantiate(asset->templateInfo()->builder, params);
        if (o) {
            o->SetPosition(at);
            // The agent is warped too, to keep its place on the mesh in line with the object's
            // position.
            if (auto* agent = o->GetComponent<engine::nav::NavMeshAgent>()) agent->Warp(at);
        }
        return o;
    }
    engine::Object* Warrior(const glm::vec3& at = glm::vec3(0.0f)) {
        engine::Object* o = Make("character/battle/BattleWarrior.tpl", at);
        if (o) {
            // The same class as AddSkill's default, so a probe skill added without a class fits
            // this character.
            o->GetComponent<quor::CharacterActionState>()->ClassType(quor::eCLASS_TYPE::CLASS_Warrior);
            o->GetComponent<quor::CharacterActionState>()->IS_MY_CONTROL(true);
        }
        return o;
    }
    engine::Object* Goblin(const glm::vec3& at, const std::string& name = "Goblin") {
        return Make("character/monster/Goblin.tpl", at, name);
    }
    // A character driven by hand only: its AI switched off.
    static engine::Object* Inert(engine::Object* o) {
        // Null is passed through, so a call can wrap a maker directly, as in Inert(Goblin(at)).
        if (o)
            if (auto* ai = o->GetComponent<quor::AICtrl>()) ai->SetEnabled(false);
        return o;
    }

    // Gives the character a probe skill for `state` (class and class B type as given).
    ProbeSkill* AddSkill(engine::Object* o, State state, const std::string& name, int skillIndex,
                         quor::eCLASS_TYPE cls = quor::eCLASS_TYPE::CLASS_Warrior, int classB = 0) {
        // The character must have a skill controller; it is used below without a check.
        auto* controller = o->GetComponent<quor::QUORSkillController>();
        auto skill = std::make_unique<ProbeSkill>(log);
        skill->name = name;
        skill->SkillIndex = skillIndex;
        skill->ActionState = state;
        skill->ClassType = cls;
        skill->ClassBType = classB;
        skill->Scope = 7.0f;
        skill->ParentObject(o);
        // Taken before the move: the controller's list then owns the skill, and the pointer
        // returned is good only while the skill stays in it.
        ProbeSkill* raw = skill.get();
        controller->GetSkillInfo().push_back(std::move(skill));
        return raw;
    }

    static quor::CharacterActionState* Act(engine::Object* o) {
        return o->GetComponent<quor::CharacterActionState>();
    }
    static quor::CharaAnimation* Bridge(engine::Object* o) { return o->GetComponent<quor::CharaAnimation>(); }
    static quor::CharacterStatus* Status(engine::Object* o) {
        return o->GetComponent<quor::CharacterStatus>();
    }
    static quor::CharacterMove* Move(engine::Object* o) { return o->GetComponent<quor::CharacterMove>(); }

    // One frame of exactly one physics step (20 ms).
    void Step() { Frame(20000); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Steps until `pred` holds, at most `max` steps; true when it held.
    template <class Pred>
    bool StepUntil(Pred pred, int max = 200) {
        // The predicate is tested before each step and once after the last. With max 200 that is
        // up to 200 steps, or 4 s of frames, and 201 tests; with max 0 it is tested once and
        // nothing moves.
        for (int i = 0; i < max; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    // Game time, not the real time that RunSeconds measures.
    float Now() { return world().clock().GameTimeSeconds(); }

    std::shared_ptr<Strings> log;
    // Kept after the constructor because Make reads each template through it.
    quor::BattleCharacterTemplate::AssetSource source_;
};

}  // namespace battletest
