/*
 * Moves a character over the nav mesh through its agent and tells when it has arrived.
 * Destinations are first snapped to walkable mesh, then kept in _targetpos and given to the agent;
 * IsArrived later measures against that same point. Without an agent the movement calls do
 * nothing.
 */
#include "battle/character_move.h"

#include <any>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/self_ctrl.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

namespace {
// Whether a length (not negative, or NaN) rounds to 0 at 1 / factor with halves to even, as the
// arrival test wants: length * factor is at most one half.
bool RoundsToZero(float length, float factor) { return length * factor <= 0.5f; }
}  // namespace

CharacterMove::CharacterMove() {
    OnMessage("StopMove", &CharacterMove::StopMove);
    OnMessage("MoveSpeed", [](engine::Component& self, const engine::MessageArg& arg) {
        // The pointer form of any_cast yields null for another payload type, so an int or double
        // leaves the speed unchanged.
        if (const float* s = std::any_cast<float>(&arg)) static_cast<CharacterMove&>(self).Speed(*s);
    });
}

// Leaves out the agent, SelfCtrl and target, which belong to the source's object; OnCreate and
// OnBegin look up the copy's own components.
CharacterMove::CharacterMove(const CharacterMove& other)
    : engine::Cloneable<CharacterMove>(other), WalkSpeed(other.WalkSpeed) {}

engine::nav::NavMeshAgent* CharacterMove::Agent() const { return _navagent.Get(); }

void CharacterMove::OnCreate() {
    _navagent = object().GetComponent<engine::nav::NavMeshAgent>();
    // The agent stays stopped until SetDestination or MoveBy releases it.
    if (auto* a = _navagent.Get()) a->set_is_stopped(true);
}

void CharacterMove::OnBegin() { selfCtrl_ = object().GetComponent<SelfCtrl>(); }

void CharacterMove::OnActivated() {
    // Looks again only for a reference that is empty, such as a component added after creation.
    if (!_navagent) _navagent = object().GetComponent<engine::nav::NavMeshAgent>();
    if (!selfCtrl_) selfCtrl_ = object().GetComponent<SelfCtrl>();
}

void CharacterMove::SetDestination(const glm::vec3& point) {
    engine::nav::NavMeshAgent* agent = _navagent.Get();
    if (!agent) return;
    auto* nav = world().GetSystem<engine::nav::Navigation>();
    engine::nav::NavMeshHit hit;
    // With no walkable mesh within kSnapDistance, the old target and the agent's state stay as
    // they were.
    if (!nav || !nav->SamplePosition(point, kSnapDistance, &hit, kWalkableAreaMask)) return;
    _targetpos = hit.position;
    agent->set_is_stopped(false);
    agent->SetDestination(hit.position);
}

void CharacterMove::Move(const glm::vec3& direction, float offset) {
    // Normalizing a zero vector would give a NaN destination.
    if (glm::dot(direction, direction) <= 0.0f) return;
    SetDestination(object().Position() + glm::normalize(direction) * offset);
}

void CharacterMove::MoveForward(float v) { MoveBy(glm::vec3(0.0f, 0.0f, 1.0f), v); }

void CharacterMove::MoveRight(float v) { MoveBy(glm::vec3(1.0f, 0.0f, 0.0f), v); }

void CharacterMove::MoveBy(const glm::vec3& axis, float v) {
    engine::nav::NavMeshAgent* agent = _navagent.Get();
    auto* nav = world().GetSystem<engine::nav::Navigation>();
    if (!agent || !nav || !agent->is_on_nav_mesh()) return;
    const glm::vec3 step = axis * v;
    // Only the sign of v counts: 0.2 and 5 both move a full WalkSpeed along the world axis, -1 the
    // same distance backwards. A NaN passes the first test, so isfinite must reject it.
    if (glm::dot(step, step) <= 0.0f || !std::isfinite(v)) return;
    engine::nav::NavMeshHit hit;
    const glm::vec3 to = object().Position() + glm::normalize(step) * WalkSpeed;
    if (!nav->SamplePosition(to, kSnapDistance, &hit, kWalkableAreaMask)) return;
    agent->Warp(hit.position);
    _targetpos = hit.position;
    agent->set_is_stopped(false);
    // After the warp an older destination would still draw the agent away; an equal one is not
    // requested again.
    if (agent->destination() != hit.position) agent->SetDestination(hit.position);
}

void CharacterMove::StopMove() {
    engine::nav::NavMeshAgent* agent = _navagent.Get();
    if (!agent || !agent->is_on_nav_mesh()) return;
    // Makes the present position the target, so IsArrived holds after a stop.
    _targetpos = object().Position();
    agent->set_is_stopped(true);
}

float CharacterMove::Speed() const {
    const engine::nav::NavMeshAgent* agent = _navagent.Get();
    return agent ? agent->speed() : 0.0f;
}

void CharacterMove::Speed(float speed) {
    if (auto* agent = _navagent.Get()) agent->set_speed(speed);
}

void CharacterMove::SetDirection(const glm::vec3& direction, bool) {
    glm::vec3 flat(direction.x, 0.0f, direction.z);
    const float len2 = glm::dot(flat, flat);
    // Written as a negation so that NaN is refused too; a vertical direction keeps the present
    // rotation.
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) return;
    flat /= std::sqrt(len2);
    // Yaw about +Y so that +Z (forward) looks along `flat`.
    const float yaw = std::atan2(flat.x, flat.z);
    // For example, (1, 0, 0) gives atan2(1, 0), a yaw of 90 degrees; pitch and roll are dropped.
    object().SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

bool CharacterMove::IsArrived() {
    engine::nav::NavMeshAgent* agent = _navagent.Get();
    // Under the player's own control, an agent still walking its path has not arrived.
    if (const SelfCtrl* self = selfCtrl_.Get(); self && self->enabled() && agent && agent->is_on_nav_mesh() &&
                                                !agent->is_stopped() &&
                                                !RoundsToZero(agent->remaining_distance(), 10.0f))
        return false;
    engine::Object& o = object();
    const glm::vec3 pos = o.Position();
    const float distance = glm::distance(pos, _targetpos);  // from where it stood when asked
    // Factor 100 means within 0.005 units: the character is put exactly on the target and its
    // remaining velocity cleared.
    if (RoundsToZero(distance, 100.0f) && agent) {
        // A character standing idle is asked every step: one on its target already (a root, the
        // same bits) is not written again.
        if (o.Parent() || std::memcmp(&pos, &_targetpos, sizeof pos) != 0) o.SetPosition(_targetpos);
        agent->set_velocity(glm::vec3(0.0f));
    }
    // A target within 0.00001 of the world origin counts as arrived at any distance.
    if (glm::dot(_targetpos, _targetpos) < 1e-10f) return true;
    // Looser than the snap above: at 0.3 units this returns true without moving the character.
    return _targetpos == pos || distance <= 0.5f;
}

}  // namespace quor
