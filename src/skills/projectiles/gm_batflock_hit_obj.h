#pragma once

// The bat flock: the on-hit object a bird flight leaves at a struck character. Once its target is
// set (after its hit record) it flutters around the struck point and hits the target
// multiHitNum times, spread evenly over durationT_ seconds; only the first flock a cast sends at
// a target (object index 0) deals damage, later ones only show. It never strikes by contact.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "skills/passive_object_attack_area.h"

namespace engine {
class Object;
namespace physics {
class Collider;
}
}  // namespace engine

namespace quor {

class Asset;

class GMBatflockHitObj : public engine::Cloneable<GMBatflockHitObj, PassiveObjectAttackArea> {
public:
    enum class GMBatflockHitObjStatus : int { READY = 0, MOVE = 1, SHOOTDOWN = 2, DEAD = 3 };

    GMBatflockHitObj() = default;
    GMBatflockHitObj(const GMBatflockHitObj& other);

    engine::Object* TargetObject() const override { return targetObject_.Get(); }
    // Starts the flight around the record's hit position, settled on the target.
    void TargetObject(engine::Object* target) override;
    void OnActivated() override;
    // Strikes nothing: the flock hits by time, not by contact.
    void OnContactEnter(const engine::Contact&) override {}
    void OnFrame() override;

    void SetStatus(GMBatflockHitObjStatus status) {
        m_status = status;
        m_spendTime = 0.0f;
    }
    GMBatflockHitObjStatus Status() const { return m_status; }
    static float GetDistance(const glm::vec3& a, const glm::vec3& b);
    void CalculateTargetPosition(float range);
    std::int32_t HitCount() const { return multihitCnt_; }

    std::shared_ptr<const Asset> m_chainPreb;
    float m_chainCreationDistance = 0.3f;
    float durationT_ = 6.0f;
    float m_speed = 0.3f;
    float m_turningFactor = 0.1f;

private:
    void End();

    GMBatflockHitObjStatus m_status = GMBatflockHitObjStatus::READY;
    glm::vec3 m_originTargetPosition{0.0f};
    glm::vec3 m_targetPosition{0.0f};
    glm::vec3 m_originPosition{0.0f};
    glm::vec3 m_inc{0.0f};
    float m_accuDistance = 0.0f;
    float m_chainDist = 0.0f;
    float m_spendTime = 0.0f;
    float m_originDist = 0.0f;
    float m_multihitTime = 0.0f;
    std::int32_t multihitCnt_ = 0;
    engine::Ref<engine::physics::Collider> targetCollider_;
};

}  // namespace quor
