#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/line_renderer.h"
#include "projectile_fixture.h"
#include "skills/projectiles/chain_lightning_skill.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/gm_chain_lightning.h"

namespace projectiletest {
namespace {

using quor::ChainLightningSkill;
using quor::GMChainLightning;
using Link = GMChainLightning::GMChainLightningStatus;

// The chain-lightning skill cast by hand on a battle world: the caster with two weapon points,
// a pool of link objects, and standing goblins as targets.
class ChainLightningTest : public ProjectileFixture {
protected:
    static constexpr const char* kLink = "skill/sorcerer/ChainLightningBolt.tpl";

    ChainLightningTest() {
        weaponL = world().CreateObject("WeaponL", caster);
        weaponL->SetLocalPosition({-0.3f, 1.2f, 0.0f});
        weaponR = world().CreateObject("WeaponR", caster);
        weaponR->SetLocalPosition({0.3f, 1.2f, 0.0f});
        quor::CustomProjectileSkill::WeaponSocket([this](engine::Object* owner, int part) -> engine::Object* {
            if (owner != caster) return nullptr;
            return part == 0 ? weaponL : part == 1 ? weaponR : nullptr;
        });
        targets = std::make_shared<quor::TargetList>();
        skill = std::make_unique<ChainLightningSkill>();
        skill->ParentObject(caster);
        skill->InTargetObjects(targets);
        skill->SkillIndex = 215;
        skill->AttackType = AttackType::TARGET;
        skill->AttackDistance = 6.0f;
        skill->MultiHitNum = 5;
        skill->ValueList({3});
        AddLinkObject(LaunchType::USER8);
    }
    ~ChainLightningTest() override { quor::CustomProjectileSkill::WeaponSocket(nullptr); }

    void AddLinkObject(LaunchType type) {
        auto* pool = quor::ObjectPoolMgr::Instance();
        if (pool->GetPushObjectNum(kBundle, quor::eUnitType::PassiveObject, 40) == 0)
            pool->PushObject(kBundle, quor::eUnitType::PassiveObject, 40, kLink, 2, false);
        quor::SkillInfo::SkillPassiveObject spo;
        spo.passiveObjectIndex = 40;
        spo.passiveObject1 = Tpl(kLink);
        spo.m_launchType = type;
        skill->passiveObjectArray.push_back(spo);
    }
    void Targets(const std::vector<engine::Object*>& list) {
        targets->Clear();
        for (engine::Object* o : list) targets->Append(o);
    }
    void Cast() {
        skill->InitState();
        skill->OnStartSkill(0);
    }
    // Three enemies in the chain's reach, A, B and C, struck by one cast.
    std::array<engine::Object*, 3> CastAtThree() {
        const std::array<engine::Object*, 3> abc = {Enemy({1, 0, 6}, "A"), Enemy({3, 0, 6}, "B"),
                                                    Enemy({-1, 0, 7}, "C")};
        Targets({abc.begin(), abc.end()});
        Cast();
        return abc;
    }
    // The running links, in launch order.
    std::vector<GMChainLightning*> Links() {
        std::vector<GMChainLightning*> out;
        for (auto* l : world().FindComponents<GMChainLightning>())
            if (l->Status() == Link::SHOOTDOWN) out.push_back(l);
        return out;
    }
    // Each running link as "start>end".
    std::vector<std::string> Hops() {
        std::vector<std::string> out;
        for (auto* l : Links())
            out.push_back((l->StartTransform() ? l->StartTransform()->name() : "-") + ">" +
                          (l->Target() ? l->Target()->name() : "-"));
        return out;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& r : *targets) out.push_back(r ? r->name() : "<gone>");
        return out;
    }

