/*
 * Casts effect-object skills in a stepped battle world and checks what they hand out of the object
 * pool, whom they hit and when their objects end. A typical test learns a skill from the data
 * set's row, starts it by hand through Cast, steps the world, then reads hit counts and the pool
 * entries in use. No controller runs these skills, so work a skill leaves pending goes ahead only
 * when the test calls StepSkill itself. The fixture holds one skill at a time, and a new Learn
 * replaces it.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "effects_fixture.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "skills/dusk_veil_skill.h"
#include "skills/effects/dusk_veil_effect.h"
#include "skills/effects/vanish.h"
#include "skills/flame_strike_skill.h"
#include "skills/flame_wolf_skill.h"
#include "skills/skill_maker.h"
#include "skills/strikeof_ruination_skill.h"
#include "skills/volt_shock_skill.h"

namespace effectstest {
namespace {

using quor::SkillInfo;
using SkillState = SkillInfo::SkillState;

class EffectObjectSkillsTest : public EffectsFixture {
protected:
    // The factory has to be in place before the first Learn, which builds its skills through
    // CharacterGeneratorCtrl and then casts them to the classes MakeSkill gives.
    EffectObjectSkillsTest() { quor::CharacterGeneratorCtrl::SetSkillMaker(&quor::MakeSkill); }

    // The skill of the data set's row (through the skill factory) for the caster, its effect
    // objects pooled from their templates.
    template <class T>
    T* Learn(quor::eCLASS_TYPE cls, int skillIndex, int copies = 3) {
        // Builds the skills of the whole class, keeps the one entry wanted and drops the rest when
        // the list goes out of scope.
        quor::CharacterGeneratorCtrl::SkillList list;
        quor::CharacterGeneratorCtrl::PushSkillList_GameTable(list, cls, caster, "",
                                                              statetest::DataSet().skill.get());
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& s) { return s->SkillIndex == skillIndex; });
        // EXPECT with an explicit null return, because gtest's ASSERT macros cannot be used in a
        // function that returns a value. The callers stop on the null with their own ASSERT_NE.
        EXPECT_NE(it, list.end()) << skillIndex;
        if (it == list.end()) return nullptr;
        // Moving the entry out lets the skill outlive the list. It also destroys the skill of an
        // earlier Learn, so a pointer from that call must not be used afterwards.
        owned_ = std::move(*it);
        T* skill = dynamic_cast<T*>(owned_.get());
        EXPECT_NE(skill, nullptr) << "the factory's class for " << skillIndex;
        if (!skill) return nullptr;
        skill->ParentObject(caster);
        // The factory pooled one copy of each; the test may want more.
        auto* pool = quor::ObjectPoolMgr::Instance();
        // Only tops up. With one copy pooled and copies = 3 it pushes two more, while copies = 1
        // or 0 adds nothing and leaves the factory's single copy.
        for (const auto& row : statetest::DataSet().skill->PASSIVE_OBJECT_INFOs) {
            if (row.SkillIndex != skillIndex) continue;
            const int have =
                pool->GetPushObjectNum("skill", quor::eUnitType::PassiveObject, row.PassiveObjectIndex);
            if (have < copies)
                pool->PushObject("skill", quor::eUnitType::PassiveObject, row.PassiveObjectIndex,
                                 row.Path + row.ObjectName + ".tpl", copies - have, false);
        }
        return skill;
    }
    // The start of a cast with these targets, then the launch.
    void Cast(SkillInfo* s, engine::Object* target = nullptr, std::vector<engine::Object*> targets = {}) {
        // Each cast gets a fresh target list, so targets of an earlier cast cannot carry over.
        // StepSkill is not called here: effects planned with a delay stay pending until the test
        // steps the skill.
        s->InitState();
        auto list = std::make_shared<quor::TargetList>();
        for (engine::Object* t : targets) list->Append(t);
        s->InTargetObjects(list);
        s->InTargetObject = target;
        s->OnStartSkill(0);
    }
    // Handed-out pool objects of a passive-object index.
    std::vector<engine::Object*> Out(int index, quor::eUnitType category = quor::eUnitType::PassiveObject) {
        // An unknown category or index gives an empty result, not a failure, so tests can also use
        // this to show that nothing was spawned. An entry counts only while its object exists, is
        // marked in use and is active in the hierarchy.
        std::vector<engine::Object*> out;
        const auto& pools = quor::ObjectPoolMgr::Instance()->dicPool();
        auto it = pools.find(quor::ObjectPoolMgr::GetPoolNameByUnitType(category));
        if (it == pools.end()) return out;
        auto list = it->second.find(index);
        if (list == it->second.end()) return out;
        for (const auto& e : list->second)
            if (engine::Object* o = e.obj.Get(); o && e.use && o->ActiveInHierarchy()) out.push_back(o);
        return out;
    }
    // An enemy from the real monster template, for tests that need its HitBody child. Its AI is
    // switched off so that it does not act on its own during the test.
    engine::Object* Golem(const glm::vec3& at, const std::string& name) {
        engine::Object* g = Make("character/monster/StoneGolem.tpl", at, name);
        if (auto* ai = g->GetComponent<quor::AICtrl>()) ai->SetEnabled(false);
        g->AddComponent<projectiletest::HitCounter>();
        return g;
    }

    // Owner of the skill last learned; Learn returns a raw pointer to the same object.
    std::unique_ptr<SkillInfo> owned_;
};

// Each Learn here destroys the skill before it, so the first four pointers are only compared with
// null and only the last one is kept for further checks.
TEST_F(EffectObjectSkillsTest, TheFactoryBuildsTheEffectObjectClassesForTheirRows) {
    using quor::eCLASS_TYPE;
    EXPECT_NE(Learn<quor::FlameStrikeSkill>(eCLASS_TYPE::CLASS_Spellblade, 236), nullptr);
    EXPECT_NE(Learn<quor::FlameWolfSkill>(eCLASS_TYPE::CLASS_Spellblade, 729), nullptr);
    EXPECT_NE(Learn<quor::VoltShockSkill>(eCLASS_TYPE::CLASS_Conjurer, 230), nullptr);
    EXPECT_NE(Learn<quor::DuskVeilSkill>(eCLASS_TYPE::CLASS_Conjurer, 263), nullptr);
    auto* ruin = Learn<quor::StrikeofRuinationSkill>(eCLASS_TYPE::CLASS_Warlord, 232);
    ASSERT_NE(ruin, nullptr);
    ASSERT_EQ(ruin->passiveObjectArray.size(), 1u);
    // This index is also the pool key under which the later tests look up the strike with Out(64).
    EXPECT_EQ(ruin->passiveObjectArray.front().passiveObjectIndex, 64);
}

TEST_F(EffectObjectSkillsTest, FlameWolfExplodesWhereItsRayFirstStrikesOnTheHitLayer) {
    auto* wolf = Learn<quor::FlameWolfSkill>(quor::eCLASS_TYPE::CLASS_Spellblade, 729);
    ASSERT_NE(wolf, nullptr);
    wolf->HitEffectObject = Tpl(kExplosion);  // outside bundles the factory loads no template
    // A wall on another layer between them does not stop the ray.
    engine::Object* wall = world().CreateObject("Wall");
    // The wall is 4 units wide and high at z = 3, across the way to the golem at z = 6. If the ray
    // counted its layer, the explosion would not stand at the golem's collider and the centre
    // check below would fail.
    wall->SetLayer(world().GetSystem<engine::physics::PhysicsWorld>()->layers().FromName("Ground"));
    wall->SetPosition({1, 1, 3});
    wall->AddComponent<engine::physics::BoxCollider>()->SetSize({4, 4, 0.2f});
    engine::Object* golem = Golem({1, 0, 6}, "Golem");
    engine::Object* aside = Golem({5, 0, 6}, "Aside");
    Step();
    Cast(wolf);
    // The explosion (the struck golem shows its hit effect from the same pool entry later).
    ASSERT_EQ(Out(wolf->HitIndex, quor::eUnitType::HitEffect).size(), 1u);
    engine::Object* exp = Out(wolf->HitIndex, quor::eUnitType::HitEffect).front();
    // The ray meets the HitBody child's collider, not the golem's root, so the expected place is
    // the centre of that collider's bounds.
    const auto* struck = golem->FindChild("HitBody")->GetComponent<engine::physics::Collider>();
    EXPECT_NEAR(glm::distance(exp->Position(), struck->bounds().center), 0.0f, 0.01f) << "CENTER";
    // The explosion takes the attack layer of its caster's side, since it is the object that
    // delivers the hit.
    EXPECT_EQ(exp->layer(), world().GetSystem<engine::physics::PhysicsWorld>()->layers().FromName(
                                caster->GetComponent<quor::CharacterInformation>()->ourAttackLayer_));
    Steps(3);
    EXPECT_EQ(Hits(golem), 1) << "the explosion carries the hit";
    // The second golem stands 4 units to the side, outside both the ray and the explosion.
    EXPECT_EQ(Hits(aside), 0);
    // The wolf does all its work at the start of the cast and leaves nothing for StepSkill.
    EXPECT_EQ(wolf->StepSkill(), SkillState::NONE);
}

// Goes through three casts on one golem: no explosion object, an explosion placed by LAND, and a
// ray that misses. The hit count runs on through all three, from 1 to 2 and then stays at 2.
TEST_F(EffectObjectSkillsTest,
       FlameWolfWithoutAHitEffectStrikesDirectlyAndWithLandStandsAtTheStruckPartsParent) {
    auto* wolf = Learn<quor::FlameWolfSkill>(quor::eCLASS_TYPE::CLASS_Spellblade, 729);
    ASSERT_NE(wolf, nullptr);
    engine::Object* golem = Golem({1, 0, 6}, "Golem");
    Step();
    wolf->HitEffectObject = nullptr;
    Cast(wolf);
    Step();
    EXPECT_EQ(Hits(golem), 1) << "no explosion: the struck character takes the hit";

    wolf->HitEffectObject = Tpl(kExplosion);
    wolf->HitPosition = SkillInfo::eHitPosition::LAND;
    Steps(40);  // the hit effect of the direct hit is over
    Cast(wolf);
    // Read before any step. Once the explosion strikes, the golem's own hit effect comes from the
    // same pool index and the count would no longer be 1.
    const auto exps = Out(wolf->HitIndex, quor::eUnitType::HitEffect);
    ASSERT_EQ(exps.size(), 1u);
    // With LAND the explosion stands at the golem's own position instead of the collider's centre.
    // The tight tolerance keeps the two apart.
    EXPECT_NEAR(glm::distance(exps.front()->Position(), golem->Position()), 0.0f, 1e-4f)
        << exps.front()->Position().y;
    Steps(3);
    EXPECT_EQ(Hits(golem), 2);
    // A ray that meets nothing does nothing.
    Steps(30);
    // Half a turn about the vertical axis points the caster away from the golem.
    caster->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Cast(wolf);
    Steps(3);
    EXPECT_EQ(Hits(golem), 2);
}

TEST_F(EffectObjectSkillsTest, VoltShockStrikesEveryoneItTouchesOnceAndStays) {
    auto* volt = Learn<quor::VoltShockSkill>(quor::eCLASS_TYPE::CLASS_Conjurer, 230);
    ASSERT_NE(volt, nullptr);
    // A and B stand close to the caster and are both touched, while the one at z = 6 is out of
    // reach.
    engine::Object* a = Enemy({2, 0, 2}, "A");
    engine::Object* b = Enemy({0, 0, 0}, "B");
    engine::Object* far = Enemy({1, 0, 6}, "Far");
    Step();
    Cast(volt);
    ASSERT_EQ(Out(62).size(), 1u);
    engine::Object* shock = Out(62).front();
    // The shock is placed at the caster itself, compared exactly and before any step.
    EXPECT_EQ(shock->Position(), caster->Position());
    EXPECT_EQ(shock->layer(),
              world().GetSystem<engine::physics::PhysicsWorld>()->layers().FromName("PlayerAttack"));
    Steps(5);
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(Hits(b), 1);
    EXPECT_EQ(Hits(far), 0);
    EXPECT_EQ(Out(62).size(), 1u) << "stays after its first hit";
    // Its template ends it after a second.
    EXPECT_TRUE(StepUntil([&] { return Out(62).empty(); }, 60));
    // The shock stayed out well after its first hit, so a count still at 1 shows that it does not
    // strike the same enemy twice.
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(volt->StepSkill(), SkillState::COOLTIME);
}

// Covers both ways of placing the strike: a fixed distance ahead when there is no main target, and
// the target's place when there is one.
TEST_F(EffectObjectSkillsTest, StrikeOfRuinationLandsAheadOrAtItsTargetWithItsLine) {
    auto* ruin = Learn<quor::StrikeofRuinationSkill>(quor::eCLASS_TYPE::CLASS_Warlord, 232);
    ASSERT_NE(ruin, nullptr);
    engine::Object* ahead = Enemy({1, 0, 7}, "Ahead");
    Step();
    Cast(ruin);
    ASSERT_EQ(Out(64).size(), 1u);
    engine::Object* strike = Out(64).front();
    // Without a target the strike lands 6 units ahead. The line is centred halfway, at 3, and its
    // beam is scaled to 12, which is the distance 6 times a distValue of 2.
    EXPECT_NEAR(glm::distance(strike->Position(), caster->Position() + glm::vec3(0, 0, 6)), 0.0f, 1e-4f);
    engine::Object* line = world().Find("RuinationLine");
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(glm::distance(line->Position(), caster->Position() + glm::vec3(0, 0, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(line->FindChild("Beam")->LocalScale().x, 12.0f, 1e-4f) << "distance x distValue";
    Steps(3);
    EXPECT_EQ(Hits(ahead), 1);
    EXPECT_EQ(ruin->StrikesMade(), 1);
    // The line ends with its particle time, the strike with its own less 0.1 s.
    const engine::Ref<engine::Object> lineRef = line;
    Steps(30);
    EXPECT_EQ(lineRef.Get(), nullptr);
    EXPECT_TRUE(StepUntil([&] { return Out(64).empty(); }, 10));

    // A live main target off the line: the strike lands at its x and z, the caster turns to it.
    engine::Object* side = Enemy({5, 0, 4}, "Side");
    Steps(20);
    Cast(ruin, side);
    ASSERT_EQ(Out(64).size(), 1u);
    // Only x and z are compared, as the strike does not take its height from the target.
    const glm::vec3 at = Out(64).front()->Position();
    EXPECT_NEAR(at.x, 5.0f, 1e-3f);
    EXPECT_NEAR(at.z, 4.0f, 1e-3f);
    const glm::vec3 facing = caster->Forward();
    // Both vectors have unit length, so a dot product of 1 means that the caster faces the target.
    EXPECT_NEAR(glm::dot(facing, glm::normalize(side->Position() - caster->Position())), 1.0f, 1e-3f);
    Steps(3);
    EXPECT_EQ(Hits(side), 1);
    EXPECT_EQ(ruin->StepSkill(), SkillState::NONE);
}

TEST_F(EffectObjectSkillsTest, AStrikeReusedFromThePoolIsNotEndedByItsEarlierLifesRelease) {
    // A single copy makes the pool hand out the same object again, which the test confirms below
    // by comparing the pointers.
    auto* ruin = Learn<quor::StrikeofRuinationSkill>(quor::eCLASS_TYPE::CLASS_Warlord, 232, 1);
    ASSERT_NE(ruin, nullptr);
    Step();
    Cast(ruin);
    ASSERT_EQ(Out(64).size(), 1u);
    engine::Object* strike = Out(64).front();
    Steps(5);
    // Ends the first life early by hand, while its timed release is still to come. That release,
    // if it still counted, would fall due 15 steps (5 + 10) too early in the second life.
    quor::ObjectPoolMgr::Instance()->ReturnObject(quor::eUnitType::PassiveObject, strike);
    Steps(10);
    Cast(ruin);
    ASSERT_EQ(Out(64).size(), 1u);
    ASSERT_EQ(Out(64).front(), strike) << "the same object, a new life";
    const float reborn = Now();
    // The strike has to stay out for the whole 0.65 s and then end within ten more steps, so its
    // own release must still work.
    while (Now() - reborn < 0.65f) {
        Step();
        ASSERT_EQ(Out(64).size(), 1u) << "ended by the earlier life at " << Now() - reborn;
    }
    EXPECT_TRUE(StepUntil([&] { return Out(64).empty(); }, 10));
}

TEST_F(EffectObjectSkillsTest, DuskVeilPlansItsEffectsOverTheTargetsAndStrikesOnlyEachOnesTarget) {
    auto* veil = Learn<quor::DuskVeilSkill>(quor::eCLASS_TYPE::CLASS_Conjurer, 263, 4);
    ASSERT_NE(veil, nullptr);
    // The first value is the number of effects and the second their spacing in hundredths of a
    // second: 3 and 50 give delays of 0, 0.5 and 1.0 s.
    veil->ValueList({3, 50, 150, 0, 0, 0, 0, 0});
    engine::Object* target = Enemy({1, 0, 5}, "Target");
    // Only about 1.1 units from the target, so an effect that struck by touch alone could reach it
    // as well.
    engine::Object* near = Enemy({2, 0, 5.5f}, "Near");
    Step();
    // The angle counter is static and outlives a cast, so the test compares the growth and not the
    // value: three effects of 70 degrees make 210.
    const float angleBefore = quor::DuskVeilEffect::angleInc;
    Cast(veil, target, {target});
    ASSERT_EQ(veil->Pending().size(), 3u);
    EXPECT_FLOAT_EQ(veil->Pending()[1].delay, 0.5f);
    EXPECT_FLOAT_EQ(veil->Pending()[2].delay, 1.0f);
    // The second effect comes from half a turn further round. The fmod wraps the sum, so that 250
    // + 180 = 430 becomes 70.
    EXPECT_NEAR(std::fmod(veil->Pending()[0].angle + 180.0f, 360.0f), veil->Pending()[1].angle, 1e-3f)
        << "the opposite side";

    std::vector<float> created;
    std::vector<SkillState> states;
    int lastLock = -1;
    bool sawAfterImage = false;
    for (int i = 0; i < 100; ++i) {
        // A pending list that shrinks during StepSkill marks the moment an effect was created. The
        // skill is stepped before the world, so the time noted is that of the creation.
        const std::size_t before = veil->Pending().size();
        const SkillState s = veil->StepSkill();
        states.push_back(s);
        if (s == SkillState::LOCK) lastLock = i;
        if (veil->Pending().size() < before) created.push_back(Now());
        Step();
        // An after-image is a root object named "Model" that carries Vanish. It exists only for a
        // while, so every step has to look for it.
        for (engine::Object* r : world().Roots())
            if (r->name() == "Model" && r->GetComponent<quor::Vanish>()) sawAfterImage = true;
    }
    ASSERT_EQ(created.size(), 3u);
    EXPECT_NEAR(created[1] - created[0], 0.5f, 0.021f);
    EXPECT_NEAR(created[2] - created[0], 1.0f, 0.021f);
    ASSERT_GE(lastLock, 0);
    EXPECT_EQ(states[static_cast<std::size_t>(lastLock) + 1], SkillState::NONE)
        << "LOCK ends with the step that creates the last effect";
    // One target and a count of 3: the plan comes back to the same target each time, and every
    // effect lands its own hit.
    EXPECT_EQ(Hits(target), 3);
    EXPECT_EQ(Hits(near), 0) << "each effect strikes only its target";
    EXPECT_TRUE(sawAfterImage);
    EXPECT_NEAR(quor::DuskVeilEffect::angleInc - angleBefore, 210.0f, 1e-3f) << "70 degrees per effect";
    Steps(30);
    for (engine::Object* r : world().Roots()) EXPECT_NE(r->name(), "Model") << "after-images fade and end";
    EXPECT_TRUE(Out(63).empty()) << "each effect lives for its clip";
}

TEST_F(EffectObjectSkillsTest, DuskVeilCyclesOverTheFirstTargetsAndPlansNothingWithoutCountOrTargets) {
    auto* veil = Learn<quor::DuskVeilSkill>(quor::eCLASS_TYPE::CLASS_Conjurer, 263);
    ASSERT_NE(veil, nullptr);
    engine::Object* a = Enemy({0, 0, 5}, "A");
    engine::Object* b = Enemy({3, 0, 5}, "B");
    engine::Object* c = Enemy({6, 0, 5}, "C");
    Step();
    // With a spacing of 0 both effects are due at once, so a single StepSkill creates them and
    // empties the list. A count of 2 over three targets takes the first two and leaves C alone.
    veil->ValueList({2, 0, 150, 0, 0, 0, 0, 0});
    Cast(veil, a, {a, b, c});
    ASSERT_EQ(veil->Pending().size(), 2u);
    EXPECT_EQ(veil->Pending()[0].target.Get(), a);
    EXPECT_EQ(veil->Pending()[1].target.Get(), b);
    EXPECT_EQ(veil->StepSkill(), SkillState::LOCK);
    EXPECT_TRUE(veil->Pending().empty());
    Steps(5);
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(Hits(b), 1);
    EXPECT_EQ(Hits(c), 0);

    veil->ValueList({0, 50, 150, 0, 0, 0, 0, 0});
    Cast(veil, a, {a});
    EXPECT_TRUE(veil->Pending().empty());
    veil->ValueList({3, 50, 150, 0, 0, 0, 0, 0});
    Cast(veil, nullptr, {});
    EXPECT_TRUE(veil->Pending().empty()) << "no targets: nothing to cycle over";
    // With nothing planned and the cooldown set to zero, StepSkill has neither a lock nor a
    // cooldown to report.
    veil->CoolTime = 0.0f;
    Steps(300);
    EXPECT_EQ(veil->StepSkill(), SkillState::NONE);
}

TEST_F(EffectObjectSkillsTest, DuskVeilTargetsGoneOrInactiveBeforeTheirDelayGetNoEffect) {
    auto* veil = Learn<quor::DuskVeilSkill>(quor::eCLASS_TYPE::CLASS_Conjurer, 263);
    ASSERT_NE(veil, nullptr);
    engine::Object* a = Enemy({0, 0, 5}, "A");
    engine::Object* b = Enemy({3, 0, 5}, "B");
    Step();
    // Three effects over two targets, 0.2 s apart: A at 0, B at 0.2 and A again at 0.4 s. Only the
    // first is created before A is destroyed and B switched off.
    veil->ValueList({3, 20, 150, 0, 0, 0, 0, 0});
    Cast(veil, a, {a, b});
    EXPECT_EQ(veil->StepSkill(), SkillState::LOCK);  // the first one, on A
    b->SetActive(false);
    world().Destroy(a);
    Step();
    for (int i = 0; i < 40; ++i) {
        veil->StepSkill();
        Step();
    }
    EXPECT_TRUE(veil->Pending().empty()) << "due entries are dropped even so";
    // Covers the first effect too, which has run out by now, as well as the two that were never
    // created.
    EXPECT_EQ(Out(63).size(), 0u);
    b->SetActive(true);
    EXPECT_EQ(Hits(b), 0);
}

TEST_F(EffectObjectSkillsTest, FlameStrikeRunsItsRayFanOnceAndShowsTheWeaponEffectOnlyForSkillMotions) {
    auto* flame = Learn<quor::FlameStrikeSkill>(quor::eCLASS_TYPE::CLASS_Spellblade, 236);
    ASSERT_NE(flame, nullptr);
    engine::Object* g = Enemy({1, 0, 3}, "Front");
    Step();
    Cast(flame, g, {g});
    Steps(2);
    EXPECT_EQ(Hits(g), 1);
    // Motions reach the skill only through these calls. An attack motion must hand out no weapon
    // effect, and a skill motion exactly one.
    flame->OnMotionEnter(Anim::Attack1);
    EXPECT_TRUE(Out(60).empty());
    flame->OnMotionEnter(Anim::Skill1);
    ASSERT_EQ(Out(60).size(), 1u);
    // Back after the skill clip's length (1 s without a clip of that name) / speed + 0.5 s.
    const float shown = Now();
    ASSERT_TRUE(StepUntil([&] { return Out(60).empty(); }, 200));
    // A speed of 0 counts as 1, which also avoids a division by zero. Speed 1 gives 1.5 s and
    // speed 2 gives 1.0 s.
    const float expected = 1.0f / (flame->AnimateSpeed != 0.0f ? flame->AnimateSpeed : 1.0f) + 0.5f;
    EXPECT_NEAR(Now() - shown, expected, 0.03f);
}

TEST_F(EffectObjectSkillsTest, WithoutAnEffectObjectTheSkillsSpawnNothing) {
    auto* volt = Learn<quor::VoltShockSkill>(quor::eCLASS_TYPE::CLASS_Conjurer, 230);
    ASSERT_NE(volt, nullptr);
    engine::Object* a = Enemy({2, 0, 2}, "A");
    Step();
    // The learned row fills this array. Emptying it leaves the skill with nothing to spawn, and
    // the shock is what carries the hit.
    volt->passiveObjectArray.clear();
    Cast(volt);
    Steps(3);
    EXPECT_EQ(Hits(a), 0);
    // An empty pool entry: the line " objs null", nothing spawned.
    auto* ruin = Learn<quor::StrikeofRuinationSkill>(quor::eCLASS_TYPE::CLASS_Warlord, 232, 0);
    ASSERT_NE(ruin, nullptr);
    // The factory's own copy is still pooled under 64, so the index is pointed at a number without
    // a pool entry.
    ruin->passiveObjectArray.front().passiveObjectIndex = 999;
    Cast(ruin);
    // Without a strike the line must not appear on its own either.
    EXPECT_EQ(world().Find("RuinationLine"), nullptr);
}

}  // namespace
}  // namespace effectstest
