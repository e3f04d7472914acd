#include "skills/projectiles/plasma_ball_skill.h"

#include <algorithm>
#include <cmath>

#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "core/asset.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/sound_go_manager.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/gm_plasma_ball_projectile.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {

using Mode = SkillInfo::eLaunchMode;
using Point = SkillInfo::eLaunchPoint;
constexpr int kWeaponR = 1;

float Half(const engine::Object* o) {
    if (!o) return 0.0f;
    const auto* c = o->GetComponent<engine::physics::Collider>();
    return c ? c->bounds().extents.y : 0.0f;
}

// The world height of the centre of the first box collider on the object or its children.
float BoxCentreY(const engine::Object* o) {
    if (!o) return 0.0f;
    const auto* box = o->GetComponentInChildren<engine::physics::BoxCollider>(true);
    return box ? box->bounds().center.y : 0.0f;
}

float Rand(float a, float b) { return engine::DefaultRandom().Range(a, b); }

}  // namespace

PlasmaBallSkill::PlasmaBallSkill() = default;

float PlasmaBallSkill::Now() const {
    engine::Object* owner = ParentObject();
    return owner ? owner->world().clock().GameTimeSeconds() : 0.0f;
}

void PlasmaBallSkill::InitState() {
    shotList_.clear();
    startTime_ = 0.0f;
    SkillInfo::InitState();
}

void PlasmaBallSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void PlasmaBallSkill::ExcuteSkill() {
    engine::Object* owner = ParentObject();
    if (!owner) return;
    launchIndex_ = 0;
    max_lauch_num = LaunchNum;
    startTime_ = Now();
    shotList_.clear();
    engine::Object* socket = CustomProjectileSkill::FindSocket(owner, kWeaponR);
    if (!socket) QLOG(Level2, "Not Find SwitchEquipment Script");
    // Without a weapon point the balls leave from the caster.
    projectilePos_ = socket ? socket->Position() : owner->Position();
    Plan(projectilePos_);
}