    engine::Object* weaponL = nullptr;
    engine::Object* weaponR = nullptr;
    std::shared_ptr<quor::TargetList> targets;
    std::unique_ptr<ChainLightningSkill> skill;
};

TEST_F(ChainLightningTest, TheChainRunsFromTheCasterThroughTheTargetsInListOrderUpToEtc1) {
    engine::Object* a = Enemy({1, 0, 6}, "A");
    engine::Object* b = Enemy({3, 0, 6}, "B");
    engine::Object* c = Enemy({-1, 0, 7}, "C");
    engine::Object* d = Enemy({2, 0, 8}, "D");
    engine::Object* e = Enemy({0, 0, 8}, "E");

    // Etc1 = 3 with five in range: three hops, each target once.
    Targets({a, b, c, d, e});
    Cast();
    EXPECT_EQ(Hops(), (std::vector<std::string>{"WeaponL>A", "A>B", "B>C"}));
    // The caster is turned towards the main target.
    Steps(10);
    EXPECT_GT(glm::dot(caster->Forward(), glm::normalize(a->Position() - caster->Position())), 0.99f);
    Steps(30);
    EXPECT_TRUE(Links().empty());

    // Etc1 = 5 with two targets: two hops; a row without values chains every target in range.
    Targets({a, b});
    skill->ValueList({5});
    Cast();
    EXPECT_EQ(Hops(), (std::vector<std::string>{"WeaponL>A", "A>B"}));
    Steps(30);
    Targets({e, d, c, b, a});
    skill->ValueList({});
    Cast();
    EXPECT_EQ(Hops(), (std::vector<std::string>{"WeaponL>E", "E>D", "D>C", "C>B", "B>A"}));
    Steps(30);

    // Two link objects: the first hop leaves from both weapon points, and every hop is doubled.
    AddLinkObject(LaunchType::USER1);
    skill->ValueList({2});
    Targets({a, b, c});
    Cast();
    EXPECT_EQ(Hops(), (std::vector<std::string>{"WeaponL>A", "WeaponR>A", "A>B", "A>B"}));
}

TEST_F(ChainLightningTest, TheRangeIsMeasuredFromTheMainTargetAndTheCasterSeesTheRemoval) {
    engine::Object* main = Enemy({0, 0, 8}, "Main");
    engine::Object* near = Enemy({3, 0, 8}, "Near");    // 3 from the main target
    engine::Object* edge = Enemy({-6, 0, 8}, "Edge");   // 6 from the main, 9 from Near
    engine::Object* close = Enemy({1, 0, 2}, "Close");  // beside the caster, 6.08 from the main
    skill->ValueList({});
    struct Case {
        float range;
        std::vector<std::string> kept;
    };
    for (const Case& k : {Case{6.0f, {"Main", "Near"}}, Case{6.5f, {"Main", "Near", "Edge", "Close"}}}) {
        SCOPED_TRACE(k.range);
        skill->AttackDistance = k.range;
        Targets({main, near, edge, close});
        Cast();
        EXPECT_EQ(Names(), k.kept);
        EXPECT_EQ(Links().size(), k.kept.size());
        Steps(30);
    }
    // Nothing in the list: nothing thrown.
    Targets({});
    Cast();
    EXPECT_TRUE(Links().empty());
}

TEST_F(ChainLightningTest, AUser8LinkStrikesEveryTermUntilItEndsHalfASecondAfterItsLaunch) {
    const auto [a, b, c] = CastAtThree();
    ASSERT_EQ(Links().size(), 3u);
    const float launched = Now();
    // The bolt is drawn from its start to within a step of its end.
    Step();
    for (GMChainLightning* l : Links()) {
        const auto* line = l->object().GetComponent<engine::LineRenderer>();
        ASSERT_GE(line->positionCount(), 2);
        const glm::vec3 end = l->Target()->Position() + l->m_offsetPos;
        EXPECT_LT(glm::distance(line->positions().back(), end), 1.0f);
        EXPECT_NEAR(
            glm::distance(line->positions().front(), l->StartTransform()->Position() + l->m_startOffsetPos),
            0.0f, 1e-4f);
    }
    EXPECT_TRUE(StepUntil([&] { return Links().empty(); }, 60));
    EXPECT_NEAR(Now() - launched, GMChainLightning::kChainLife, 0.03f);
    // Hits at 0.2 s and 0.4 s: two each, none struck twice more.
    for (engine::Object* o : {a, b, c}) EXPECT_EQ(Hits(o), 2) << o->name();
    Steps(30);
    for (engine::Object* o : {a, b, c}) EXPECT_EQ(Hits(o), 2) << o->name();
    // The links are back in their pool, their lines empty.
    for (engine::Object* root : world().Roots())
        for (auto* l : root->GetComponentsInChildren<GMChainLightning>(true)) {
            EXPECT_FALSE(l->object().ActiveSelf());
            EXPECT_EQ(l->object().GetComponent<engine::LineRenderer>()->positionCount(), 0);
            EXPECT_EQ(l->TimerId(), -1);
        }

    struct Case {
        LaunchType type;
        int multiHitNum;
        float term;
        int hits;
    };
    for (const Case& k : {Case{LaunchType::USER8, 1, 0.0f, 1}, Case{LaunchType::USER8, 5, 0.15f, 3},
                          Case{LaunchType::USER1, 5, 0.0f, 0}}) {
        SCOPED_TRACE(static_cast<int>(k.type));
        skill->passiveObjectArray.front().m_launchType = k.type;
        skill->MultiHitNum = k.multiHitNum;
        skill->MultiHitTerm = k.term;
        const int before = Hits(a);
        Targets({a});
        Cast();
        Steps(40);
        EXPECT_EQ(Hits(a) - before, k.hits);
    }
}

TEST_F(ChainLightningTest, ALinkWhoseTargetDiesOrIsHandedOutAgainEndsWithoutStrikingIt) {
    const auto [a, b, c] = CastAtThree();
    ASSERT_EQ(Links().size(), 3u);
    // B dies at once: its link ends in the next frame; the others run on.
    Status(b)->Hp_ = 0;
    Step();
    EXPECT_EQ(Hops(), (std::vector<std::string>{"WeaponL>A", "B>C"}));
    // C is handed out again by its pool mid-chain: its link reads it as gone and ends.
    c->BeginNewLife();
    Step();
    EXPECT_EQ(Hops(), (std::vector<std::string>{"WeaponL>A"}));
    Steps(40);
    EXPECT_EQ(Hits(a), 2);
    EXPECT_EQ(Hits(b), 0);
    EXPECT_EQ(Hits(c), 0);

    // A link given back to its pool by someone else strikes no more.
    Targets({a});
    Cast();
    ASSERT_EQ(Links().size(), 1u);
    quor::ObjectPoolMgr::Instance()->ReturnObject(quor::eUnitType::PassiveObject, 40,
                                                  &Links().front()->object());
    Steps(40);
    EXPECT_EQ(Hits(a), 2);
}

}  // namespace
}  // namespace projectiletest
