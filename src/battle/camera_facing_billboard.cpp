#include "battle/camera_facing_billboard.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

void CameraFacingBillboard::OnFrame() {
    const engine::Camera* cam = engine::Camera::Main(world());
    if (!cam) return;
    // Look at the own position + the camera's forward, the camera's up as up.
    const engine::Object& c = cam->object();
    object().SetRotation(glm::quatLookAtLH(glm::normalize(c.Forward()), glm::normalize(c.Up())));
}

}  // namespace quor
