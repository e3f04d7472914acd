#pragma once

// Hands the light camera's view-projection matrix to the first material of this object's mesh
// renderer as "_ProjMatrix", each frame. The light camera is the scene's camera named
// "ShadowCamera" (the last in the camera list), searched for each frame until found.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace quor {

class ShadowMap : public engine::Cloneable<ShadowMap> {
public:
    static constexpr const char* kLightCameraName = "ShadowCamera";
    static constexpr const char* kMatrixProperty = "_ProjMatrix";

    engine::Ref<engine::Camera> lightCam;
    engine::Ref<engine::Light> mainLight;  // not used

    void OnFrame() override;
};

}  // namespace quor
