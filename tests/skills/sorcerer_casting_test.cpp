// The Sorcerer made from its player template casts every skill of its class through the action
// state machine on its own controller's motions, and its effect rows fire at their motions' points.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/character_generator_ctrl.h"
#include "battle/self_ctrl.h"
#include "effects_fixture.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/older_projectile_template.h"
#include "skills/skill_maker.h"

namespace effectstest {
namespace {

using battletest::State;

class SorcererCasting : public EffectsFixture {
protected:
    SorcererCasting() {
        quor::CharacterGeneratorCtrl::SetSkillMaker(&quor::MakeSkill);
        quor::OlderProjectileTemplate::Register(world().templates());
        sorcerer = Make("character/battle/PlayerSorcerer.tpl", {0, 0, 0});
        sorcerer->SetRotation(glm::quat(1, 0, 0, 0));  // facing +z
        if (auto* self = sorcerer->GetComponent<quor::SelfCtrl>()) self->SetEnabled(false);
        Inert(sorcerer);
        Act(sorcerer)->ClassType(quor::eCLASS_TYPE::CLASS_Sorcerer);
        Act(sorcerer)->IS_MY_CONTROL(true);
        // The staff's socket in the right hand, where the dresser would attach the weapon.
        socket = world().CreateObject("WeaponR", sorcerer);
        socket->SetLocalPosition({0.3f, 1.2f, 0.2f});
        quor::CustomProjectileSkill::WeaponSocket([this](engine::Object* owner, int part) {
            return owner == sorcerer && part == 1 ? socket : nullptr;
        });
        monster = Enemy({0, 0, 2.5f}, "Goblin");
        Status(monster)->MAX_HP(1000000);
        Steps(2);
    }
    ~SorcererCasting() override {
        quor::CustomProjectileSkill::WeaponSocket(nullptr);
        quor::CharacterGeneratorCtrl::SetSkillMaker(nullptr);
    }

    // The class's skills as the factory builds them from the data set's rows.
    quor::CharacterGeneratorCtrl::SkillList ClassSkills() {
        quor::CharacterGeneratorCtrl::SkillList list;
        quor::CharacterGeneratorCtrl::PushSkillList_GameTable(list, quor::eCLASS_TYPE::CLASS_Sorcerer,
                                                              sorcerer, "", statetest::DataSet().skill.get());
        // The passive objects of the class's skills, pooled from the data set's templates.
        auto* pool = quor::ObjectPoolMgr::Instance();
        for (const auto& row : statetest::DataSet().skill->PASSIVE_OBJECT_INFOs) {
            if (row.Class != "Sorcerer") continue;
            const int have =
                pool->GetPushObjectNum(kBundle, quor::eUnitType::PassiveObject, row.PassiveObjectIndex);
            if (have < 4)
                pool->PushObject(kBundle, quor::eUnitType::PassiveObject, row.PassiveObjectIndex,
                                 row.Path + row.ObjectName + ".tpl", 4 - have, false);
            for (auto& skill : list)
                for (auto& spo : skill->passiveObjectArray)
                    if (spo.passiveObjectIndex == row.PassiveObjectIndex && !spo.passiveObject1)
                        spo.passiveObject1 = Tpl(row.Path + row.ObjectName + ".tpl");
        }
        return list;
    }
    // A passive object of the skill handed out by the pool.
    static bool Launched(const quor::SkillInfo& s) {
        const auto& pools = quor::ObjectPoolMgr::Instance()->dicPool();
        auto it = pools.find(quor::ObjectPoolMgr::GetPoolNameByUnitType(quor::eUnitType::PassiveObject));
        if (it == pools.end()) return false;
        for (const auto& spo : s.passiveObjectArray) {
            auto list = it->second.find(spo.passiveObjectIndex);
            if (list == it->second.end()) continue;
            for (const auto& e : list->second)
                if (engine::Object* o = e.obj.Get(); o && e.use && o->ActiveInHierarchy()) return true;
        }
        return false;
    }
    engine::Animator* Animator() { return sorcerer->GetComponent<engine::Animator>(); }
    std::string ClipNow() {
        const engine::AnimClip* c = Animator()->CurrentClip(0);
        return c ? c->name : std::string();
    }

