#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/renderer.h"
#include "engine/trail_renderer.h"
#include "projectile_fixture.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/gm_fire_ball.h"
#include "skills/projectiles/gm_fire_burst.h"
#include "skills/projectiles/gm_ghost_seeker.h"
#include "skills/projectiles/older_projectile_template.h"
#include "skills/projectiles/projectile_skill.h"

namespace projectiletest {
namespace {

using quor::GMOlderProjectile;
using Old = GMOlderProjectile::Status;
using Builders = quor::OlderProjectileTemplate;

class OlderProjectileTest : public ProjectileFixture {
protected:
    // The offset the projectile skill gives: half the target's collider height.
    static float SkillChest(engine::Object* o) {
        return o->GetComponent<engine::physics::Collider>()->bounds().extents.y;
    }
    OlderProjectileTest() { Builders::Register(world().templates()); }

    // A kind made from its builder, armed as a PROJECTILE skill arms it (explosion: a fresh copy of
    // the fire explosion), at the caster's chest.
    GMOlderProjectile* Make(const char* builder, nlohmann::json params = nlohmann::json::object()) {
        if (!params.contains("renderer")) params["renderer"] = true;
        if (!params.contains("effect")) params["effect"] = {{"duration", 0.5}};
        engine::Object* o = world().Instantiate(builder, params);
        auto* p = o->GetComponent<GMOlderProjectile>();
        o->SetPosition(caster->Position() + kChest);
        p->AttackerObject(caster);
        const int layer = world().GetSystem<engine::physics::PhysicsWorld>()->layers().FromName(
            caster->GetComponent<quor::CharacterInformation>()->ourAttackLayer_);
        p->Layer_ = layer;
        o->SetLayer(layer);
        p->m_offsetPos = kChest;
        p->attackType_ = AttackType::TARGET;
        p->expObject = Tpl(kExplosion);
        p->hitIndex_ = -1;
        auto& rec = p->GetAttackInfo();
        rec.Clear();
        rec.attacker = caster;
        rec.attackPower = 5;
        rec.attackKind = "Fire";
        return p;
    }
    // Explosions spawned so far: their positions.
    std::vector<glm::vec3> Explosions() {
        std::vector<glm::vec3> out;
        for (auto* a : world().FindComponents<quor::PassiveObjectAttackArea>())
            if (a->object().name() == "FireExplosion") out.push_back(a->object().Position());
        return out;
    }
    // Frames until the state is `s`; -1 when never within `max`.
    int Until(const engine::Ref<GMOlderProjectile>& p, Old s, int max = 600) {
        for (int i = 0; i <= max; ++i) {
            if (!p) return -1;
            if (p->GetStatus() == s) return i;
            Step();
        }
        return -1;
    }
};

TEST_F(OlderProjectileTest, EachKindExplodesNearItsAimAndIsDestroyedAfterItsCrashTime) {
    struct Case {
        const char* builder;
        float shootDown;  // seconds from the crash to the object's end
        int directHits;
    };
    const Case cases[] = {
        {Builders::kFireBallBuilder, 1.5f, 0},
        {Builders::kFireBurstBuilder, 1.5f, 1},
        {Builders::kGhostSeekerBuilder, 1.5f, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        engine::Object* g = Enemy({1, 0, 8.0f + static_cast<float>(n)}, "G" + std::to_string(n));
        ++n;
        GMOlderProjectile* raw = Make(c.builder, {{"speed", 0.3}});
        engine::Ref<GMOlderProjectile> p = raw;
        raw->Launch(g, LaunchType::NORMAL, nullptr);
        EXPECT_EQ(raw->GetStatus(), Old::MOVE);
        const glm::vec3 aim = g->Position() + kChest;
        ASSERT_GE(Until(p, Old::SHOOTDOWN), 0);
        const auto exps = Explosions();
        ASSERT_EQ(exps.size(), 1u);
        // The explosion is at the aim point of the launch (within the wanderers' first aim spread,
        // re-centred on the target).
        EXPECT_LT(glm::distance(exps.front(), aim), 0.01f);
        if (raw->kind() == GMOlderProjectile::Kind::FireBall) {
            EXPECT_FALSE(raw->object().GetComponent<engine::Renderer>()->enabled());
        } else {
            EXPECT_LT(glm::distance(raw->object().Position(), aim), GMOlderProjectile::kArrivalDistance);
        }
        Steps(4);
        // The explosion's area and, for the fire burst, the direct hit.
        EXPECT_EQ(Hits(g), 1 + c.directHits);
        const float crashed = Now();
        ASSERT_TRUE(StepUntil([&] { return !p; }, 200));
        EXPECT_NEAR(Now() - crashed, c.shootDown, 0.1f);
        for (auto* a : world().FindComponents<quor::PassiveObjectAttackArea>()) world().Destroy(&a->object());
        Steps(1);
    }
}

TEST_F(OlderProjectileTest, AimAndFlightRules) {
    // The fireball homes on its target every frame: it follows a target that moves.
    engine::Object* g = Enemy({1, 0, 8}, "Runner");
    GMOlderProjectile* ball = Make(Builders::kFireBallBuilder, {{"speed", 0.2}});
    engine::Ref<GMOlderProjectile> b = ball;
    const glm::vec3 launchAim = g->Position() + kChest;
    ball->Launch(g, LaunchType::NORMAL, nullptr);
    Steps(5);
    Place(g, {6, 0, 6});
    ASSERT_GE(Until(b, Old::SHOOTDOWN), 0);
    ASSERT_EQ(Explosions().size(), 1u);
    // It crashes at the moved target; the explosion stays at the launch's aim point.
    EXPECT_LT(glm::distance(ball->object().Position(), g->Position() + kChest), 0.5f);
    EXPECT_GT(glm::distance(ball->object().Position(), launchAim), 3.0f);
    EXPECT_LT(glm::distance(Explosions().front(), launchAim), 0.01f);

    // A fire burst with attack type SPLASH deals no direct hit, only the explosion.
    engine::Object* s = Enemy({-4, 0, 6}, "Splashed");
    GMOlderProjectile* burst = Make(Builders::kFireBurstBuilder);
    burst->attackType_ = AttackType::SPLASH;
    engine::Ref<GMOlderProjectile> u = burst;
    burst->Launch(s, LaunchType::NORMAL, nullptr);
    ASSERT_GE(Until(u, Old::SHOOTDOWN), 0);
    Steps(4);
    EXPECT_EQ(Hits(s), 1);

    // Speed 0: a fireball never arrives; a wanderer arrives only when launched within 0.5 units.
    GMOlderProjectile* still = Make(Builders::kFireBallBuilder, {{"speed", 0.0}});
    engine::Ref<GMOlderProjectile> st = still;
    still->Launch(still->object().Position() + glm::vec3(0, 0, 0.1f), LaunchType::NORMAL, nullptr, nullptr);
    EXPECT_EQ(Until(st, Old::SHOOTDOWN, 60), -1);
    GMOlderProjectile* nearBy = Make(Builders::kGhostSeekerBuilder, {{"speed", 0.0}});
    engine::Ref<GMOlderProjectile> nb = nearBy;
    nearBy->Launch(nearBy->object().Position() + glm::vec3(0, 0, 0.3f), LaunchType::NORMAL, nullptr, nullptr);
    EXPECT_EQ(Until(nb, Old::SHOOTDOWN, 5), 1);
    GMOlderProjectile* farOff = Make(Builders::kGhostSeekerBuilder, {{"speed", 0.0}});
    engine::Ref<GMOlderProjectile> fo = farOff;
    farOff->Launch(farOff->object().Position() + glm::vec3(0, 0, 3.0f), LaunchType::NORMAL, nullptr, nullptr);
    EXPECT_EQ(Until(fo, Old::SHOOTDOWN, 60), -1);
    // Launched on its aim point: no flight to divide by, no crash.
    GMOlderProjectile* onAim = Make(Builders::kFireBurstBuilder);
    onAim->Launch(onAim->object().Position(), LaunchType::RANDOM, nullptr, nullptr);
    EXPECT_EQ(onAim->OriginDist(), 0.0f);
    Step();
    EXPECT_EQ(onAim->GetStatus(), Old::SHOOTDOWN);
}

TEST_F(OlderProjectileTest, TheGhostSeekerTrailIsOneOfItsTwoWidthsAtBothEnds) {
    std::vector<float> widths;
    for (int i = 0; i < 12; ++i) {
        GMOlderProjectile* p = Make(Builders::kGhostSeekerBuilder, {{"trail", true}});
        p->ValueList({20, 40});
        Step();  // its first frame takes the trail renderer
        p->Launch(p->object().Position() + glm::vec3(0, 0, 5), LaunchType::NORMAL, nullptr, nullptr);
        const auto* trail = p->object().GetComponent<engine::TrailRenderer>();
        EXPECT_EQ(trail->start_width, trail->end_width);
        widths.push_back(trail->start_width);
        world().Destroy(&p->object());
    }
    for (float w : widths) EXPECT_TRUE(std::abs(w - 0.2f) < 1e-6f || std::abs(w - 0.4f) < 1e-6f) << w;
    EXPECT_NE(std::count(widths.begin(), widths.end(), widths.front()), static_cast<long>(widths.size()));
    // Without values the width stays.
    GMOlderProjectile* bare = Make(Builders::kGhostSeekerBuilder, {{"trail", true}});
    bare->Launch(bare->object().Position() + glm::vec3(0, 0, 5), LaunchType::NORMAL, nullptr, nullptr);
    EXPECT_EQ(bare->object().GetComponent<engine::TrailRenderer>()->start_width, 1.0f);
}

TEST_F(OlderProjectileTest, TrailPiecesFollowTheFlightAndATargetGoneMidFlightIsNoCrash) {
    engine::Object* g = Enemy({1, 0, 9}, "Gone");
    GMOlderProjectile* p = Make(Builders::kFireBallBuilder, {{"speed", 0.25}});
    p->m_chainPreb = Tpl(kExplosion);  // any template serves as a trail piece
    engine::Ref<GMOlderProjectile> r = p;
    p->Launch(g, LaunchType::NORMAL, nullptr);
    Steps(2);
    // A piece each 0.5 units: every second frame.
    EXPECT_EQ(Explosions().size(), 1u);
    world().Destroy(g);
    ASSERT_GE(Until(r, Old::SHOOTDOWN), 0);
    // It flew on to its last aim point.
    EXPECT_LT(glm::distance(p->object().Position(), glm::vec3(1, 0.7f, 9)), 1.0f);
}

TEST_F(OlderProjectileTest, APlainProjectileSkillLaunchesTheKindItsTemplateCarries) {
    // Nothing names the kinds: the PROJECTILE skill of the ghost seeker's and fire burst's rows
    // pops their templates and launches them at the main target.
    engine::Object* socket = world().CreateObject("WeaponR", caster);
    socket->SetLocalPosition({0.3f, 1.2f, 0.0f});
    quor::CustomProjectileSkill::WeaponSocket(
        [&](engine::Object* owner, int part) { return owner == caster && part == 1 ? socket : nullptr; });
    engine::Object* g = Enemy({1, 0, 8}, "G");
    quor::ProjectileSkill skill;
    skill.ParentObject(caster);
    skill.SkillIndex = 726;
    skill.AttackType = AttackType::SPLASH;
    skill.ValueList({20, 40});
    skill.HitEffectObject = Tpl(kExplosion);
    skill.HitIndex = -1;
    int id = 90;
    for (const char* t : {"skill/sorcerer/GhostSeeker.tpl", "skill/sorcerer/FireBurst.tpl"}) {
        quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, id, t, 1, false);
        quor::SkillInfo::SkillPassiveObject spo;
        spo.passiveObjectIndex = id++;
        spo.m_launchType = LaunchType::RANDOM;
        skill.passiveObjectArray.push_back(spo);
    }
    skill.InTargetObject = g;
    skill.InitState();
    skill.OnStartSkill(0);
    std::vector<engine::Ref<GMOlderProjectile>> shots;
    for (auto* p : world().FindComponents<GMOlderProjectile>())
        if (p->GetStatus() == Old::MOVE) shots.emplace_back(p);
    ASSERT_EQ(shots.size(), 2u);
    for (const auto& p : shots) EXPECT_EQ(p->Target(), g);
    // Each explodes once at the target (its explosion lives 0.5 s).
    std::vector<glm::vec3> seen;
    std::vector<engine::Ref<engine::Object>> counted;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (auto* p : world().FindComponents<quor::PassiveObjectAttackArea>())
                if (p->object().name() == "FireExplosion" && p->PassiveObjectParent() == caster &&
                    std::find(counted.begin(), counted.end(), engine::Ref<engine::Object>(&p->object())) ==
                        counted.end()) {
                    counted.emplace_back(&p->object());
                    seen.push_back(p->object().Position());
                }
            return seen.size() == 2u;
        },
        600));
    for (const glm::vec3& e : seen)
        EXPECT_LT(glm::distance(e, g->Position() + glm::vec3(0.0f, SkillChest(g), 0.0f)), 0.05f);
    // Destroyed, not handed back: the pool has to make new ones for the next cast.
    ASSERT_TRUE(StepUntil([&] { return !shots[0] && !shots[1]; }, 200));
    quor::CustomProjectileSkill::WeaponSocket(nullptr);
}

}  // namespace
}  // namespace projectiletest
