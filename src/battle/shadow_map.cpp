/*
 * Computes a light camera's view-projection matrix and writes it to a material each frame, doing
 * nothing while the camera, the renderer or a material is absent.
 */
#include "battle/shadow_map.h"

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace quor {

void ShadowMap::OnFrame() {
    if (!lightCam) {
        for (engine::Camera* cam : engine::Camera::All(world()))
            if (cam->object().name() == kLightCameraName) lightCam = cam;
    }
    engine::Camera* light = lightCam.Get();
    engine::MeshRenderer* renderer = object().GetComponent<engine::MeshRenderer>();
    if (!light || !renderer || renderer->MaterialCount() == 0) return;
    // Read right to left: a world position goes into the camera's space first, then through the
    // projection.
    renderer->material().SetMatrix(kMatrixProperty,
                                   light->projection_matrix() * light->world_to_camera_matrix());
}

}  // namespace quor
