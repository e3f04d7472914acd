// The assembly of a character by its set-up component: the components in their fixed order, each
// wired, the template settings handed over, the rigid body, the working controller, the sensing
// child; a copy of an assembled character is not assembled twice; the skill list by name at start.

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ai_ctrl.h"
#include "battle/animation_base_event.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_information.h"
#include "battle/self_ctrl.h"
#include "battle/sence_search_area.h"
#include "battle/zzz_character.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "skills/character_effect_show.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::ZzzCharacter;

// Stands in for a component of an assembly slot.
class SlotProbe : public engine::Cloneable<SlotProbe> {
public:
    // Number of the slot whose adder made this probe; -1 until the adder writes it.
    int slot = -1;
    // The setup's blink time as it stood when the slot was filled. It starts at 0, so a non-zero
    // reading proves the template's value was already there.
    float setting = 0.0f;
};

class CharacterAssembly : public BattleFixture {
protected:
    // The adders are set through a static call and so outlive a single test. Clearing them keeps a
    // later assembly from calling a lambda that refers to the local vector of a test already
    // finished.
    ~CharacterAssembly() override {
        for (auto s : {ZzzCharacter::Slot::TargetCursor, ZzzCharacter::Slot::BlinkEffect,
                       ZzzCharacter::Slot::SelectPlayer})
            ZzzCharacter::SetSlotAdder(s, nullptr);
    }
    // The index of the first component of type T, -1 without one.
    template <class T>
    static int IndexOf(const engine::Object* o) {
        const auto& cs = o->Components();
        // The dynamic_cast also matches classes derived from T, and the first match in list order
        // wins.
        for (std::size_t i = 0; i < cs.size(); ++i)
            if (dynamic_cast<const T*>(cs[i].get())) return static_cast<int>(i);
        return -1;
    }
    template <class T>
    static int CountOf(const engine::Object* o) {
        return static_cast<int>(o->GetComponents<T>().size());
    }
};

TEST_F(CharacterAssembly, TheComponentsComeInTheirOrderAndAreWired) {
    engine::Object* w = Make("character/battle/BattleWarrior.tpl", glm::vec3(0.0f));
    ASSERT_NE(w, nullptr);
    // Lists the expected order; the loop below checks it against the real positions. No slot adder
    // is set in this test, so CharaAnimation must follow AICtrl directly.
    const std::vector<int> order = {IndexOf<ZzzCharacter>(w),
                                    IndexOf<engine::physics::RigidBody>(w),
                                    IndexOf<quor::CharacterActionState>(w),
                                    IndexOf<quor::CharacterMove>(w),
                                    IndexOf<quor::CharacterStatus>(w),
                                    IndexOf<quor::CharacterInformation>(w),
                                    IndexOf<quor::SelfCtrl>(w),
                                    IndexOf<quor::AICtrl>(w),
                                    IndexOf<quor::CharaAnimation>(w),
                                    IndexOf<quor::QUORSkillController>(w),
                                    IndexOf<quor::CharacterEffectShow>(w)};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_GE(order[i], 0) << "component " << i << " missing";
        // Neighbours must be exactly one apart, so a foreign component in between fails too. Only
        // the start is free: with the setup component at index 4, the rigid body must be at 5 and
        // the effect component at 14.
        if (i > 0) {
            EXPECT_EQ(order[i], order[i - 1] + 1) << "component " << i << " out of order";
        }
    }
    auto* setup = w->GetComponent<ZzzCharacter>();
    // The setup's handles must point at the components of this same object; the positions checked
    // above say nothing about the wiring.
    EXPECT_EQ(setup->rigidBody_.Get(), w->GetComponent<engine::physics::RigidBody>());
    EXPECT_EQ(setup->actionState_.Get(), Act(w));
    EXPECT_EQ(setup->move_.Get(), Move(w));
    EXPECT_EQ(setup->status_.Get(), Status(w));
    EXPECT_EQ(setup->info_.Get(), w->GetComponent<quor::CharacterInformation>());
    EXPECT_EQ(setup->selfCtrl_.Get(), w->GetComponent<quor::SelfCtrl>());
    EXPECT_EQ(setup->aiCtrl_.Get(), w->GetComponent<quor::AICtrl>());
    EXPECT_EQ(setup->animation_.Get(), Bridge(w));
    EXPECT_EQ(setup->skill_.Get(), w->GetComponent<quor::QUORSkillController>());
    EXPECT_EQ(setup->effectShow_.Get(), w->GetComponent<quor::CharacterEffectShow>());
    // The rigid body never moves the character.
    const auto* body = setup->rigidBody_.Get();
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    EXPECT_TRUE(std::isinf(body->drag()));
    EXPECT_TRUE(std::isinf(body->angular_drag()));
    EXPECT_TRUE(body->is_kinematic());
    EXPECT_FALSE(body->use_gravity());
    EXPECT_TRUE(body->freeze_rotation());
    // The override controllers reach the animation bridge.
    EXPECT_EQ(Bridge(w)->overrideControllers.size(), 2u);
    // The sensing child, from its one template, at the character's feet.
    engine::Object* sensing = w->FindChild(ZzzCharacter::kSensingName);
    ASSERT_NE(sensing, nullptr);
    EXPECT_EQ(sensing->LocalPosition(), glm::vec3(0.0f));
    EXPECT_NE(sensing->GetComponent<quor::SenceSearchArea>(), nullptr);
}

