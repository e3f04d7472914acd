/*
 * Runs a plain skill, a skill fed from object pools, an effect adder and a key-driven controller
 * against objects in the fixture's world. The tests advance frames with Step or Steps and read
 * back positions, counts and states. Checks inside a test build on each other: a start that
 * empties the pools sets the scene for the next start, and the index left by one key is where the
 * next key begins.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/physics/collider.h"
#include "projectile_fixture.h"
#include "skills/add_effect_object.h"
#include "skills/dark_shriek_skill.h"
#include "skills/g_skill_controller.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/test_active_skill.h"

namespace projectiletest {
namespace {

using SkillState = quor::SkillInfo::SkillState;

class UnselectedSkillsTest : public ProjectileFixture {};

TEST_F(UnselectedSkillsTest, TheTestSkillOnlyCoolsDownAndTheDarkShriekReportsItsCooling) {
    quor::TestActiveSkill test;
    test.ParentObject(caster);
    test.MaxCoolTime = 0.1f;
    test.CameraShakeTime = 0.5f;
    test.InitState();
    test.OnStartSkill(0);
    EXPECT_TRUE(test.IsCoolTime());
    EXPECT_TRUE(test.IsOnCameraShake());
    EXPECT_EQ(test.StepSkill(), SkillState::NONE);  // NONE also while cooling
    Steps(10);
    // The skill is a local object that the test steps itself: Steps moves the world's time on, and
    // these calls give the skill its turn before the 0.1 s cooldown is checked.
    for (int i = 0; i < 10; ++i) test.StepSkill();
    EXPECT_FALSE(test.IsCoolTime());

    quor::DarkShriekSkill shriek;
    shriek.ParentObject(caster);
    shriek.MaxCoolTime = 1.0f;
    caster->SetRotation(quor::projectile_math::Euler({0.0f, 30.0f, 0.0f}));
    // Each id gets a pool of its own with one SmashBurst, and the same id goes into
    // passiveObjectArray as the key to that pool. The pools must be filled before OnStartSkill;
    // one start empties both, which the second start relies on.
    for (int id : {81, 82}) {
        quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, id,
                                                    "skill/common/SmashBurst.tpl", 1, false);
        quor::SkillInfo::SkillPassiveObject spo;
        spo.passiveObjectIndex = id;
        shriek.passiveObjectArray.push_back(spo);
    }
    shriek.InitState();
    shriek.OnStartSkill(0);
    int placed = 0;
    for (auto* a : world().FindComponents<quor::PassiveObjectAttackArea>()) {
        // Both pools use the same template, so the name matches areas of either id; inactive ones
        // do not count as placed.
        if (a->object().name() != "SmashBurst" || !a->object().ActiveInHierarchy()) continue;
        ++placed;
        EXPECT_EQ(a->object().Position(), caster->Position());
        // The area does not simply take over the caster's yaw: 30 degrees come out as 300, which
        // is 30 - 90 = -60 brought into the range 0 to 360.
        EXPECT_NEAR(quor::projectile_math::EulerAngles(a->object().Rotation()).y, 300.0f, 1e-3f);
        EXPECT_EQ(a->PassiveObjectParent(), nullptr);  // no owner, no record
    }
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(shriek.StepSkill(), SkillState::COOLTIME);
    // A pool with nothing left: " objs null" and the rest is skipped, no crash.
    shriek.OnStartSkill(0);

    // Its explosion: false without a template or without a hit area, else an armed area at the point.
    EXPECT_FALSE(shriek.createExp({1, 0, 1}));
    shriek.hitEffectObj_ = Tpl(kFireBall);
    EXPECT_FALSE(shriek.createExp({1, 0, 1}));
    shriek.hitEffectObj_ = Tpl(kExplosion);
    EXPECT_TRUE(shriek.createExp({2, 0, 5}));
    // The caster as parent shows that createExp records an owner, unlike the areas placed by
    // OnStartSkill, whose parent is null.
    bool armed = false;
    for (auto* a : world().FindComponents<quor::PassiveObjectAttackArea>())
        if (a->object().name() == "FireExplosion" && a->PassiveObjectParent() == caster) {
            armed = true;
            EXPECT_EQ(a->object().Position(), glm::vec3(2, 0, 5));
            EXPECT_FALSE(a->isDestoryAfterEnterTrigger);
        }
    EXPECT_TRUE(armed);
}

TEST_F(UnselectedSkillsTest, TheEffectAdderCopiesTheFirstMatchingEffectAtEachAnimationStart) {
    using quor::AddEffectObject;
    engine::Object* figure = world().CreateObject("Figure");
    figure->SetPosition({3, 0, 2});
    auto* adder = figure->AddComponent<AddEffectObject>();
    auto listed = [&](const std::string& name, const char* state, AddEffectObject::EffectCondition c) {
        engine::Object* e = world().CreateObject(name);
        auto* composer = e->AddComponent<AddEffectObject::Composer>();
        composer->animationTagHash_ = engine::Animator::StringToHash(state);
        composer->condition_ = c;
        e->SetActive(false);
        adder->effectComposerList.push_back(engine::Ref<engine::Object>::Lasting(e));
    };
    // Three entries share the state Hit. Once the adder has started and holds Basic, the first
    // fails on its condition, and of the two Basic ones the earlier wins, so the list order
    // decides.
    listed("HitCondition1", "Hit", AddEffectObject::EffectCondition::Condition1);
    listed("HitBasic", "Hit", AddEffectObject::EffectCondition::Basic);
    listed("HitBasic2", "Hit", AddEffectObject::EffectCondition::Basic);
    listed("SkillBasic", "skill1", AddEffectObject::EffectCondition::Basic);
    EXPECT_EQ(adder->StateCondition(), AddEffectObject::EffectCondition::Condition1);
    Step();  // started: Basic, tables filled
    EXPECT_EQ(adder->StateCondition(), AddEffectObject::EffectCondition::Basic);
    EXPECT_EQ(adder->ActionStateConvertDic().size(), 9u);

    figure->SendMessage("OnStartAnimation", quor::CharaAnimation::AnimState::Hit);
    ASSERT_EQ(figure->ChildCount(), 1u);
    EXPECT_EQ(figure->Child(0)->name(), "HitBasic");
    EXPECT_TRUE(figure->Child(0)->ActiveSelf());
    EXPECT_EQ(figure->Child(0)->Position(), figure->Position());
    // The Hit copy is still attached, so the count goes from 1 to 2: a new start adds a copy and
    // replaces none.
    figure->SendMessage("OnStartAnimation", quor::CharaAnimation::AnimState::Skill1);
    EXPECT_EQ(figure->ChildCount(), 2u);
    // A state without an entry (NormalSkill) finds nothing.
    figure->SendMessage("OnStartAnimation", quor::CharaAnimation::AnimState::NormalSkill);
    EXPECT_EQ(figure->ChildCount(), 2u);
}

TEST_F(UnselectedSkillsTest, TheOldControllerSelectsByKeysAndMarksWhereTheRightButtonHits) {
    auto& layers = world().GetSystem<engine::physics::PhysicsWorld>()->layers();
    const int ground = layers.FromName("Ground");
    ASSERT_GE(ground, 0);
    engine::Object* floor = world().CreateObject("Floor");
    floor->SetLayer(ground);
    floor->AddComponent<engine::physics::BoxCollider>()->SetSize({40, 0.2f, 40});
    engine::Object* cam = world().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    cam->SetPosition({2, 10, 3});
    // Looking straight down from (2, 10, 3), the ray through the middle of the view meets the
    // floor at x = 2, z = 3. The floor reaches 20 units to each side of its centre, so the point
    // lies on it.
    cam->SetRotation(quor::projectile_math::Euler({90, 0, 0}));
    // Marks are copies of this object and carry its name, so the count further down leaves out the
    // original by its pointer.
    engine::Object* mark = world().CreateObject("Mark");

    engine::Object* host = world().CreateObject("Host");
    auto* ctl = host->AddComponent<quor::GSkillController>();
    for (const char* n : {"one", "two", "three"}) {
        auto s = std::make_unique<quor::TestActiveSkill>();
        s->name = n;
        ctl->m_skillInfo.push_back(std::move(s));
    }
    ctl->m_target = engine::Ref<engine::Object>::Lasting(mark);
    EXPECT_EQ(ctl->GetSkillInfo("two")->name, "two");
    EXPECT_EQ(ctl->GetSkillInfo("four"), nullptr);
    auto* in = &world().AddSystem<engine::Input>();
    ASSERT_NE(in, nullptr);
    // With three skills, "[" takes index 0 below the start and wraps to 2, and "]" takes 2 past
    // the end and wraps to 0.
    in->PressKey("[");
    Step();
    EXPECT_EQ(ctl->m_skillIndex, 2);  // from the first to the last
    in->PressKey("]");
    Step();
    EXPECT_EQ(ctl->m_skillIndex, 0);  // from the last to the first

    // The move is queued ahead of the press, so the pointer is already at the centre when the
    // button goes down.
    in->Queue(engine::InputEvent::PointerMove(glm::vec2(static_cast<float>(camera->pixel_width()) / 2,
                                                        static_cast<float>(camera->pixel_height()) / 2)));
    in->Queue(engine::InputEvent::PointerButton(1, true));
    Step();
    int marks = 0;
    for (engine::Object* o : world().Roots())
        if (o->name() == "Mark" && o != mark) {
            ++marks;
            EXPECT_NEAR(o->Position().x, 2.0f, 1e-3f);
            EXPECT_NEAR(o->Position().z, 3.0f, 1e-3f);
        }
    EXPECT_EQ(marks, 1);

    // Following a projectile: a mark at its aim point each frame, the marker moved there.
    quor::GMCustomProjectile* p = Fresh();
    p->LaunchSpeed(0.0f);
    p->Launch(glm::vec3(5, 0.5f, 5), LaunchType::NORMAL, nullptr, nullptr);
    ctl->m_skill = p;
    Step();
    EXPECT_EQ(mark->Position(), p->TargetPos());

    // An empty array: the keys select nothing.
    ctl->m_skillInfo.clear();
    // With no entries there is no last index to wrap to, so the key has to leave the index alone.
    ctl->m_skillIndex = 0;
    in->PressKey("]");
    Step();
    EXPECT_EQ(ctl->m_skillIndex, 0);
}

}  // namespace
}  // namespace projectiletest
