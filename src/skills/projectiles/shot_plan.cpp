/*
 * Supplies the numbers and objects from which shot plans are made and carried out. The planning
 * helpers compute start and end points, angles and delays, GameTime gives the clock against which
 * delays are measured, and PopShotObject fetches and places the projectile of a shot. Random
 * values come from the shared default generator, so changing the order or number of draws changes
 * later results too.
 */
#include "skills/projectiles/shot_plan.h"

#include <cmath>

#include "core/asset.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/pooled_object.h"
#include "skills/projectiles/projectile_math.h"

namespace quor::shot_plan {

float GameTime(const engine::Object* owner) {
    return owner ? owner->world().clock().GameTimeSeconds() : 0.0f;
}

float HalfHeight(const engine::Object* o) {
    if (!o) return 0.0f;
    const auto* c = o->GetComponent<engine::physics::Collider>();
    return c ? c->bounds().extents.y : 0.0f;
}

glm::vec3 MeteorOffset(float radius, float angleDegrees) {
    // At 90 degrees and radius 5 the offset is about (0, 10, 5).
    const float a = glm::radians(angleDegrees);
    return glm::vec3(radius * std::cos(a), 10.0f, radius * std::sin(a));
}

void RandomMeteorShot(Shot& shot, const glm::vec3& centre, int n, int i, std::int32_t minRadius,
                      std::int32_t maxRadius, const glm::vec3& meteorOffset, float term) {
    engine::Random& rnd = engine::DefaultRandom();
    const float sector = 360.0f / static_cast<float>(n);
    // Each shot stays in its own sector, which spreads the rain evenly: with n = 4, shot 1 lands
    // between 90 and 180 degrees. n must not be 0.
    const float theta = glm::radians(sector * static_cast<float>(i) + rnd.Range(0.0f, sector));
    // The radii are whole hundredths, so a draw of 150 means 1.5 units.
    const float r = static_cast<float>(rnd.Range(minRadius, maxRadius)) / 100.0f;
    shot.endPos = centre + glm::vec3(r * std::cos(theta), 1.0f, r * std::sin(theta));
    shot.startPos = shot.endPos + meteorOffset;
    // The delay does not depend on i, so plan order is not time order.
    shot.delay = rnd.Range(0.0f, term);
}

float TermDelay(SkillInfo::eLaunchTermType type, float term, int n, int i) {
    // With a term of 0.2 and 5 shots, SCATTER draws from 0 to 1 second for every shot, while
    // NORMAL gives shot 3 exactly 0.6.
    if (type == SkillInfo::eLaunchTermType::SCATTER)
        return engine::DefaultRandom().Range(0.0f, term * static_cast<float>(n));
    if (type == SkillInfo::eLaunchTermType::NORMAL) return term * static_cast<float>(i);
    return 0.0f;
}

float FanAngle(float angle, int n, int i) {
    // Starts at -angle and advances by 2 * angle / n: 30 degrees and 3 shots give -30, -10 and 10.
    return angle == 0.0f ? 0.0f : angle * 2.0f / static_cast<float>(n) * static_cast<float>(i) - angle;
}

glm::vec3 LandStart(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 diff = from - to;
    // Equal points have no direction, and normalizing a zero vector would give NaN, so the step
    // back is left out.
    const glm::vec3 d = glm::dot(diff, diff) > 0.0f ? glm::normalize(diff) * 1.2f : glm::vec3(0.0f);
    engine::Random& rnd = engine::DefaultRandom();
    const float r1 = rnd.Range(-0.5f, 0.5f);
    const float r2 = rnd.Range(-0.5f, 0.5f);
    // The height ignores from.y and lies between 0 and 1. From the origin towards (0, 0, 10), z
    // falls between -1.7 and -0.7.
    return glm::vec3(from.x + d.x, 0.5f + r1, from.z + d.z + r2);
}

engine::Object* PopShotObject(const SkillInfo::SkillPassiveObject& spo, const glm::vec3& start) {
    engine::Object* obj = PopPooled(eUnitType::PassiveObject, spo.passiveObjectIndex);
    if (!obj) return nullptr;
    obj->SetLocalPosition(glm::vec3(0.0f));
    obj->SetPosition(start);
    const engine::TemplateInfo* tpl = spo.passiveObject1 ? spo.passiveObject1->templateInfo() : nullptr;
    // Set on every pop, since a reused object may still be turned from its last flight; without
    // template information it gets no rotation.
    obj->SetRotation(tpl ? projectile_math::RotationParam(tpl->params) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return obj;
}

}  // namespace quor::shot_plan