TEST_F(CharacterAssembly, TheTemplateChoosesTheControllerAndTheSettings) {
    // Created before the characters, so it is there to receive the first player template while
    // that is being built; the test itself runs no step before reading it.
    auto* generator = world().CreateObject("Generator")->AddComponent<quor::CharacterGeneratorCtrl>();
    engine::Object* w = Make("character/battle/BattleWarrior.tpl", glm::vec3(0.0f));
    engine::Object* g = Goblin(glm::vec3(3.0f, 0.0f, 0.0f));
    ASSERT_TRUE(w && g);
    struct Case {
        engine::Object* o;
        bool self, superArmor;
    };
    // Both characters carry both controllers, and the template decides which one is enabled:
    // SelfCtrl for the warrior, AICtrl for the goblin. Super armour is on for the goblin only.
    for (const Case& c : {Case{w, true, false}, Case{g, false, true}}) {
        SCOPED_TRACE(c.o->name());
        EXPECT_EQ(c.o->GetComponent<quor::SelfCtrl>()->enabled(), c.self);
        EXPECT_EQ(c.o->GetComponent<quor::AICtrl>()->enabled(), !c.self);
        EXPECT_EQ(Act(c.o)->isSuperArmorMode, c.superArmor);
    }
    // The first player template becomes the generator's player character; a second does not.
    EXPECT_EQ(generator->SelfCtrl.Get(), w);
    Make("character/battle/BattleWarrior.tpl", glm::vec3(5.0f, 0.0f, 0.0f), "Second");
    EXPECT_EQ(generator->SelfCtrl.Get(), w);
}

