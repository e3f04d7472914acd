/*
 * Walks an object along straight paths over the navigation mesh. Placing ties the agent to a
 * nearby mesh point, planning fills the corner list from there to the destination, and each step
 * advances along those corners and writes the result to the object. The agent remembers the
 * position it last wrote, so a step can tell when something else moved the object, and the mesh
 * version it was placed on, so a new mesh drops the old path.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/nav_mesh.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine::nav {

void NavMeshAgent::OnActivated() {
    nav_ = &world().AddSystem<Navigation>();
    nav_->Register(this);
    on_mesh_ = false;  // placed again at its next step
    // A position no object is expected to have, so the first step does not take its place for one
    // already tried.
    last_tried_ = glm::vec3(1e30f);
}

void NavMeshAgent::OnDeactivated() {
    if (nav_) nav_->Unregister(this);
    nav_ = nullptr;
    velocity_ = glm::vec3(0.0f);
    current_speed_ = 0.0f;
}

// Reads the position back, so that Step compares against what the object reports and not against
// p.
void NavMeshAgent::Write(const glm::vec3& p) {
    object().SetPosition(p);
    written_ = object().Position();
}

// Notes the mesh version even on failure. With update_position off, only the agent's own position
// moves to the mesh.
bool NavMeshAgent::Place(Navigation& nav, const glm::vec3& p) {
    mesh_version_ = nav.mesh_version();
    NavMeshHit hit;
    if (!nav.SamplePosition(p, kPlaceDistance, &hit, area_mask_)) {
        on_mesh_ = false;
        return false;
    }
    on_mesh_ = true;
    poly_ = hit.polygon;
    position_ = hit.position;
    if (update_position_) Write(position_);
    return true;
}

// Replaces the path only once every query has succeeded; on failure the old one stays.
bool NavMeshAgent::Replan(Navigation& nav) {
    NavMeshHit start, end;
    if (!nav.SamplePosition(position_, kPlaceDistance, &start, area_mask_) ||
        !nav.SamplePosition(destination_, std::max(height_, kPlaceDistance), &end, area_mask_))
        return false;
    NavMeshPath path;
    if (!nav.StraightPath(start.polygon, position_, end.polygon, end.position, &path, area_mask_))
        return false;
    path_ = std::move(path);
    // Corner 0 is the start, so walking begins at corner 1. An index equal to the corner count
    // means nothing is left to walk.
    next_corner_ = path_.corners.size() > 1 ? 1 : path_.corners.size();
    has_path_ = true;
    return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    Navigation* nav = nav_ ? nav_ : world().GetSystem<Navigation>();
    if (!nav || !nav->mesh()) return false;
    // An agent that has not been placed yet, or was placed on an older mesh, is placed now instead
    // of waiting for its next step.
    if (!on_mesh_ || mesh_version_ != nav->mesh_version()) {
        if (!Place(*nav, object().Position())) return false;
    }
    NavMeshHit end;
    if (!nav->SamplePosition(target, std::max(height_, kPlaceDistance), &end, area_mask_)) return false;
    const glm::vec3 keep = destination_;
    destination_ = end.position;
    if (!Replan(*nav)) {
        destination_ = keep;
        return false;
    }
    return true;
}

// The path is kept, so clearing the flag resumes it, speeding up again from zero.
void NavMeshAgent::set_is_stopped(bool s) {
    stopped_ = s;
    if (s) {
        velocity_ = glm::vec3(0.0f);
        current_speed_ = 0.0f;
    }
}

void NavMeshAgent::ResetPath() {
    has_path_ = false;
    path_ = NavMeshPath{};
    next_corner_ = 0;
    velocity_ = glm::vec3(0.0f);
    current_speed_ = 0.0f;
}

glm::vec3 NavMeshAgent::steering_target() const {
    if (!has_path_ || next_corner_ >= path_.corners.size()) return position_;
    return path_.corners[next_corner_];
}

// With the agent at the origin and corners (3, 0, 0) and (3, 0, 4) ahead, this is 3 + 4 = 7.
float NavMeshAgent::remaining_distance() const {
    if (!has_path_ || next_corner_ >= path_.corners.size()) return 0.0f;
    float d = glm::distance(position_, path_.corners[next_corner_]);
    for (std::size_t i = next_corner_ + 1; i < path_.corners.size(); ++i)
        d += glm::distance(path_.corners[i - 1], path_.corners[i]);
    return d;
}

bool NavMeshAgent::Warp(const glm::vec3& p) {
    ResetPath();
    Navigation* nav = nav_ ? nav_ : world().GetSystem<Navigation>();
    if (nav && nav->mesh() && Place(*nav, p)) {
        // Place writes the object only while update_position is on; a warp moves it in either
        // case.
        if (!update_position_) Write(position_);
        return true;
    }
    on_mesh_ = false;
    position_ = p;
    Write(p);
    // Stops Step from searching again at this same spot until the object moves or the mesh
    // changes.
    last_tried_ = written_;
    return false;
}

// Settles the placement first, then whether to stand, then moves. Each early return zeroes
// velocity and speed, so a later start speeds up from rest.
void NavMeshAgent::Step(Navigation& nav, float dt) {
    if (!nav.mesh()) {
        on_mesh_ = false;
        velocity_ = glm::vec3(0.0f);
        current_speed_ = 0.0f;
        return;
    }
    if (mesh_version_ != nav.mesh_version()) {
        on_mesh_ = false;
        ResetPath();
        last_tried_ = glm::vec3(1e30f);
        mesh_version_ = nav.mesh_version();
    }
    const glm::vec3 here = object().Position();
    if (on_mesh_ && update_position_ && glm::distance(here, written_) > 1e-4f) {
        // Moved by hand: stand where it was put and walk on from there.
        const bool had_path = has_path_;
        if (Place(nav, here)) {
            if (had_path && !Replan(nav)) ResetPath();
        } else {
            ResetPath();
            // Marks this spot as seen and tried, so the placing below does not repeat the failed
            // search.
            written_ = here;
            last_tried_ = here;
        }
    }
    if (!on_mesh_) {
        if (here != last_tried_ && !Place(nav, here)) last_tried_ = here;
        if (!on_mesh_) {
            velocity_ = glm::vec3(0.0f);
            current_speed_ = 0.0f;
            return;
        }
    }
    if (!has_path_ || stopped_ || dt <= 0.0f) {
        velocity_ = glm::vec3(0.0f);
        current_speed_ = 0.0f;
        return;
    }
    // Arrival does not clear the path: has_path stays true and the agent stands within its
    // stopping distance.
    const float to_go = remaining_distance() - stopping_distance_;
    if (to_go <= 0.0f) {
        velocity_ = glm::vec3(0.0f);
        current_speed_ = 0.0f;
        return;
    }
    float target = std::max(0.0f, speed_);
    if (acceleration_ > 0.0f) {
        // The highest speed that can still brake to zero in to_go: with acceleration 8 and 0.25
        // left, sqrt(2 * 8 * 0.25) = 2. Slowing down follows this curve at once; only speeding up
        // is limited per step.
        if (auto_braking_) target = std::min(target, std::sqrt(2.0f * acceleration_ * to_go));
        current_speed_ =
            current_speed_ < target ? std::min(target, current_speed_ + acceleration_ * dt) : target;
    } else {
        current_speed_ = target;
    }
    float step = std::min(current_speed_ * dt, to_go);
    glm::vec3 p = position_;
    // One step can pass several corners: with 0.5 to go and a corner 0.2 ahead, the other 0.3 is
    // spent on the next leg. In the else branch d is greater than step, so it is never zero.
    while (step > 0.0f && next_corner_ < path_.corners.size()) {
        const glm::vec3 c = path_.corners[next_corner_];
        const float d = glm::distance(p, c);
        if (d <= step) {
            p = c;
            step -= d;
            ++next_corner_;
        } else {
            p += (c - p) * (step / d);
            step = 0.0f;
        }
    }
    // Taken from the distance really covered, so it comes out below the current speed when the
    // step cuts round a corner.
    velocity_ = (p - position_) / dt;
    position_ = p;
    if (update_position_) Write(p);
    if (update_rotation_) {
        const glm::vec2 flat(velocity_.x, velocity_.z);
        if (glm::length(flat) > 1e-4f) Turn(flat, dt);
    }
}

// Angles are about y, with 0 along +z and a quarter turn along +x; motion.y holds the z part. The
// new rotation is built from that angle alone, so any tilt of the object is lost.
void NavMeshAgent::Turn(const glm::vec2& motion, float dt) {
    const float cur = facing_angle_.Get(object().Rotation(), [this] {
        const glm::vec3 f = object().Forward();
        return std::atan2(f.x, f.z);
    });
    const float want = motion_angle_.Get(motion, [&motion] { return std::atan2(motion.x, motion.y); });
    const float difference = want - cur;
    // Takes the short way round: from 170 to -170 degrees the difference of -340 becomes +20.
    float delta = wrapped_.Get(
        difference, [difference] { return std::remainder(difference, 2.0f * static_cast<float>(M_PI)); });
    // At 120 degrees per second and a dt of 0.02 the limit is 2.4 degrees. A negative angular
    // speed counts as zero, so the agent does not turn.
    const float max_turn = glm::radians(std::max(0.0f, angular_speed_)) * dt;
    delta = std::clamp(delta, -max_turn, max_turn);
    const float angle = cur + delta;
    object().SetRotation(
        rotation_.Get(angle, [angle] { return glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)); }));
}

}  // namespace engine::nav
