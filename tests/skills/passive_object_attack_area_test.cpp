/*
 * Checks which characters a spawned attack area strikes and how often. The world tests place
 * goblins around a trigger sphere on the player's attack layer, arm it with an owner and hit data,
 * step the world, then read the counter component attached to each character. The last test needs
 * no world: it assigns hit data to a bare area and reads back what the setter made of it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "skills/passive_object_attack_area.h"
#include "support/battle_fixture.h"

namespace {

// Counts the hits a character's action state machine accepts (each accepted hit blinks).
class Struck : public engine::Component {
public:
    Struck() {
        OnMessage("StartBlink", [](engine::Component& self, const engine::MessageArg&) {
            ++static_cast<Struck&>(self).hits;
        });
    }
    int hits = 0;
};

class AttackAreaSpawnTest : public battletest::BattleFixture {
protected:
    // A failed spawn comes back as null without a counter, so callers that go on to read hits need
    // a real goblin.
    engine::Object* Enemy(const glm::vec3& at, const std::string& name) {
        engine::Object* g = Goblin(at, name);
        if (g) g->AddComponent<Struck>();
        return g;
    }
    // Needs a Struck on the object, since the lookup is not checked; a Warrior gets one by hand
    // first.
    static int Hits(engine::Object* o) { return o->GetComponent<Struck>()->hits; }

    // An area at `at` armed by `owner` as a spawner arms it.
    quor::PassiveObjectAttackArea* Area(engine::Object* owner, const glm::vec3& at, float radius,
                                        bool releaseOnFirst, engine::Object* target = nullptr) {
        engine::Object* o = world().CreateObject("Strike");
        o->SetPosition(at);
        if (auto* physics = world().GetSystem<engine::physics::PhysicsWorld>())
            o->SetLayer(physics->layers().FromName("PlayerAttack"));
        auto* s = o->AddComponent<engine::physics::SphereCollider>();
        s->SetRadius(radius);
        s->SetTrigger(true);
        auto* area = o->AddComponent<quor::PassiveObjectAttackArea>();
        Arm(area, owner, releaseOnFirst, target);
        return area;
    }
    // Skill index and start time go both on the area and into its hit data, so keep the two in
    // step. A null owner also becomes a null attacker.
    void Arm(quor::PassiveObjectAttackArea* area, engine::Object* owner, bool releaseOnFirst,
             engine::Object* target) {
        area->PassiveObjectParent(owner);
        area->skillIndex_ = 101;
        area->startSkillTime_ = Now();
        quor::AttackArea::AttackInfo info;
        info.attacker = owner;
        info.attackPower = 10;
        info.hitSkillIndex = 101;
        info.hitSkillStartTime = Now();
        area->CurrentAttackInfo(info);
        area->isDestoryAfterEnterTrigger = releaseOnFirst;
        area->TargetObject(target);
    }
};

TEST_F(AttackAreaSpawnTest, StrikesEachEnemyOnceAndNeverAnAlly) {
    engine::Object* w = Warrior();
    Steps(2);
    engine::Object* a = Enemy({5, 0, 5}, "A");
    engine::Object* b = Enemy({5.5f, 0, 5}, "B");
    engine::Object* far = Enemy({12, 0, 12}, "Far");
    // The ally stands 0.5 from the centre of a radius 2 sphere, so its zero hits cannot come from
    // distance; Far, almost 10 units away, covers that case.
    engine::Object* ally = Warrior({4.5f, 0, 5});
    ally->AddComponent<Struck>();
    Steps(2);
    quor::PassiveObjectAttackArea* area = Area(w, {5, 0, 5}, 2.0f, false);
    Steps(10);
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(Hits(b), 1);
    EXPECT_EQ(Hits(far), 0);
    EXPECT_EQ(Hits(ally), 0);
    EXPECT_EQ(area->StruckNames().size(), 2u);
    // Activated again: the same characters can be struck once more.
    area->object().SetActive(false);
    // Lets a frame pass with the area switched off before it is activated and armed again.
    Step();
    area->object().SetActive(true);
    Arm(area, w, false, nullptr);
    Steps(5);
    EXPECT_EQ(Hits(a), 2);
    EXPECT_EQ(Hits(b), 2);
}

TEST_F(AttackAreaSpawnTest, AFixedTargetIsTheOnlyOneStruck) {
    engine::Object* w = Warrior();
    engine::Object* a = Enemy({5, 0, 5}, "A");
    engine::Object* b = Enemy({5.5f, 0, 5}, "B");
    engine::Object* ally = Warrior({4.5f, 0, 5});
    ally->AddComponent<Struck>();
    Steps(2);
    // Even an ally as the fixed target is struck (the layer is not tested); here the enemy B.
    Area(w, {5, 0, 5}, 2.0f, false, b);
    // A stands at the very centre, so only the fixed target can keep it from being hit.
    Steps(10);
    EXPECT_EQ(Hits(a), 0);
    EXPECT_EQ(Hits(b), 1);
    EXPECT_EQ(Hits(ally), 0);
}

TEST_F(AttackAreaSpawnTest, ReleasedAtItsFirstStrike) {
    engine::Object* w = Warrior();
    engine::Object* a = Enemy({5, 0, 5}, "A");
    engine::Object* b = Enemy({5.5f, 0, 5}, "B");
    Steps(2);
    Area(w, {5, 0, 5}, 2.0f, true);
    Steps(10);
    // The sum is tested because either goblin may be struck first.
    EXPECT_EQ(Hits(a) + Hits(b), 1);
    EXPECT_EQ(world().Find("Strike"), nullptr);
}

TEST_F(AttackAreaSpawnTest, WithoutAnOwnerNothingIsStruck) {
    engine::Object* a = Enemy({5, 0, 5}, "A");
    Steps(2);
    Area(nullptr, {5, 0, 5}, 2.0f, false);
    Steps(10);
    EXPECT_EQ(Hits(a), 0);
}

TEST(AttackAreaBonusHit, TheRollAddsOneHitAtFullRateAndNoneForASingleHit) {
    struct Case {
        int num, rate, expectNum, expectRate;
    };
    // Rates of 0 and 100 keep the roll predictable. Three hits at 100 become four and the rate
    // drops to 0, so assigning the result again adds nothing; a single hit keeps both its count
    // and its rate.
    const Case cases[] = {{3, 100, 4, 0}, {3, 0, 3, 0}, {1, 100, 1, 100}};
    for (const Case& c : cases) {
        quor::PassiveObjectAttackArea area;
        quor::AttackArea::AttackInfo info;
        info.multiHitNum = c.num;
        info.bonusHitRate = c.rate;
        area.CurrentAttackInfo(info);
        EXPECT_EQ(area.CurrentAttackInfo().multiHitNum, c.expectNum);
        EXPECT_EQ(area.CurrentAttackInfo().bonusHitRate, c.expectRate);
    }
}

}  // namespace
