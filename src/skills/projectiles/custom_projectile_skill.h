#pragma once

// The skill of every CUSTOM_PROJECTILE row: at the launch moment it turns the row's launch mode,
// launch point, shot count, angle and timing into a list of shots (start, end, target, delay),
// and each physics step releases the shots that are due, one table-driven projectile per launch
// object, at most LaunchNum projectiles per cast.
//
// The owner's right-weapon socket is the WEAPON_R entry of the owner's SwitchEquipment; without
// equipment (or without that socket) the skill launches nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"
#include "engine/ref.h"
#include "skills/bow_draw.h"
#include "skills/projectiles/shot_plan.h"

namespace engine {
class Object;
}

namespace quor {

class CustomProjectileSkill : public SkillInfo {
public:
    using shotInfo = shot_plan::Shot;

    // The attach point of an owner's equipment (1 = WEAPON_R): SwitchEquipment::AttachArray, or
    // what a finder set here answers instead (tools and tests); none without equipment.
    using SocketFinder = std::function<engine::Object*(engine::Object* owner, int attachPart)>;
    static void WeaponSocket(SocketFinder finder);
    static engine::Object* FindSocket(engine::Object* owner, int attachPart);

    CustomProjectileSkill();

    void ExcuteSkill() override;
    void InitState() override;
    // A skill motion draws the bow found at the start of the cast.
    void OnMotionEnter(AnimState animState) override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // Launches one shot: one pooled projectile per launch object (OBJECT entries skipped), until
    // the cast's cap.
    void createProjectile(const shotInfo& shot);
    const std::shared_ptr<ObjectList>& HitObjectList() const { return hitobjectList_; }
    const std::vector<shotInfo>& ShotList() const { return shotList_; }
    std::int32_t LaunchIndex() const { return launchIndex_; }
    std::int32_t MaxLaunchNum() const { return max_lauch_num; }
    const BowDraw& Bow() const { return bow_; }

private:
    void Plan(const glm::vec3& socket);

    BowDraw bow_;
    std::vector<shotInfo> shotList_;
    float startTime_ = 0.0f;
    glm::vec3 projectilePos_{0.0f};
    std::shared_ptr<ObjectList> hitobjectList_;
    std::int32_t launchIndex_ = 0;
    std::int32_t max_lauch_num = 0;
};

}  // namespace quor
