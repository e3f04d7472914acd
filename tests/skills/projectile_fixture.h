#pragma once

// A battle world for the projectile tests: the battle fixture's floor and characters (their AI
// switched off, so they stand where they are put), the projectile builders, the data set's
// "skill" bundle, and helpers to make, configure and pool projectiles and to count the hits each
// character takes.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "battle/ai_ctrl.h"
#include "battle/character_information.h"
#include "core/asset.h"
#include "core/object_pool_mgr.h"
#include "engine/component.h"
#include "engine/physics/physics_world.h"
#include "engine/ref.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/gm_custom_projectile.h"
#include "skills/projectiles/projectile_template.h"
#include "support/battle_fixture.h"

namespace projectiletest {

using Fly = quor::GMCustomProjectile::GMFireBallStatus;
using LaunchType = quor::GMissileBase::GMissileBaseLaunchType;
using AttackType = quor::GMissileBase::eAttackType;
using LaunchPoint = quor::SkillInfo::eLaunchPoint;

// Counts the hits a character accepts (each sends itself "StartBlink").
class HitCounter : public engine::Component {
public:
    void OnCreate() override {
        OnMessage("StartBlink", [](engine::Component& self, const engine::MessageArg&) {
            ++static_cast<HitCounter&>(self).hits;
        });
    }
    int hits = 0;
};

class ProjectileFixture : public battletest::BattleFixture {
protected:
    static constexpr const char* kBundle = "skill";
    static constexpr const char* kFireBall = "skill/sorcerer/FireBall.tpl";
    static constexpr const char* kExplosion = "skill/sorcerer/FireExplosion.tpl";
    static constexpr const char* kBatFlock = "skill/common/BatFlockHit.tpl";
    static constexpr const char* kPlainOnHit = "test/PlainOnHit";

    ProjectileFixture() {
        quor::ProjectileTemplate::Register(world().templates());
        quor::ObjectPoolMgr::SetCopyMaker([this](const std::string&,
                                                 const std::string& path) -> engine::Object* {
            if (path == kPlainOnHit)  // a test's own on-hit object: a plain area without duration
                return world().Instantiate(
                    quor::ProjectileTemplate::kHitAreaBuilder,
                    nlohmann::json::parse(R"({"radius": 0.6, "destroy_duration": 1.0})"));
            auto asset = Tpl(path);
            return asset ? world().Instantiate(asset->templateInfo()->builder, asset->templateInfo()->params)
                         : nullptr;
        });
        caster = Warrior({1, 0, 1});
        caster->SetRotation(glm::quat(1, 0, 0, 0));
    }
    ~ProjectileFixture() override { quor::ObjectPoolMgr::SetCopyMaker(nullptr); }

    std::shared_ptr<const quor::Asset> Tpl(const std::string& path) { return source_(kBundle, path); }

