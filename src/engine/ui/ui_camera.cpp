/*
 * Converts points between screen pixels and the world plane of an orthographic camera. Screen size
 * and scale come from the root that FindRootFor picks, with 1280 x 720 and a scale of 1 when there
 * is none. ScreenToWorld and ScreenPointToRay go through ScreenToWorldMapping, while WorldToScreen
 * computes the inverse from the object's current position.
 */
#include "engine/ui/ui_camera.h"

#include "engine/object.h"
#include "engine/ui/root.h"
#include "engine/world.h"

namespace engine::ui {
namespace {

const Root* FindRootFor(const Object& obj) {
    if (const Root* r = Root::Find(obj)) return r;
    return obj.world().FindComponent<Root>();
}

}  // namespace

glm::vec2 UiCamera::ScreenSize() const {
    const Root* r = FindRootFor(object());
    return r ? r->ScreenSize() : glm::vec2(1280.0f, 720.0f);
}

float UiCamera::UnitsPerPixel() const {
    const Root* r = FindRootFor(object());
    return r ? r->PixelSizeAdjustment() : 1.0f;
}

UiCamera::ScreenMapping UiCamera::ScreenToWorldMapping() const {
    ScreenMapping m;
    // The position is read again only when poses_ reports a change; otherwise the one kept from
    // the last call is used.
    if (poses_.Changed(object())) position_ = object().Position();
    const glm::vec3 pos = position_;
    m.origin_ = glm::vec2(pos.x, pos.y);
    m.depth_ = pos.z;
    // ScreenSize() and UnitsPerPixel() of one root, found once.
    const Root* r = FindRootFor(object());
    // Without a root and with the camera at (0, 0), screen point (1280, 720) maps to world (640,
    // 360).
    m.halfScreen_ = (r ? r->ScreenSize() : glm::vec2(1280.0f, 720.0f)) * 0.5f;
    m.unitsPerPixel_ = r ? r->PixelSizeAdjustment() : 1.0f;
    return m;
}

glm::vec2 UiCamera::ScreenToWorld(glm::vec2 screen) const { return ScreenToWorldMapping()(screen); }

glm::vec2 UiCamera::WorldToScreen(glm::vec2 world) const {
    glm::vec3 pos = object().Position();
    return (world - glm::vec2(pos.x, pos.y)) / UnitsPerPixel() + ScreenSize() * 0.5f;
}

physics::Ray UiCamera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec2 p = ScreenToWorld(screen);
    physics::Ray ray;
    ray.origin = glm::vec3(p.x, p.y, object().Position().z + kRayDepth);
    ray.direction = glm::vec3(0.0f, 0.0f, -1.0f);
    return ray;
}

}  // namespace engine::ui
