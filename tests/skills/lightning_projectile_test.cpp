#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "projectile_fixture.h"
#include "skills/projectiles/gm_flame_wolf_projectile.h"
#include "skills/projectiles/gm_lightning_storm_projectile.h"
#include "skills/projectiles/lightning_template.h"

namespace projectiletest {
namespace {

using quor::GMFlameWolfProjectile;
using quor::GMLightningStormProjectile;
using quor::PassiveObjectAttackArea;

// The flame wolf and the lightning storm, made from the data set's templates and launched by hand.
class WolfAndStormTest : public ProjectileFixture {
protected:
    template <class T>
    T* Make(const char* path) {
        auto asset = Tpl(path);
        EXPECT_TRUE(asset && asset->templateInfo()) << path;
        engine::Object* o =
            world().Instantiate(asset->templateInfo()->builder, asset->templateInfo()->params);
        Configure(o);
        auto* p = o->GetComponent<T>();
        EXPECT_NE(p, nullptr);
        p->attackType_ = AttackType::SPLASH;
        p->expObject = Tpl(kExplosion);
        return p;
    }
    PassiveObjectAttackArea* OnlyArea() {
        auto areas = world().FindComponents<PassiveObjectAttackArea>();
        return areas.size() == 1 ? areas.front() : nullptr;
    }
};

TEST_F(WolfAndStormTest, AFlameWolfWaitsForItsSwitchThenHopsInOneArcOntoItsAimPoint) {
    engine::Object* g = Enemy({1, 0, 7}, "G");
    auto* wolf = Make<GMFlameWolfProjectile>("skill/sorcerer/FlameWolf.tpl");
    wolf->LaunchSpeed(0.2f);  // 10 units a second: 6 units in 0.6 s
    const glm::vec3 launched = wolf->object().Position();
    const glm::vec3 aim(1, 0, 7);
    wolf->Launch(aim, LaunchType::NORMAL, nullptr, nullptr);
    EXPECT_EQ(wolf->Status(), Fly::READY);
    EXPECT_EQ(wolf->StartPos(), glm::vec3(launched.x, aim.y, launched.z));

    // Nobody switches it: it stays where it was launched.
    Steps(60);
    EXPECT_EQ(wolf->Status(), Fly::READY);
    EXPECT_EQ(wolf->object().Position(), launched);
    EXPECT_EQ(Hits(g), 0);

    // Switched to MOVE through its status: the hop rises to 2 units and lands on the aim point.
    wolf->SetStatus(1);
    float top = 0.0f;
    int frames = 0;
    while (wolf->Status() == Fly::MOVE && frames < 100) {
        Step();
        ++frames;
        top = std::max(top, wolf->object().Position().y);
    }
    EXPECT_EQ(wolf->Status(), Fly::SHOOTDOWN);
    EXPECT_NEAR(frames * 0.02f, 0.6f, 0.05f);
    EXPECT_NEAR(top, GMFlameWolfProjectile::kMaxHopHeight, 0.05f);
    EXPECT_NEAR(glm::distance(wolf->object().Position(), aim), 0.0f, 1e-3f);
    // It exploded there: the area strikes the goblin standing on the aim point.
    PassiveObjectAttackArea* area = OnlyArea();
    ASSERT_NE(area, nullptr);
    EXPECT_NEAR(glm::distance(area->object().Position(), aim), 0.0f, 1e-4f);
    Steps(5);
    EXPECT_EQ(Hits(g), 1);
    EXPECT_EQ(wolf->Status(), Fly::DEAD);
}

TEST_F(WolfAndStormTest, AFlameWolfWithoutSpeedDoesNothingAtAll) {
    auto* wolf = Make<GMFlameWolfProjectile>("skill/sorcerer/FlameWolf.tpl");
    wolf->LaunchSpeed(0.0f);
    const glm::vec3 launched = wolf->object().Position();
    wolf->Launch(glm::vec3(1, 0, 7), LaunchType::NORMAL, nullptr, nullptr);
    wolf->SetStatus(1);
    Steps(60);
    EXPECT_EQ(wolf->Status(), Fly::MOVE);
    EXPECT_EQ(wolf->object().Position(), launched);
    EXPECT_EQ(OnlyArea(), nullptr);
}

TEST_F(WolfAndStormTest, AStormRisesThenDropsOntoItsAimPointInTwoHalfSecondLegsWhateverItsSpeed) {
    for (float speed : {0.0f, 0.3f, 5.0f}) {
        SCOPED_TRACE(speed);
        engine::Object* g = Enemy({4, 0, 6}, "G" + std::to_string(static_cast<int>(speed * 10)));
        auto* storm = Make<GMLightningStormProjectile>("skill/sorcerer/LightningStorm.tpl");
        storm->LaunchSpeed(speed);
        storm->launchPennetration_ = 1;
        const glm::vec3 from = storm->object().Position();
        const glm::vec3 aim(4, 0, 6);
        storm->Launch(aim, LaunchType::NORMAL, nullptr, nullptr);
        EXPECT_EQ(storm->Status(), Fly::MOVE);

        // First leg: straight up 25 units above the aim height, in 0.5 s.
        Steps(25);
        EXPECT_NEAR(glm::distance(storm->object().Position(), glm::vec3(from.x, aim.y + 25.0f, from.z)), 0.0f,
                    1e-3f);
        EXPECT_EQ(storm->LegIndex(), 1);
        // It never strikes on contact, whatever its penetration.
        engine::Contact touch;
        touch.other = g;
        storm->OnContactEnter(touch);
        EXPECT_TRUE(storm->StruckNames().empty());
        // Second leg: from above the aim point straight down onto it.
        Step();
        EXPECT_NEAR(storm->object().Position().x, aim.x, 1e-3f);
        EXPECT_NEAR(storm->object().Position().z, aim.z, 1e-3f);
        Steps(24);
        EXPECT_EQ(storm->Status(), Fly::SHOOTDOWN);
        EXPECT_NEAR(glm::distance(storm->object().Position(), aim), 0.0f, 1e-4f);
        // The blast, 0.1 above the aim point, strikes without a hit effect of the target's own.
        PassiveObjectAttackArea* area = OnlyArea();
        ASSERT_NE(area, nullptr);
        EXPECT_NEAR(glm::distance(area->object().Position(), aim + glm::vec3(0, 0.1f, 0)), 0.0f, 1e-4f);
        EXPECT_EQ(area->CurrentAttackInfo().attackKind, "");
        Steps(5);
        EXPECT_EQ(Hits(g), 1);
        EXPECT_EQ(storm->Status(), Fly::DEAD);
        Steps(40);
        world().Destroy(g);
        Step();
    }
}

}  // namespace
}  // namespace projectiletest