    // A goblin that stands still and counts its hits.
    // The yaw, in degrees within (-180, 180], of the horizontal direction from the caster to a
    // point (0 straight along +Z, 90 along +X).
    float YawTowards(const glm::vec3& point) const {
        const glm::vec3 d = point - caster->Position();
        return glm::degrees(std::atan2(d.x, d.z));
    }
    static float YawDifference(float a, float b) {
        float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
        return d <= -180.0f ? d + 360.0f : d;
    }
    // Turns the caster upright to a yaw in degrees.
    void FaceYaw(float degrees) {
        caster->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    engine::Object* Enemy(const glm::vec3& at, const std::string& name) {
        engine::Object* g = Goblin(at, name);
        if (auto* ai = g->GetComponent<quor::AICtrl>()) ai->SetEnabled(false);
        g->AddComponent<HitCounter>();
        return g;
    }
    static void Place(engine::Object* o, const glm::vec3& at) {
        o->SetPosition(at);
        if (auto* agent = o->GetComponent<engine::nav::NavMeshAgent>()) agent->Warp(at);
    }
    // HP 0, then steps until the action state machine reads Died.
    bool Kill(engine::Object* o) {
        Status(o)->Hp_ = 0;
        return StepUntil([&] { return Act(o)->CurState() == battletest::State::Died; }, 20);
    }
    static int Hits(engine::Object* o) { return o->GetComponent<HitCounter>()->hits; }

    // A fresh projectile copied from a template (no pool), at the caster's chest.
    quor::GMCustomProjectile* Fresh(const nlohmann::json& params = nlohmann::json::object()) {
        nlohmann::json p = Tpl(kFireBall)->templateInfo()->params;
        p.merge_patch(params);
        engine::Object* o = world().Instantiate(quor::ProjectileTemplate::kProjectileBuilder, p);
        return Configure(o);
    }
    // One projectile from the pool (PassiveObject, table id 1), `copies` made the first time.
    quor::GMCustomProjectile* Pooled(int copies = 1) {
        auto* pool = quor::ObjectPoolMgr::Instance();
        if (pool->GetPushObjectNum(kBundle, quor::eUnitType::PassiveObject, 1) == 0)
            pool->PushObject(kBundle, quor::eUnitType::PassiveObject, 1, kFireBall, copies, false);
        auto got = pool->PopObject(quor::eUnitType::PassiveObject, 1, 1);
        return got && !got->empty() ? Configure(got->front()) : nullptr;
    }
    quor::GMCustomProjectile* Configure(engine::Object* o) {
        auto* p = o->GetComponent<quor::GMCustomProjectile>();
        o->SetPosition(caster->Position() + kChest);
        o->SetRotation(glm::quat(1, 0, 0, 0));
        p->AttackerObject(caster);
        // The caster's attack layer, as the launching skill gives it.
        const int attackLayer = world().GetSystem<engine::physics::PhysicsWorld>()->layers().FromName(
            caster->GetComponent<quor::CharacterInformation>()->ourAttackLayer_);
        p->Layer_ = attackLayer;
        o->SetLayer(attackLayer);
        p->m_offsetPos = kChest;
        p->LaunchSpeed(0.5f);
        p->attackType_ = AttackType::TARGET;
        p->launchPoint_ = LaunchPoint::USER;
        p->launchDuration_ = 0.0f;
        p->launchPennetration_ = 0;
        p->destroyTime_ = 0.0f;
        auto& rec = p->GetAttackInfo();
        rec.Clear();
        rec.attacker = caster;
        rec.attackPower = 5;
        rec.hitSkillIndex = 0;
        rec.attackKind = "Fire";
        return p;
    }
    // Frames until the projectile's state is `s` (at most `max`); the frames taken, -1 when never.
    // A projectile without a pool destroys its object as it dies, so it is gone by the next look:
    // gone counts as dead (and as never reaching any other state).
    int FramesUntil(quor::GMCustomProjectile* p, Fly s, int max = 300) {
        const auto ref = engine::Ref<quor::GMCustomProjectile>::Lasting(p);
        for (int i = 0; i <= max; ++i) {
            const quor::GMCustomProjectile* now = ref.Get();
            if (!now) return s == Fly::DEAD ? i : -1;
            if (now->Status() == s) return i;
            Step();
        }
        return -1;
    }
    // A skill with shots planned steps on as its controller runs it: not idle (the controller would
    // pass it by) and holding its caster (LOCK) until its last shot left, within `max` steps.
    template <class Skill>
    void ExpectAwakeWhileShotsArePlanned(Skill& skill, int max = 20) {
        for (int i = 0; i < max && !skill.ShotList().empty(); ++i) {
            EXPECT_FALSE(skill.StepIsIdle()) << "step " << i;
            EXPECT_EQ(skill.StepSkill(), quor::SkillInfo::SkillState::LOCK) << "step " << i;
            Step();
        }
        EXPECT_TRUE(skill.ShotList().empty());
    }

    static constexpr glm::vec3 kChest{0.0f, 0.7f, 0.0f};
    engine::Object* caster = nullptr;
};

}  // namespace projectiletest
