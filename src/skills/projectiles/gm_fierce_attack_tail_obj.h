#pragma once

// One tail of the fierce attack figure: a small object in the figure's model that wanders after
// the figure's current target. Each jump restarts it (InitMove) back on the model, aimed within
// 0.1 units of the jump's end; each frame it turns towards its aim (harder the further it flies),
// steps m_speed along its own forward and jitters by a random point of the unit sphere × 0.7. It
// has no end of its own: it lives and is reset with its figure.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace quor {

class GMFierceAttackTailObj : public engine::Cloneable<GMFierceAttackTailObj> {
public:
    enum class GMFierceAttackTailObjStatus : std::int32_t { READY = 0, MOVE = 1, SHOOTDOWN = 2, DEAD = 3 };

    // Back onto the model (local position zero), aimed at `targetPos` from `startPos`.
    void InitMove(const glm::vec3& startPos, const glm::vec3& targetPos);
    // m_targetPosition = m_originTargetPosition with each axis drawn within `range`.
    void CalculateTargetPosition(float range);
    static float GetDistance(const glm::vec3& a, const glm::vec3& b);
    void SetStatus(GMFierceAttackTailObjStatus status) {
        m_status = status;
        m_spendTime = 0.0f;
    }
    GMFierceAttackTailObjStatus Status() const { return m_status; }

    void OnBegin() override {}
    void OnFrame() override;

    const glm::vec3& TargetPosition() const { return m_targetPosition; }
    float AccuDistance() const { return m_accuDistance; }

    float m_speed = 0.01f;
    float m_turningFactor = 0.3f;

private:
    glm::vec3 m_originTargetPosition{0.0f};
    glm::vec3 m_targetPosition{0.0f};
    glm::vec3 m_originPosition{0.0f};
    glm::vec3 m_inc{0.0f};
    float m_accuDistance = 0.0f;
    float m_chainDist = 0.0f;
    float m_spendTime = 0.0f;
    float m_originDist = 1.0f;
    float m_multihitTime = 0.0f;
    std::int32_t multihitCnt_ = 0;
    GMFierceAttackTailObjStatus m_status = GMFierceAttackTailObjStatus::READY;
};

}  // namespace quor
