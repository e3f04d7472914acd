/*
 * Configures the camera on its object once at start, then follows the target every frame; without
 * a camera or a target the respective step does nothing.
 */
#include "battle/turn_on_depth_buffer.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/camera.h"
#include "engine/object.h"

namespace quor {

void TurnOnDepthBuffer::OnBegin() {
    engine::Camera* cam = object().GetComponent<engine::Camera>();
    if (!cam) return;
    cam->set_depth_texture_mode(engine::Camera::kDepth);
    cam->set_clear_flags(engine::Camera::ClearFlags::Skybox);
    cam->set_background_color(glm::vec4(1.0f));
    cam->set_rendering_path(engine::Camera::RenderingPath::Forward);
    cam->SetReplacementShader(kReplacementShader, kReplacementTag);
    cam->set_near_clip_plane(kNearClip);
    cam->set_far_clip_plane(kFarClip);
    glm::vec3 p = object().Position();
    p.y = kHeight;
    object().SetPosition(p);
}

void TurnOnDepthBuffer::OnFrame() {
    const engine::Object* target = lookTarget.Get();
    if (!target) return;
    const glm::vec3 t = target->Position();
    glm::vec3 p = object().Position();
    // Only x and z are taken over: a target at (3, 7, -2) puts a camera set up at height 150 at
    // (3, 150, -2).
    p.x = t.x;
    p.z = t.z;
    object().SetPosition(p);
}

}  // namespace quor
