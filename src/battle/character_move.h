#pragma once

// The mover of every character over its navigation agent: destinations snapped to the navigation
// mesh, stop, the arrival test and facing.

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine::nav {
class NavMeshAgent;
}

namespace quor {

class SelfCtrl;

class CharacterMove : public engine::Cloneable<CharacterMove> {
public:
    static constexpr float kSnapDistance = 1.0f;
    static constexpr int kWalkableAreaMask = 1;

    CharacterMove();
    CharacterMove(const CharacterMove& other);

    void OnCreate() override;
    void OnBegin() override;
    // Takes the agent and the player's controller again (a pooled character's handles are new).
    void OnActivated() override;

    // Sends the agent to the navigation mesh point nearest to `point` within 1 unit; nothing
    // without an agent or when no mesh point lies that close.
    void SetDestination(const glm::vec3& point);
    // SetDestination(position + normalised direction * offset); nothing for a zero direction.
    void Move(const glm::vec3& direction, float offset);
    // Moves the agent at once by the world forward (right) axis x v, normalised and scaled by
    // WalkSpeed, kept on the mesh; the new position becomes the target and the agent's
    // destination. Nothing without an agent or off the mesh.
    void MoveForward(float v);
    void MoveRight(float v);
    // On the mesh: the target becomes the current position and the agent stops. Also "StopMove".
    void StopMove();
    // The agent's speed (0 without one). Also "MoveSpeed".
    float Speed() const;
    void Speed(float speed);
    // Turns the character to look along the direction flattened to the ground. A direction with no
    // ground part leaves the facing as it is.
    void SetDirection(const glm::vec3& direction, bool isDirect = false);
    bool IsArrived();

    const glm::vec3& TargetPos() const { return _targetpos; }
    engine::nav::NavMeshAgent* Agent() const;

    float WalkSpeed = 0.1f;

private:
    void MoveBy(const glm::vec3& axis, float v);

    engine::Ref<engine::nav::NavMeshAgent> _navagent;
    glm::vec3 _targetpos{0.0f};
    engine::Ref<SelfCtrl> selfCtrl_;
};

}  // namespace quor
