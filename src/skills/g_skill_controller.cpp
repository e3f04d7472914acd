/*
 * Cycles an index through the skill array by key and, on a right click, projects the pointer onto
 * the ground and leaves a marker there. OnFrame updates the selection before it calls SkillAttack,
 * so a click in the same frame works with the new index. Both methods place markers through Mark,
 * which copies the m_target object and yields nothing while none is set.
 */
#include "skills/g_skill_controller.h"

#include "battle/skill_info.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/g_missile_base.h"

namespace quor {

namespace {
constexpr int kRightButton = 1;
}

SkillInfo* GSkillController::GetSkillInfo(std::string_view name) const {
    for (const auto& s : m_skillInfo)
        if (s && s->name == name) return s.get();
    return nullptr;
}

void GSkillController::Fire(const glm::vec3&, std::string_view name) { (void)GetSkillInfo(name); }

void GSkillController::Fire(engine::Object*, std::string_view name) { (void)GetSkillInfo(name); }

engine::Object* GSkillController::Mark(const glm::vec3& at) {
    const engine::Object* tpl = m_target.Get();
    if (!tpl) return nullptr;
    engine::Object* copy = world().Instantiate(*tpl);
    if (copy) copy->SetPosition(at);
    return copy;
}

void GSkillController::OnFrame() {
    if (world().clock().TimeScale() == 0.0f) return;
    const auto count = static_cast<std::int32_t>(m_skillInfo.size());
    if (const engine::Input* in = world().GetSystem<engine::Input>(); in && count > 0) {
        // Of 3 skills, index 0 steps back to 2 and index 2 steps forward to 0. An index past the
        // end, such as 7, goes to 0 on "]" but to 6 on "[", so SkillAttack checks the range
        // itself.
        if (in->GetKeyDown("[")) m_skillIndex = m_skillIndex <= 0 ? count - 1 : m_skillIndex - 1;
        if (in->GetKeyDown("]")) m_skillIndex = m_skillIndex >= count - 1 ? 0 : m_skillIndex + 1;
        if (in->GetMouseButtonDown(kRightButton)) SkillAttack();
    } else if (in && in->GetMouseButtonDown(kRightButton)) {
        // With no skills there is nothing to select, but a click still marks the ground.
        SkillAttack();
    }
    if (GMissileBase* skill = m_skill.Get()) {
        const glm::vec3 aim = skill->TargetPos();
        Mark(aim);
        if (engine::Object* t = m_target.Get()) t->SetPosition(aim);
    }
}

void GSkillController::SkillAttack() {
    const engine::Camera* cam = engine::Camera::Main(world());
    const engine::Input* in = world().GetSystem<engine::Input>();
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    if (!cam || !in || !physics) return;
    // A negative index stands for an unknown layer name, and no mask can be built from it.
    const int ground = physics->layers().FromName("Ground");
    if (ground < 0) return;
    engine::physics::RaycastHit hit;
    if (!physics->Raycast(cam->ScreenPointToRay(in->mouse_position()), &hit, kRayDistance,
                          engine::physics::Layers::MaskOf(ground)))
        return;
    // An index out of range or an empty slot gives no skill, yet the hit point is still marked
    // below.
    const SkillInfo* selected =
        m_skillIndex >= 0 && static_cast<std::size_t>(m_skillIndex) < m_skillInfo.size()
            ? m_skillInfo[static_cast<std::size_t>(m_skillIndex)].get()
            : nullptr;
    if (selected) (void)GetSkillInfo(selected->name);
    if (engine::Object* mark = Mark(hit.point)) PassiveObjectAttackArea::Release(mark, kMarkLife);
}

}  // namespace quor
