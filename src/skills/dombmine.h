#pragma once

// A mine laid by the dome mine skill: its fuse runs down in the frame; once it has run out and a
// blast is set, the blast is taken from the pool at the mine (its hit area armed with the mine's
// caster and hit record, released after 2 s) and the mine goes back to its pool. A mine whose
// blast the pool cannot give tries again in the next frame.

#include <cstdint>
#include <memory>

#include "battle/attack_area.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class Asset;

class Dombmine : public engine::Cloneable<Dombmine> {
public:
    static constexpr const char* kBlastSound = "SFX_MON_EXP1";
    static constexpr float kBlastLife = 2.0f;

    float TriggerTime() const { return triggerTime_; }
    void TriggerTime(float seconds) { triggerTime_ = seconds; }
    const AttackArea::AttackInfo& CurrentAttackInfo() const { return attackinfo_; }
    void CurrentAttackInfo(const AttackArea::AttackInfo& info) { attackinfo_.Copy(info); }
    engine::Object* PassiveObjectParent() const { return passiveObjectParent_.Get(); }
    void PassiveObjectParent(engine::Object* caster) { passiveObjectParent_ = caster; }
    const std::shared_ptr<const Asset>& TriggerObject() const { return triggerObject_; }
    void TriggerObject(std::shared_ptr<const Asset> blast) { triggerObject_ = std::move(blast); }
    float StartSkillTime() const { return startSkillTime_; }
    void StartSkillTime(float t) { startSkillTime_ = t; }
    std::int32_t SkillIndex() const { return skillIndex_; }
    void SkillIndex(std::int32_t i) { skillIndex_ = i; }
    bool IsCreateExp() const { return isCreateExp; }

    void OnActivated() override { isCreateExp = false; }
    void OnFrame() override;

    std::int32_t PassiveObjectIndex = 0;

private:
    float triggerTime_ = 2.0f;
    AttackArea::AttackInfo attackinfo_;
    engine::Ref<engine::Object> passiveObjectParent_;
    std::shared_ptr<const Asset> triggerObject_;
    float startSkillTime_ = 0.0f;
    std::int32_t skillIndex_ = 0;
    bool isCreateExp = false;
};

}  // namespace quor
