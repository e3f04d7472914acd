/*
 * Checks what a hit or a touch does to things other than a plain character: a breakable statue, a
 * healing drop and a hit area that relays to its parent. The fixture diverts the damage display
 * into a list, so a test can count the hits that got through as well as read HP. The tests create
 * an object, let the world step so that it starts up, and then call its hit or contact entry
 * points by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/drop_item.h"
#include "battle/hit_area.h"
#include "battle/hit_display.h"
#include "battle/stone_statue_object.h"
#include "engine/contact.h"
#include "engine/physics/rigid_body.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::AttackArea;
using quor::HitDisplay;
using quor::StoneStatueObject;

class HitObjectsTest : public BattleFixture {
protected:
    HitObjectsTest() {
        HitDisplay::hooks().addDamage = [this](engine::Object*, std::int32_t n, HitDisplay::DamageType) {
            shown.push_back(n);
        };
    }
    // Both hooks live outside the fixture. One captures this and the break handler captures a
    // test's locals, so leaving them set would call into dead objects.
    ~HitObjectsTest() override {
        HitDisplay::hooks() = {};
        StoneStatueObject::SetBreakHandler({});
    }
    std::vector<int> shown;
};

TEST_F(HitObjectsTest, AStatueTakesThePlainPowerAndBreaks) {
    engine::Object* o = world().CreateObject("StoneStatue");
    auto* statue = o->AddComponent<StoneStatueObject>();
    int breaks = 0;
    StoneStatueObject::SetBreakHandler([&](StoneStatueObject& s) {
        EXPECT_EQ(&s, statue);
        ++breaks;
    });
    Steps(1);
    AttackArea::AttackInfo a;
    a.attackPower = 4;
    quor::QUORSkillController::Damage(o, a);
    // 10 HP at the start: 4 leaves 6, and the 6 that follows brings it to exactly 0, which already
    // counts as broken.
    EXPECT_FLOAT_EQ(statue->Hp(), 6.0f);
    EXPECT_EQ(statue->state(), StoneStatueObject::State::Stand);
    a.attackPower = 6;
    quor::QUORSkillController::MultiDamage(o, a);  // once, no series
    EXPECT_FLOAT_EQ(statue->Hp(), 0.0f);
    EXPECT_EQ(statue->state(), StoneStatueObject::State::Destroy);
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(shown, (std::vector<int>{4, 6}));
    // A broken statue takes no more hits.
    quor::QUORSkillController::Damage(o, a);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(HitObjectsTest, TheStatuesPerCastLimitStartsAtTwo) {
    engine::Object* o = world().CreateObject("StoneStatue");
    auto* statue = o->AddComponent<StoneStatueObject>();
    // Raised before the first step, so that the few hits of 1 below cannot break the statue and
    // end the counting early.
    statue->MaxHP_ = 100.0f;
    Steps(1);
    for (const int limit : {1, 2}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        shown.clear();
        AttackArea::AttackInfo a;
        a.attackPower = 1;
        a.hitSkillIndex = 3;
        // The skill index is the same in both rounds, so the start time (1.0, then 2.0) is what
        // makes the second round a new cast.
        a.hitSkillStartTime = static_cast<float>(limit);
        a.maxNumHitSkill = limit;
        for (int i = 0; i < 3; ++i) statue->Damage(a);
        // A limit of 1 stops no hit of a statue; with 2 the third is ignored.
        EXPECT_EQ(shown.size(), limit == 1 ? 3u : 2u);
    }
}

TEST_F(HitObjectsTest, AHealDropRestoresHalfTheMaximum) {
    engine::Object* w = Warrior({0, 0, 0});
    w->SetTag("Player");
    Steps(2);
    struct Case {
        int hp;
        int expected;
    };
    // Half of 100 is 50: 30 becomes 80, while 90 would become 140 and is capped at 100.
    for (const Case c : {Case{30, 80}, Case{90, 100}}) {
        Status(w)->MAX_HP(100);
        // Has to follow MAX_HP, which refills HP as well.
        Status(w)->HP(c.hp);
        engine::Object* d = world().CreateObject("Drop");
        auto* body = d->AddComponent<engine::physics::RigidBody>();
        auto* drop = d->AddComponent<quor::DropItem>();
        drop->kind = quor::DropItem::ItemKind::Heal;
        Step();
        // It popped up on its first step.
        EXPECT_GT(body->velocity().y, 5.0f);
        engine::Contact touch;
        touch.other = w;
        drop->OnContactEnter(touch);
        EXPECT_EQ(Status(w)->HP(), c.expected);
        Step();
    }
    // Someone not tagged as the player's character takes nothing.
    engine::Object* g = Goblin({2, 0, 0});
    Steps(1);
    Status(g)->HP(10);
    engine::Object* d = world().CreateObject("Drop");
    auto* drop = d->AddComponent<quor::DropItem>();
    drop->kind = quor::DropItem::ItemKind::Heal;
    engine::Contact touch;
    touch.other = g;
    drop->OnContactEnter(touch);
    EXPECT_EQ(Status(g)->HP(), 10);
}

TEST_F(HitObjectsTest, AHitAreaPassesHitsToItsCharacterAndTracksItsContact) {
    quor::AppMgr::Instance()->ConfigData()->FormulaMode = quor::eFormulaMode::None;
    // Without formulas and with the test value off, a landed hit deals 1, hence before - 1 below.
    quor::AppMgr::Instance()->ConfigData()->TestAttackValue = 0;
    engine::Object* w = Warrior({0, 0, 3});
    engine::Object* g = Goblin({0, 0, 0});
    engine::Object* body = world().CreateObject("Body", g);
    auto* area = body->AddComponent<quor::HitArea>();
    Steps(2);
    const int before = Status(g)->HP();
    AttackArea::AttackInfo a;
    a.attacker = w;
    // The message carries a pointer to the hit, not a copy, so the hit must outlive the call.
    AttackArea::AttackInfo* p = &a;
    body->SendMessage("Damage", p);
    EXPECT_EQ(Status(g)->HP(), before - 1);
    // The parent of what touches it.
    engine::Object* wBody = world().CreateObject("WBody", w);
    engine::Contact touch;
    touch.other = wBody;
    area->OnContactEnter(touch);
    EXPECT_EQ(area->CollisionObject(), w);
    area->OnContactExit(touch);
    EXPECT_EQ(area->CollisionObject(), nullptr);
}

}  // namespace
}  // namespace battletest
