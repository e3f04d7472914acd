#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/nav/navigation.h"

namespace engine::nav {

// Moves its object over the world's navigation mesh. The agent places itself on the mesh (within
// kPlaceDistance of its object's position) when switched on, when the mesh changes and when its
// object is moved by hand; until then it is off the mesh and does nothing. Each physics step an
// agent with a path that is not stopped speeds up by its acceleration towards its speed (braking
// towards its stopping distance when auto_braking), moves along the straight path corner by
// corner, stays on the mesh, and, when update_rotation, turns about y towards its motion by at most
// angular_speed degrees per second. The path is computed at once by SetDestination: it is never
// pending.
class NavMeshAgent : public Cloneable<NavMeshAgent> {
public:
    static constexpr float kPlaceDistance = 1.0f;

    float speed() const { return speed_; }
    void set_speed(float s) { speed_ = s; }
    float angular_speed() const { return angular_speed_; }  // degrees per second
    void set_angular_speed(float s) { angular_speed_ = s; }
    float acceleration() const { return acceleration_; }
    void set_acceleration(float a) { acceleration_ = a; }
    float stopping_distance() const { return stopping_distance_; }
    void set_stopping_distance(float d) { stopping_distance_ = d; }
    bool auto_braking() const { return auto_braking_; }
    void set_auto_braking(bool b) { auto_braking_ = b; }
    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; }
    float height() const { return height_; }
    void set_height(float h) { height_ = h; }
    int area_mask() const { return area_mask_; }
    void set_area_mask(int m) { area_mask_ = m; }
    bool update_position() const { return update_position_; }
    void set_update_position(bool u) { update_position_ = u; }
    bool update_rotation() const { return update_rotation_; }
    void set_update_rotation(bool u) { update_rotation_ = u; }

    // Sends the agent to the nearest walkable point (within its height) of `target`. False, with
    // the path left as it was, when the agent is off the mesh or the target has no such point.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return destination_; }
    bool is_stopped() const { return stopped_; }
    void set_is_stopped(bool s);
    bool has_path() const { return has_path_; }
    bool path_pending() const { return false; }
    PathStatus path_status() const { return path_.status; }
    const std::vector<glm::vec3>& path_corners() const { return path_.corners; }
    // The next corner it walks to (its position without a path).
    glm::vec3 steering_target() const;
    // Along the path from the agent to the end of its path; 0 without a path.
    float remaining_distance() const;
    const glm::vec3& velocity() const { return velocity_; }
    void set_velocity(const glm::vec3& v) {
        velocity_ = v;
        current_speed_ = glm::length(v);
    }
    bool is_on_nav_mesh() const { return on_mesh_; }
    // Where the agent stands (its object's position while update_position).
    const glm::vec3& position() const { return position_; }

    // Puts the agent at the nearest walkable point within kPlaceDistance of p, clearing its path.
    // Beyond that it refuses: false, the object is still moved to p and the agent is off the mesh
    // until it is warped (or its object moved) back near the mesh.
    bool Warp(const glm::vec3& p);
    // Forgets the path (the agent stands).
    void ResetPath();

    void OnActivated() override;
    void OnDeactivated() override;

    // One physics step of dt seconds (the Navigation system calls this).
    void Step(Navigation& nav, float dt);

private:
    // An answer kept with the bits of the question it answers (a zero's sign and a NaN's too):
    // the same question gets the same answer without asking again.
    template <class Question, class Answer>
    struct Kept {
        Question question{};
        Answer answer{};
        bool known = false;
        template <class Compute>
        const Answer& Get(const Question& q, Compute&& compute) {
            if (!known || std::memcmp(&q, &question, sizeof q) != 0) {
                question = q;
                answer = compute();
                known = true;
            }
            return answer;
        }
    };

    void Turn(const glm::vec2& motion, float dt);
    bool Place(Navigation& nav, const glm::vec3& p);
    void Write(const glm::vec3& p);
    bool Replan(Navigation& nav);

    float speed_ = 3.5f;
    float angular_speed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stopping_distance_ = 0.0f;
    bool auto_braking_ = true;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int area_mask_ = kAllAreas;
    bool update_position_ = true;
    bool update_rotation_ = true;

    Navigation* nav_ = nullptr;
    bool on_mesh_ = false;
    bool has_path_ = false;
    bool stopped_ = false;
    std::uint64_t mesh_version_ = 0;
    std::uint64_t poly_ = 0;
    glm::vec3 position_{0.0f};
    glm::vec3 written_{0.0f};      // the object position the agent last wrote or saw
    glm::vec3 last_tried_{1e30f};  // where placing last failed
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    float current_speed_ = 0.0f;
    NavMeshPath path_;
    std::size_t next_corner_ = 0;
    // The turn's trigonometry is the dearest part of a step, and an agent on a straight leg asks
    // it the same questions step after step: the same facing, the same motion, the same turn.
    Kept<glm::quat, float> facing_angle_;  // from the object's rotation
    Kept<glm::vec2, float> motion_angle_;  // from the flat velocity
    Kept<float, float> wrapped_;           // the difference of the two, within one turn
    Kept<float, glm::quat> rotation_;      // the rotation about y of an angle
};

}  // namespace engine::nav
