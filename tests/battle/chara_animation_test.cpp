#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/dressing/switch_equipment.h"
#include "data/part_data.h"
#include "engine/animation_system.h"
#include "engine/animator_controller.h"
#include "skills/character_effect_show.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::CharaAnimation;

class CharaAnimationTest : public BattleFixture {
protected:
    void SetUp() override {
        w = Warrior();
        Steps(2);
        bridge = Bridge(w);
        animator = w->GetComponent<engine::Animator>();
    }
    engine::Object* w = nullptr;
    CharaAnimation* bridge = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(CharaAnimationTest, PushActingSetsTheStartParameters) {
    bridge->pushActing(Anim::Attack1);
    EXPECT_TRUE(animator->GetBool("Attacking"));
    EXPECT_EQ(bridge->CurrentPlayParameterHash(), engine::AnimHash("Attacking"));
    bridge->pushActing(Anim::Attack2);
    EXPECT_EQ(bridge->CurrentPlayParameterHash(), engine::AnimHash("Attack2"));
    bridge->pushActing(Anim::Move);
    EXPECT_EQ(bridge->CurrentPlayParameterHash(), -1);

    // A skill's speed is taken only when above 0.
    bridge->pushActing(Anim::Skill2, {1.5f});
    EXPECT_TRUE(animator->GetBool("Skill2"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Skill2Speed"), 1.5f);
    bridge->pushActing(Anim::Skill2, {0.0f});
    bridge->pushActing(Anim::Skill2, {-3.0f});
    bridge->pushActing(Anim::Skill2, {});
    EXPECT_FLOAT_EQ(animator->GetFloat("Skill2Speed"), 1.5f);
    // Idle clears the skill bools.
    bridge->pushActing(Anim::NormalSkill);
    bridge->pushActing(Anim::Idle);
    EXPECT_FALSE(animator->GetBool("Skill2"));
    EXPECT_FALSE(animator->GetBool("NormalSkill"));

    bridge->pushActing(Anim::Down, {0.25f});
    EXPECT_FLOAT_EQ(bridge->DownDelay(), 0.25f);
    EXPECT_EQ(bridge->CurrentPlayParameterHash(), engine::AnimHash("Down"));
    Steps(2);
    EXPECT_EQ(bridge->AnimStateValue(), Anim::Down);
}

TEST_F(CharaAnimationTest, WithoutADownMotionDownAndDiedChangeNothing) {
    nlohmann::json j = {{"name", "NoDown"},
                        {"parameters", {{{"name", "Damage"}, {"type", "trigger"}}}},
                        {"layers", {{{"name", "Base"}, {"states", {{{"name", "Idle"}, {"tag", "Idle"}}}}}}}};
    auto c = engine::AnimatorController::FromJson(j);
    ASSERT_TRUE(c.ok());
    engine::Object* o = world().CreateObject("NoDown");
    o->AddComponent<engine::Animator>()->SetController(*c);
    auto* b = o->AddComponent<CharaAnimation>();
    auto* state = o->AddComponent<quor::CharacterActionState>();
    Steps(2);
    EXPECT_FALSE(b->IsExistDownMotion());
    b->pushActing(Anim::Hit);
    const int hash = b->CurrentPlayParameterHash();
    b->pushActing(Anim::Down, {1.0f});
    b->pushActing(Anim::Died);
    EXPECT_EQ(b->DownDelay(), 0.0f);
    // Died first clears the play parameter (as every motion but Down does), then finds no down motion.
    EXPECT_NE(hash, -1);
    EXPECT_EQ(b->CurrentPlayParameterHash(), -1);
    // The action state's Down request stays pending and changes nothing.
    state->ChangeState(State::Down);
    EXPECT_EQ(state->CurState(), State::Walking);
    EXPECT_EQ(state->NextState(), State::Down);
}

TEST_F(CharaAnimationTest, ASkillMotionIsNamedByItsStartParameter) {
    struct Case {
        const char* name;
        std::vector<const char*> bools;  // set before the entry
        int playHash;                    // the current play parameter at the entry
        Anim expect;
    };
    const int damage = engine::AnimHash("Damage");
    const Case cases[] = {
        {"started as Skill2", {"Skill2"}, engine::AnimHash("Skill2"), Anim::Skill2},
        {"after a hit: the last set bool wins",
         {"NormalSkill", "Skill1", "Skill3"},
         damage,
         Anim::NormalSkill},
        {"after a hit, only Skill1 and Skill3", {"Skill1", "Skill3"}, damage, Anim::Skill3},
        {"neither a skill bool nor a hit: unchanged", {"Skill1"}, engine::AnimHash("Attacking"), Anim::Move},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge->OnMotionEnter(Anim::Move);
        ASSERT_EQ(bridge->AnimStateValue(), Anim::Move);
        for (const char* b : {"NormalSkill", "Skill1", "Skill2", "Skill3"}) animator->SetBool(b, false);
        for (const char* b : c.bools) animator->SetBool(b, true);
        // Set the play parameter through the motion that records it.
        if (c.playHash == damage)
            bridge->pushActing(Anim::Hit);
        else if (c.playHash == engine::AnimHash("Attacking"))
            bridge->pushActing(Anim::Attack1);
        else
            bridge->pushActing(Anim::Skill2);
        for (const char* b : c.bools) animator->SetBool(b, true);
        bridge->OnMotionEnter(Anim::NormalSkill);
        EXPECT_EQ(bridge->AnimStateValue(), c.expect);
    }
}

TEST_F(CharaAnimationTest, LeavingAMotionReportsIdleAndClearsTheSkillBools) {
    Act(w)->pushAction(State::Attacking);
    ASSERT_EQ(Act(w)->CurState(), State::Waiting);
    animator->SetBool("Skill1", true);
    bridge->OnMotionExit(Anim::Skill1);
    EXPECT_FALSE(animator->GetBool("Skill1"));
    // Reported at the end of the frame's animation stage: the waiting request becomes Walking.
    EXPECT_EQ(bridge->AnimStateValue(), Anim::Idle);
    bridge->OnMotionEnter(Anim::Hit);
    bridge->OnMotionExit(Anim::Hit);
    Frame(1);  // no physics step
    EXPECT_EQ(bridge->AnimStateValue(), Anim::Idle);
    EXPECT_EQ(Act(w)->CurState(), State::Walking);
    // With DownOver the motion stays.
    bridge->DownOver(true);
    bridge->OnMotionEnter(Anim::Down);
    bridge->OnMotionExit(Anim::Down);
    Frame(1);
    EXPECT_EQ(bridge->AnimStateValue(), Anim::Down);
}

TEST_F(CharaAnimationTest, TheComboWindow) {
    // A press before the hit moment waits for the window; a press after it chains at once.
    bridge->PushAttackButton();
    EXPECT_FALSE(bridge->IsContinueAttack());
    w->SendMessage("EndAttackHit");
    EXPECT_TRUE(bridge->IsContinueAttack());
    w->SendMessage("StartAnimSwitch");
    EXPECT_FALSE(bridge->IsContinueAttack());
    EXPECT_FALSE(bridge->ReserveAttack());
    w->SendMessage("EndAttackHit");
    EXPECT_FALSE(bridge->IsContinueAttack());
    bridge->PushAttackButton();
    EXPECT_TRUE(bridge->IsContinueAttack());

    // Played: three swings chained by presses during each.
    Act(w)->pushAction(State::Attacking);
    Strings seen;
    for (int i = 0; i < 150 && seen.size() < 4; ++i) {
        Step();
        if (Act(w)->CurState() == State::Attacking) bridge->PushAttackButton();
        const std::string tag(animator->GetCurrentStateInfo(0).tag);
        if (seen.empty() || seen.back() != tag) seen.push_back(tag);
    }
    EXPECT_EQ(seen, (Strings{"Attack1", "Attack2", "Attack3", "Idle"}));
}

TEST_F(CharaAnimationTest, ControllersLayersAndWings) {
    ASSERT_EQ(animator->LayerCount(), 2);
    // Activation put the wing layer at full weight, but the start selects the class B type's
    // controller, which starts the animator over with the controller's own weights.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(animator->ControllerName(), "Warrior_A");
    EXPECT_FLOAT_EQ(bridge->GetLength("Warrior_Skill00"), 1.2f);
    EXPECT_FLOAT_EQ(bridge->GetLength("NoSuchClip"), 1.0f);

    // The B type swaps to the override controller of index 1.
    Act(w)->CharacterClassBType(quor::CharacterActionState::ClassBType::BType);
    EXPECT_EQ(animator->ControllerName(), "Warrior_B");
    EXPECT_FLOAT_EQ(bridge->GetLength("Warrior_B_Skill00"), 1.4f);
    bridge->SwapController(7);  // out of range: ignored
    EXPECT_EQ(animator->ControllerName(), "Warrior_B");

    // A wing, then a swap: the swap keeps the wing.
    quor::PartData wing;
    wing.ItemType = 12;
    wing.ItemIndex = 1;
    // As the equipment dresser tells of it: by message to the character.
    w->SendMessage(quor::SwitchEquipment::kAttachPartMessage, wing);
    EXPECT_TRUE(animator->GetBool("Wing"));
    bridge->SwapController(0);
    EXPECT_EQ(animator->ControllerName(), "Warrior_A");
    EXPECT_TRUE(animator->GetBool("Wing"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    quor::PartData other;
    other.ItemType = 5;
    bridge->EquipmentAttachPart(other);
    EXPECT_EQ(animator->ControllerName(), "Warrior_A");

    // While the wing layer is at full weight and the base at 0, the base's events still run.
    Act(w)->pushAction(State::Attacking);
    auto seen = std::make_shared<int>(0);
    w->AddComponent<engine::Component>()->OnMessage(
        "StartAttackHit", [seen](engine::Component&, const engine::MessageArg&) { ++*seen; });
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return *seen > 0; }, 60));

    bridge->SetLayerWeight(0, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(CharaAnimationTest, TheStaticTables) {
    for (const char* tag : {"Idle", "Move", "Attack1", "Attack3", "NormalSkill", "Skill2", "Hit", "Down", ""})
        EXPECT_FALSE(CharaAnimation::IsETCAnimation(tag)) << tag;
    for (const char* tag : {"ani_00", "ani_05", "ani_10"})
        EXPECT_TRUE(CharaAnimation::IsETCAnimation(tag)) << tag;
    EXPECT_TRUE(CharaAnimation::IsSkillAnim(Anim::Skill3));
    EXPECT_FALSE(CharaAnimation::IsSkillAnim(Anim::Attack1));
    const auto& tags = CharaAnimation::hashToTagConvertDic();
    EXPECT_EQ(tags.at(engine::AnimHash("Idle_Wing")), "Idle_Wing");
    EXPECT_EQ(tags.count(engine::AnimHash("Skill3")), 0u);
    EXPECT_EQ(CharaAnimation::AniStateToSpeedParameterDic().at(Anim::Hit), "HitSpeed");
    EXPECT_EQ(CharaAnimation::AniStateToSpeedParameterDic().count(Anim::Attack1), 0u);
}

TEST_F(CharaAnimationTest, EveryMotionEntryReachesTheEffectPlayerThroughTheActionState) {
    auto* effects = w->GetComponent<quor::CharacterEffectShow>();
    Act(w)->pushAction(State::Attacking);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Attacking; }, 10));
    ASSERT_TRUE(StepUntil([&] { return Bridge(w)->AnimStateValue() == Anim::Idle; }, 60));
    ASSERT_GE(effects->EnteredMotions().size(), 2u);
    const auto& m = effects->EnteredMotions();
    EXPECT_EQ(m[m.size() - 2], Anim::Attack1);
    EXPECT_EQ(m.back(), Anim::Idle);
    // "Speed" follows the mover: 1 while it walks, 0 once it has arrived.
    Move(w)->SetDestination({4, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
    ASSERT_TRUE(StepUntil([&] { return Move(w)->IsArrived(); }, 200));
    Step();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

}  // namespace
}  // namespace battletest