void PlasmaBallSkill::Plan(const glm::vec3& W) {
    engine::Object* owner = ParentObject();
    const glm::vec3 P = owner->Position();
    const glm::vec3 F = owner->Forward();
    const float T = LaunchTerm / 100.0f;
    const int n = LaunchNum;
    const float LA = LaunchAngle;
    glm::vec3 M(0.0f);
    if (LaunchPoint == Point::METEOR) {
        const auto etc1 = TryValue(0);
        if (!etc1) {
            QLOG(Level2, "plasma ball: a meteor plan without Etc1");
            return;
        }
        const float r = static_cast<float>(*etc1) / 100.0f;
        M = glm::vec3(r * std::cos(glm::radians(LA)), 10.0f, r * std::sin(glm::radians(LA)));
    }
    ObjectList& targets = InTargetObjects();
    targets.erase(std::remove_if(targets.begin(), targets.end(), [](const auto& r) { return !r; }),
                  targets.end());

    switch (LaunchMode) {
        case Mode::JUST_ONE_TARGET: {
            engine::Object* t = InTargetObject.Get();
            if (t) {
                const auto* status = t->GetComponent<CharacterStatus>();
                if (status && status->died) {
                    QLOG(Level2, "died~~~~~~~null");
                    InTargetObject.Reset();
                    t = nullptr;
                }
            }
            if (t)
                if (CharacterMove* move = characterMove_.Get()) move->SetDirection(t->Position() - P, true);
            for (int i = 0; i < n; ++i) {
                shotInfo s;
                const glm::vec3 E = t ? t->Position() : P + F * (LaunchPoint == Point::ARROW ? 10.0f : 5.0f);
                if (LaunchTermType == eLaunchTermType::SCATTER)
                    s.delay = Rand(0.0f, T * static_cast<float>(n));
                else if (LaunchTermType == eLaunchTermType::NORMAL)
                    s.delay = T * static_cast<float>(i);
                s.angle = LA == 0.0f ? 0.0f : LA * 2.0f / static_cast<float>(n) * static_cast<float>(i) - LA;
                s.guideMode = true;
                s.target = t;
                s.objectIndex = i;
                switch (LaunchPoint) {
                    case Point::ARROW: {
                        const float h = t ? Half(t) : BoxCentreY(owner);
                        s.startPos = W;
                        s.endPos = E + glm::vec3(0.0f, h, 0.0f);
                        s.objectOffset = glm::vec3(0.0f, h, 0.0f);
                        break;
                    }
                    case Point::METEOR: {
                        const glm::vec3 e = t ? E : P + F * 2.0f;
                        s.startPos = e + M;
                        s.endPos = e;
                        break;
                    }
                    case Point::THUNDER:
                        s.startPos = s.endPos = P + F * 3.0f;
                        break;
                    case Point::LAND: {
                        const glm::vec3 diff = P - E;
                        const glm::vec3 d =
                            glm::dot(diff, diff) > 0.0f ? glm::normalize(diff) * 1.2f : glm::vec3(0.0f);
                        const glm::vec3 q = P + d;
                        const float r1 = Rand(-0.5f, 0.5f);
                        const float r2 = Rand(-0.5f, 0.5f);
                        s.startPos = glm::vec3(q.x, 0.5f + r1, q.z + r2);
                        s.endPos = E;
                        break;
                    }
                    default:
                        break;
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::RANDOM: {
            for (int i = 0; i < n; ++i) {
                shotInfo s;
                if (LaunchPoint == Point::METEOR) {
                    const auto lo = TryValue(1);
                    const auto hi = TryValue(2);
                    if (!lo || !hi) {
                        QLOG(Level2, "plasma ball: a random meteor plan without Etc2 and Etc3");
                        shotList_.clear();
                        return;
                    }
                    const float sector = 360.0f / static_cast<float>(n);
                    const float theta = glm::radians(sector * static_cast<float>(i) + Rand(0.0f, sector));
                    const float r = static_cast<float>(engine::DefaultRandom().Range(*lo, *hi)) / 100.0f;
                    s.endPos = P + glm::vec3(r * std::cos(theta), 1.0f, r * std::sin(theta));
                    s.startPos = s.endPos + M;
                    s.delay = Rand(0.0f, T);
                } else {
                    s.delay = T * static_cast<float>(i);
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::NONE_TARGET: {
            const glm::vec3 e = projectile_math::EulerAngles(owner->Rotation());
            const glm::quat R = projectile_math::Euler({e.x, e.y - 90.0f, e.z});
            for (int c = 0; c < n; ++c) {
                shotInfo s;
                s.delay = T * static_cast<float>(c);
                switch (LaunchPoint) {
                    case Point::THUNDER:
                        s.startPos = s.endPos = P + glm::vec3(3.0f, 0.0f, 0.0f);
                        break;
                    case Point::BOOMERANG:
                        s.startPos = P;
                        s.endPos = P + F * 0.5f;
                        s.objectOffset = glm::vec3(0.0f, Half(owner), 0.0f);
                        break;
                    case Point::LAND: {
                        const int k = (c + 1) / 2;
                        const float sign = c % 2 != 0 ? 1.0f : -1.0f;
                        const float phi = glm::radians(LA * static_cast<float>(k) * sign);
                        s.startPos = P;
                        s.endPos = P + R * glm::vec3(20.0f * std::cos(phi), 0.0f, 20.0f * std::sin(phi));
                        break;
                    }
                    default:
                        break;
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::ALL_TARGET: {
            if (AttackType == GMissileBaseTypes::eAttackType::TARGET && LaunchPoint == Point::ARROW) {
                shotInfo s;
                s.guideMode = true;
                s.startPos = W;
                if (targets.empty()) {
                    const float h = Half(owner);
                    s.endPos = P + F * 20.0f + glm::vec3(0.0f, h, 0.0f);
                    s.objectOffset = glm::vec3(0.0f, h, 0.0f);
                } else {
                    engine::Object* t = targets.front().Get();
                    const float h = Half(t);
                    s.endPos = t->Position() + glm::vec3(0.0f, h, 0.0f);
                    s.objectOffset = glm::vec3(0.0f, h, 0.0f);
                    s.target = t;
                    max_lauch_num = static_cast<std::int32_t>(passiveObjectArray.size());
                }
                shotList_.push_back(s);
                break;
            }
            for (int i = 0; i < n; ++i) {
                shotInfo s;
                engine::Object* t =
                    targets.empty() ? nullptr : targets[static_cast<std::size_t>(i) % targets.size()].Get();
                const glm::vec3 E = t ? t->Position() : P + F * 20.0f;
                s.delay = T * static_cast<float>(i);
                s.target = t;
                s.guideMode = true;
                switch (LaunchPoint) {
                    case Point::ARROW: {
                        const float h = Half(t ? t : owner);
                        s.startPos = W;
                        s.endPos = E + glm::vec3(0.0f, h, 0.0f);
                        s.objectOffset = glm::vec3(0.0f, h, 0.0f);
                        break;
                    }
                    case Point::THUNDER:
                        s.startPos = s.endPos = E + glm::vec3(0.0f, 6.0f, 0.0f);
                        break;
                    case Point::METEOR:
                        s.startPos = E + M;
                        s.endPos = E;
                        s.guideMode = false;
                        break;
                    default:
                        break;
                }
                shotList_.push_back(s);
            }
            break;
        }
        default:
            break;
    }
}

SkillInfo::SkillState PlasmaBallSkill::StepSkill() {
    SkillInfo::StepSkill();
    if (shotList_.empty()) return SkillState::NONE;
    const float now = Now();
    std::vector<bool> due(shotList_.size(), false);
    const std::vector<shotInfo> shots = shotList_;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (launchIndex_ >= max_lauch_num) break;
        if (now < startTime_ + shots[i].delay) continue;
        due[i] = true;
        createProjectile(shots[i]);
    }
    if (launchIndex_ < max_lauch_num) {
        std::vector<shotInfo> left;
        for (std::size_t i = 0; i < shotList_.size(); ++i)
            if (!due[i]) left.push_back(shotList_[i]);
        shotList_ = std::move(left);
    } else {
        shotList_.clear();
    }
    return SkillState::LOCK;
}

void PlasmaBallSkill::createProjectile(const shotInfo& shot) {
    engine::Object* owner = ParentObject();
    if (!owner) return;
    if (passiveObjectArray.empty()) {
        QLOG(Level2, "plasma ball: no passive object to launch");
        shotList_.clear();
        return;
    }
    const SkillPassiveObject& p0 = passiveObjectArray.front();
    ++launchIndex_;
    auto objs = ObjectPoolMgr::Instance()->PopObject(eUnitType::PassiveObject, p0.passiveObjectIndex, 1);
    if (!objs || objs->empty()) {
        QLOG(Level2, " objs null");
        return;
    }
    engine::Object* obj = objs->front();
    obj->SetLocalPosition(glm::vec3(0.0f));
    obj->SetPosition(shot.startPos);
    const engine::TemplateInfo* tpl = p0.passiveObject1 ? p0.passiveObject1->templateInfo() : nullptr;
    obj->SetRotation(tpl ? projectile_math::RotationParam(tpl->params) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!SFX1.empty())
        if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
            sound->PlayAudioClip3D(SFX1, obj,
                                   owner->CompareTag("Player") ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_ATTACK
                                                               : SoundGOManager::AUDIOTYPE::SFX_OTHER_ATTACK,
                                   false);
    int attackLayer = 0;
    if (const auto* info = owner->GetComponent<CharacterInformation>())
        if (auto* physics = owner->world().GetSystem<engine::physics::PhysicsWorld>())
            attackLayer = std::max(0, physics->layers().FromName(info->ourAttackLayer_));
    obj->SetLayer(attackLayer);
    auto* ball = obj->GetComponent<GMPlasmaBallProjectile>();
    if (!ball) return;
    ball->ValueList(valueList_);
    ball->LaunchSpeed(LaunchSpeed);
    ball->expObject = HitEffectObject;
    ball->hitIndex_ = HitIndex;
    ball->AttackerObject(owner);
    ball->Layer_ = attackLayer;
    ball->m_offsetPos = shot.objectOffset;
    ball->launchOffset_ = LaunchOffset;
    ball->launchPennetration_ = LaunchPennetration;
    ball->launchDuration_ = LaunchDuration;
    ball->launchPoint_ = LaunchPoint;
    ball->destroyTime_ = DestroyTime;
    ball->LaunchAngle(shot.angle);
    ball->hitPosition_ = HitPosition;
    ball->LaunchLockPos(LaunchLockPos);
    ball->attackType_ = AttackType;
    ball->gameObjectIndex_ = passiveObjectArray.size() == 1 ? shot.objectIndex : p0.gameObjectIndex;
    ball->bonusHitRate_ = BonusHitRate;
    ball->skillIndex_ = SkillIndex;
    ball->startSkillTime_ = StartSkillTime;
    ball->CurrentAttackInfo(attackinfo_);
    ball->KnockBack_ = KnockBack;
    ball->HitDelay_ = HitDelay;
    ball->multiHitTerm_ = MultiHitTerm;
    ball->passiveObjectArray.assign(passiveObjectArray.begin() + 1, passiveObjectArray.end());
    engine::Object* target = shot.target.Get();
    if (target && shot.guideMode &&
        (AttackType == GMissileBaseTypes::eAttackType::TARGET_ARROW || LaunchOffset == 0.0f))
        ball->Launch(target, p0.m_launchType, nullptr);
    else
        ball->Launch(shot.endPos, p0.m_launchType, nullptr, nullptr);
}

}  // namespace quor
