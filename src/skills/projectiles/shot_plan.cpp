#include "skills/projectiles/shot_plan.h"

#include "core/asset.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "skills/projectiles/projectile_math.h"

namespace quor::shot_plan {

float GameTime(const engine::Object* owner) { return owner ? owner->world().clock().GameTimeSeconds() : 0.0f; }

float HalfHeight(const engine::Object* o) {
    if (!o) return 0.0f;
    const auto* c = o->GetComponent<engine::physics::Collider>();
    return c ? c->bounds().extents.y : 0.0f;
}

engine::Object* PopShotObject(const SkillInfo::SkillPassiveObject& spo, const glm::vec3& start) {
    auto objs = ObjectPoolMgr::Instance()->PopObject(eUnitType::PassiveObject, spo.passiveObjectIndex, 1);
    if (!objs || objs->empty()) {
        QLOG(Level2, " objs null");
        return nullptr;
    }
    engine::Object* obj = objs->front();
    obj->SetLocalPosition(glm::vec3(0.0f));
    obj->SetPosition(start);
    const engine::TemplateInfo* tpl = spo.passiveObject1 ? spo.passiveObject1->templateInfo() : nullptr;
    obj->SetRotation(tpl ? projectile_math::RotationParam(tpl->params) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return obj;
}

}  // namespace quor::shot_plan