    engine::Object* sorcerer = nullptr;
    engine::Object* monster = nullptr;
    engine::Object* socket = nullptr;
};

TEST_F(SorcererCasting, TheTemplateUsesTheSorcerersOwnController) {
    EXPECT_EQ(sorcerer->name(), "Sorcerer");
    // Its A set's override controller, which the class B type picks when the character starts.
    EXPECT_EQ(Animator()->ControllerName(), "Sorcerer_A");
    auto* bridge = Bridge(sorcerer);
    EXPECT_TRUE(bridge->IsExistAttacking());
    EXPECT_TRUE(bridge->IsExistNormalSkill());
    EXPECT_TRUE(bridge->IsExistSkill1());
    EXPECT_TRUE(bridge->IsExistSkill2());
    EXPECT_TRUE(bridge->IsExistSkill3());
    EXPECT_TRUE(bridge->IsExistDownMotion());
    EXPECT_EQ(ClipNow(), "Sorcerer_Idle");
}

// Each skill of the class, alone in the skill list, is requested through the action state
// machine: its motion (the Sorcerer's clip of that state) plays, its launch moment starts the
// cooling, spends its mana and sends off what the skill launches (its passive objects, or the
// strike on the monster in front), and the motion returns to walking.
TEST_F(SorcererCasting, EverySkillOfTheClassIsCastFromItsOwnMotion) {
    auto list = ClassSkills();
    ASSERT_GE(list.size(), 8u);  // both skill sets
    auto& owned = sorcerer->GetComponent<quor::QUORSkillController>()->GetSkillInfo();
    const std::vector<std::string> clipOf = {"Sorcerer_Skill00", "Sorcerer_Skill01", "Sorcerer_Skill02",
                                             "Sorcerer_Skill03"};
    for (auto& skill : list) {
        SCOPED_TRACE(skill->name + " (" + std::to_string(skill->SkillIndex) + ")");
        ASSERT_TRUE(StepUntil([&] { return Act(sorcerer)->CurState() == State::Walking; }, 300));
        owned.clear();
        quor::SkillInfo* s = skill.get();
        owned.push_back(std::move(skill));
        Status(sorcerer)->MP(Status(sorcerer)->MAX_MP());
        const int mp = Status(sorcerer)->MP();
        const int hits = Hits(monster);
        const State state = s->ActionState;
        Act(sorcerer)->pushAction(state);
        ASSERT_TRUE(StepUntil([&] { return Act(sorcerer)->CurState() == state; }, 20));
        ASSERT_TRUE(StepUntil([&] { return s->IsCoolTime(); }, 150)) << "the launch moment";
        const int k = static_cast<int>(state) - static_cast<int>(State::NormalSkill);
        ASSERT_GE(k, 0);
        EXPECT_EQ(ClipNow(), clipOf.at(static_cast<std::size_t>(k)));
        EXPECT_EQ(static_cast<int>(Bridge(sorcerer)->AnimStateValue()),
                  static_cast<int>(Anim::NormalSkill) + k);
        EXPECT_EQ(Status(sorcerer)->MP(), mp - s->UseMana);
        // What the launch sent off: its passive objects out of the pool, or (a skill without
        // any) its strike on the monster.
        if (s->passiveObjectArray.empty()) {
            EXPECT_TRUE(StepUntil([&] { return Hits(monster) > hits; }, 100)) << "the monster struck";
        } else {
            EXPECT_TRUE(StepUntil([&] { return Launched(*s) || Hits(monster) > hits; }, 5))
                << "nothing launched";
        }
        EXPECT_TRUE(StepUntil([&] { return Act(sorcerer)->CurState() == State::Walking; }, 300));
        Steps(100);  // what the cast left behind ends
    }
}

// The class's effect rows: the spark of the attack at 0.4 of Sorcerer_Attack01, the casting flash
// at 0.2 of Sorcerer_Skill01 (Fire Ball's motion).
TEST_F(SorcererCasting, TheEffectRowsFireAtTheirMotionsPoints) {
    auto* effects = sorcerer->GetComponent<quor::CharacterEffectShow>();
    EXPECT_EQ(effects->RecordKey(), "Sorcerer");
    ASSERT_EQ(effects->Composers().size(), 2u);

    Act(sorcerer)->pushAction(State::Attacking);
    ASSERT_TRUE(StepUntil([&] { return !Shown(3).empty(); }, 60)) << "the attack's spark";
    EXPECT_EQ(ClipNow(), "Sorcerer_Attack01");
    EXPECT_NEAR(Animator()->GetCurrentStateInfo(0).normalized_time, 0.4f, 0.05f);
    EXPECT_NEAR(glm::distance(Shown(3).front()->Position(), sorcerer->Position() + glm::vec3(0, 1, 0)), 0.0f,
                0.05f);
    EXPECT_TRUE(Shown(4).empty());

    // The attack motion ends; the controller would then call the character back to walking.
    ASSERT_TRUE(StepUntil([&] { return ClipNow() == "Sorcerer_Idle"; }, 100));
    Act(sorcerer)->pushAction(State::Walking);
    ASSERT_TRUE(StepUntil([&] { return Act(sorcerer)->CurState() == State::Walking; }, 20));
    auto list = ClassSkills();
    auto it =
        std::find_if(list.begin(), list.end(), [](const auto& s) { return s->ActionState == State::Skill1; });
    ASSERT_NE(it, list.end());
    auto& owned = sorcerer->GetComponent<quor::QUORSkillController>()->GetSkillInfo();
    owned.clear();
    owned.push_back(std::move(*it));
    Act(sorcerer)->pushAction(State::Skill1);
    ASSERT_TRUE(StepUntil([&] { return !Shown(4).empty(); }, 60)) << "the casting flash";
    EXPECT_EQ(ClipNow(), "Sorcerer_Skill01");
    EXPECT_NEAR(Animator()->GetCurrentStateInfo(0).normalized_time, 0.2f, 0.05f);
}

}  // namespace
}  // namespace effectstest