TEST_F(CharacterAssembly, TheSlotComponentsJoinBetweenTheControllersAndTheBridge) {
    std::vector<int> calls;
    // The lambda takes s by value, since the loop variable changes, and calls by reference, so the
    // three adders write into one list that shows their order.
    for (auto s : {ZzzCharacter::Slot::TargetCursor, ZzzCharacter::Slot::BlinkEffect,
                   ZzzCharacter::Slot::SelectPlayer})
        ZzzCharacter::SetSlotAdder(s, [&calls, s](ZzzCharacter& setup) -> engine::Component* {
            calls.push_back(static_cast<int>(s));
            // The settings are there when the slot is filled.
            auto* probe = setup.object().AddComponent<SlotProbe>();
            probe->slot = static_cast<int>(s);
            probe->setting = setup.m_lightBlinkTime;
            return probe;
        });
    engine::Object* g = Goblin(glm::vec3(0.0f));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    const int ai = IndexOf<quor::AICtrl>(g);
    const int first = IndexOf<SlotProbe>(g);
    // With AICtrl at index n, the three probes take n + 1 to n + 3 and CharaAnimation moves to n +
    // 4.
    EXPECT_EQ(first, ai + 1);
    EXPECT_EQ(IndexOf<quor::CharaAnimation>(g), ai + 4);
    auto* setup = g->GetComponent<ZzzCharacter>();
    // What an adder returns must end up in the setup's handle for that same slot, so a swapped
    // pair would fail here even with the positions right.
    EXPECT_EQ(setup->cursor_.Get(), g->Components()[ai + 1].get());
    EXPECT_EQ(setup->blink_.Get(), g->Components()[ai + 2].get());
    EXPECT_EQ(setup->select_.Get(), g->Components()[ai + 3].get());
    EXPECT_FLOAT_EQ(g->GetComponent<SlotProbe>()->setting, 0.2f);
}

TEST_F(CharacterAssembly, ACopyOfAnAssembledCharacterKeepsOneOfEach) {
    engine::Object* g = Goblin(glm::vec3(0.0f));
    ASSERT_NE(g, nullptr);
    engine::Object* copy = world().Instantiate(*g);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CountOf<quor::CharacterActionState>(copy), 1);
    EXPECT_EQ(CountOf<quor::CharacterEffectShow>(copy), 1);
    EXPECT_EQ(CountOf<engine::physics::RigidBody>(copy), 1);
    int sensing = 0;
    // The comparison yields a bool that adds 1 for a match, so a second sensing child would give
    // 2.
    for (engine::Object* c : copy->Children()) sensing += c->name() == ZzzCharacter::kSensingName;
    EXPECT_EQ(sensing, 1);
    auto* setup = copy->GetComponent<ZzzCharacter>();
    // Counting alone would miss a handle still aimed at the original. The copy's handles must lead
    // to its own components, which the last check confirms by comparing with the goblin's.
    EXPECT_EQ(setup->actionState_.Get(), Act(copy));
    EXPECT_EQ(setup->skill_.Get(), copy->GetComponent<quor::QUORSkillController>());
    EXPECT_NE(setup->actionState_.Get(), Act(g));
}

TEST_F(CharacterAssembly, AtStartTheNameFillsTheSkillListAndTheActionState) {
    // No class: the skill rows whose Class is the character's name.
    engine::Object* w = Make("character/battle/BattleWarrior.tpl", glm::vec3(0.0f));
    ASSERT_NE(w, nullptr);
    auto* setup = w->GetComponent<ZzzCharacter>();
    // Set before the first step, because the step is what hands the name and the index on to the
    // action state.
    setup->characterIndex_ = 7;
    EXPECT_TRUE(w->GetComponent<quor::QUORSkillController>()->GetSkillInfo().empty());
    Step();
    EXPECT_EQ(setup->characterName_, "Warrior");
    EXPECT_EQ(Act(w)->CHARACTERNAME(), "Warrior");
    EXPECT_EQ(Act(w)->CHARACTERINDEX(), 7);
    const auto& skills = w->GetComponent<quor::QUORSkillController>()->GetSkillInfo();
    // Stops here on an empty list; the loop over the rows would otherwise pass without checking
    // anything.
    ASSERT_FALSE(skills.empty());
    for (const auto& s : skills) EXPECT_EQ(s->ClassType, static_cast<quor::eCLASS_TYPE>(-1));
    // A filled list is left alone.
    const std::size_t n = skills.size();
    // skills is a reference to the live list while n is a copied size, so rows appended by this
    // second call would show as a difference.
    setup->PushSkill();
    EXPECT_EQ(skills.size(), n);
}

}  // namespace
}  // namespace battletest
