/*
 * Steers the camera in two steps each frame: a pinch first adjusts the field of view, look height
 * and pitch, then Place turns the current angles, distance and look point into a pose. OnBegin has
 * to run first, since it finds the camera the pinch works on and looks for a player to follow.
 * Orbit only changes the angles, which the next Place applies. Place remembers its inputs and the
 * resulting pose so that an unchanged frame can be skipped.
 */
#include "battle/follow_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/self_ctrl.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/same_bits.h"
#include "engine/world.h"

namespace quor {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The movement axes as the player control reads them: the raw axis, else the on-screen joystick's.
float MoveAxis(const engine::Input& input, const char* name) {
    const float raw = input.GetAxisRaw(name);
    return raw != 0.0f ? raw : input.VirtualAxis(name);
}

}  // namespace

engine::Camera* FollowCamera::camera() const { return c_.Get(); }

void FollowCamera::OnBegin() {
    engine::Camera* cam = object().GetComponent<engine::Camera>();
    if (!cam) cam = object().GetComponentInChildren<engine::Camera>();
    c_ = cam;
    // The aim starts at the camera's own field of view, so the first pinch continues from what is
    // on screen.
    if (cam) distance_two = cam->field_of_view();
    // The first enabled player control replaces any target already set; if none is enabled,
    // lookTarget keeps its value.
    for (SelfCtrl* ctrl : world().FindComponents<SelfCtrl>()) {
        if (ctrl->enabled()) {
            lookTarget = &ctrl->object();
            break;
        }
    }
}

void FollowCamera::OnFrame() {
    // Zooming comes before placing so that a changed offset or pitch shows in the same frame.
    ZoomInOut();
    Place();
}

void FollowCamera::ZoomInOut() {
    engine::Camera* cam = c_.Get();
    const engine::Input* input = world().GetSystem<engine::Input>();
    if (!cam || !input || !object().CompareTag("MainCamera")) return;
    // The two-finger test first: the interface test walks the scene, and a frame without a pinch
    // (nearly every frame) needs none of it.
    if (input->touch_count() < 2) return;
    if (SelfCtrl::IsTouchOverUI(world())) return;
    if (MoveAxis(*input, "Vertical") != 0.0f || MoveAxis(*input, "Horizontal") != 0.0f) return;
    const engine::Touch& a = input->GetTouch(0);
    const engine::Touch& b = input->GetTouch(1);
    if (a.phase == engine::TouchPhase::kBegan || b.phase == engine::TouchPhase::kBegan) return;

    if (distance_two == 0.0f) distance_two = cam->field_of_view();
    const float now = glm::distance(a.position, b.position);
    // Last frame's finger positions are rebuilt from the deltas. Fingers now 200 apart that were
    // 195 apart lower the aim by 5 degrees.
    const float before = glm::distance(a.position - a.delta_position, b.position - b.delta_position);
    // Spreading the fingers lowers the aimed field of view: zooms in.
    distance_two = std::clamp(distance_two - (now - before), kMinFieldOfView, kMaxFieldOfView);

    // At 1/60 s a frame, t is 0.05: each pinch frame closes a twentieth of the remaining gap, and
    // the easing stops once the pinch does.
    const float t = world().clock().DeltaSeconds() * kZoomSpeed;
    cam->set_field_of_view(Lerp(cam->field_of_view(), distance_two, t));
    // 0 fully zoomed in, 1 fully zoomed out.
    const float z = (distance_two - kMinFieldOfView) / (kMaxFieldOfView - kMinFieldOfView);
    // With the aim at 20 degrees z is 0.5, so the height eases towards 0.7 and the pitch towards
    // 38.5.
    offset.y = Lerp(offset.y, (1.0f - z) * kZoomInHeight, t);
    verticalAngle = Lerp(verticalAngle, z * kZoomPitchRange + kZoomInPitch, t);
}

void FollowCamera::Orbit(glm::vec2 delta) {
    if (object().CompareTag("ShadowCamera")) return;
    // With rotAngle 180 and a screen 1080 wide, a drag of 540 turns 90 degrees. The lower bound of
    // 1 keeps a zero width from dividing.
    const float k = rotAngle / static_cast<float>(std::max(1, engine::CurrentPlatform().screen_width()));
    float h = std::fmod(horizontalAngle + k * delta.x, 360.0f);
    if (h < 0.0f) h += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which is folded to 0 to keep the
    // yaw below 360.
    if (h >= 360.0f) h = 0.0f;
    horizontalAngle = h;
    verticalAngle = std::clamp(verticalAngle - k * delta.y, -kMaxDragPitch, kMaxDragPitch);
}

void FollowCamera::Place() {
    const engine::Object* target = lookTarget.Get();
    if (!target) return;
    const glm::vec3 look = target->Position() + offset;
    engine::Object& self = object();
    using engine::SameBits;
    // The current pose is compared as well as the inputs, so a camera moved by something else
    // since the last Place is put back.
    if (placed_.valid && !self.Parent() && SameBits(placed_.look, look) &&
        SameBits(placed_.verticalAngle, verticalAngle) &&
        SameBits(placed_.horizontalAngle, horizontalAngle) && SameBits(placed_.distance, distance) &&
        SameBits(placed_.position, self.LocalPosition()) &&
        SameBits(placed_.rotation, self.LocalRotation())) {
        originPos = placed_.position;
        return;
    }
    // Pitch about the horizontal axis, then yaw about the vertical one.
    const glm::quat pitch = glm::angleAxis(glm::radians(verticalAngle), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat yaw = glm::angleAxis(glm::radians(horizontalAngle), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat rot = yaw * pitch;
    // A positive pitch lifts the camera: at yaw 0, pitch 10 and distance 5 it sits about 0.87
    // above the look point and 4.92 behind it.
    const glm::vec3 pos = look + rot * glm::vec3(0.0f, 0.0f, -distance);
    object().SetPosition(pos);
    const glm::vec3 dir = look - pos;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // A look rotation needs a direction that is neither zero nor parallel to up; at distance 0 or
    // straight above or below the target, the angles' own rotation is used.
    if (glm::length(dir) > 1e-6f && glm::length(glm::cross(glm::normalize(dir), up)) > 1e-6f)
        object().SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
    else
        object().SetRotation(rot);
    originPos = pos;
    // Only a root camera's pose is its world pose: a child's placing is not kept.
    const bool root = !self.Parent();
    placed_ = {
        root, look, verticalAngle, horizontalAngle, distance, self.LocalPosition(), self.LocalRotation()};
}

}  // namespace quor
