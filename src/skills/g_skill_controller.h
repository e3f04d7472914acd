#pragma once

// The old developer skill controller: a scene component with its own skill array. Each frame
// (not while the time scale is 0) the keys "[" and "]" select the previous and next skill,
// wrapping around; the right mouse button casts a ray from the main camera through the pointer
// against the layer "Ground" (up to 100 units) and, on a hit, looks the selected skill up by name
// (the result is not used) and marks the point with a copy of m_target for 2 s. While m_skill is
// set, each frame a copy of m_target marks its aim point and the m_target object moves there. No
// code creates or adds it: it acts only where a template carries it. An empty array selects
// nothing (no division by its size).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class GMissileBase;
class SkillInfo;

class GSkillController : public engine::Component {
public:
    static constexpr float kRayDistance = 100.0f;
    static constexpr float kMarkLife = 2.0f;

    void OnFrame() override;
    void SkillAttack();
    std::vector<std::unique_ptr<SkillInfo>>& GetSkillInfo() { return m_skillInfo; }
    // The first skill with that name, or none.
    SkillInfo* GetSkillInfo(std::string_view name) const;
    // Only look the skill up.
    void Fire(const glm::vec3& point, std::string_view name);
    void Fire(engine::Object* target, std::string_view name);

    std::vector<std::unique_ptr<SkillInfo>> m_skillInfo;  // template value
    std::int32_t m_skillIndex = 0;
    engine::Ref<GMissileBase> m_skill;
    engine::Ref<engine::Object> m_target;

private:
    engine::Object* Mark(const glm::vec3& at);
};

}  // namespace quor
