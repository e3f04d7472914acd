#include "engine/camera.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object.h"
#include "engine/platform.h"
#include "engine/ref.h"
#include "engine/same_bits.h"
#include "engine/world.h"

namespace engine {

// The world lists its objects by tag: no walk of the world. The last answer is kept (by handle)
// and given again while it is sure to be the same: the only object that carries the tag still
// carries it, is active, and has that camera, enabled, as its first camera. Components are only
// added after the others, so a camera that was its object's first when it was found stays the
// first while it is not being destroyed (which IsActiveAndEnabled answers); one found behind a
// switched-off camera is asked again.
Camera* Camera::Main(const World& world) {
    thread_local std::uint32_t tag = 0;  // tag numbers are the same for the whole process
    thread_local const World* lastWorld = nullptr;
    thread_local Ref<Camera> last;
    thread_local bool lastWasFirst = false;
    if (tag == 0) tag = KnownTagId("MainCamera");
    if (tag != 0 && lastWorld == &world && world.CountWithTagId(tag) == 1)
        if (Camera* c = last.Get(); c && &c->world() == &world && c->IsActiveAndEnabled() &&
                                    c->object().tag_id() == tag &&
                                    (lastWasFirst || c->object().GetComponent<Camera>() == c))
            return c;
    Camera* found = nullptr;
    for (Object* o : world.FindAllWithTag("MainCamera")) {
        for (const auto& c : o->Components())
            if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->IsActiveAndEnabled()) {
                found = camera;
                break;
            }
        if (found) break;
    }
    lastWorld = &world;
    last = Ref<Camera>::Lasting(found);
    lastWasFirst = found && found->object().GetComponent<Camera>() == found;
    return found;
}

std::vector<Camera*> Camera::All(const World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.FindComponents<Camera>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

int Camera::pixel_width() const {
    return std::max(
        1, static_cast<int>(std::lround(rect_.z * static_cast<float>(CurrentPlatform().screen_width()))));
}

int Camera::pixel_height() const {
    return std::max(
        1, static_cast<int>(std::lround(rect_.w * static_cast<float>(CurrentPlatform().screen_height()))));
}

float Camera::aspect() const {
    return static_cast<float>(pixel_width()) / static_cast<float>(pixel_height());
}

glm::mat4 Camera::projection_matrix() const {
    if (orthographic_) {
        const float h = ortho_size_;
        const float w = h * aspect();
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fov_), aspect(), near_, far_);
}

glm::mat4 Camera::camera_to_world_matrix() const {
    // The object's pose (no scale) with z turned round: camera space looks down -z.
    const Object& o = object();
    glm::mat4 m = glm::translate(glm::mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation());
    return glm::scale(m, glm::vec3(1.0f, 1.0f, -1.0f));
}

glm::mat4 Camera::world_to_camera_matrix() const { return glm::inverse(camera_to_world_matrix()); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    return WorldToScreenProjector().Viewport(world);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    const glm::vec2 ndc(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f);
    glm::vec3 view;
    if (orthographic_) {
        view = glm::vec3(ndc.x * ortho_size_ * aspect(), ndc.y * ortho_size_, -vp.z);
    } else {
        const float t = std::tan(glm::radians(fov_) * 0.5f);
        view = glm::vec3(ndc.x * t * aspect() * vp.z, ndc.y * t * vp.z, -vp.z);
    }
    return glm::vec3(camera_to_world_matrix() * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    const float sw = static_cast<float>(CurrentPlatform().screen_width());
    const float sh = static_cast<float>(CurrentPlatform().screen_height());
    return glm::vec3((s.x - rect_.x * sw) / static_cast<float>(pixel_width()),
                     (s.y - rect_.y * sh) / static_cast<float>(pixel_height()), s.z);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    const float sw = static_cast<float>(CurrentPlatform().screen_width());
    const float sh = static_cast<float>(CurrentPlatform().screen_height());
    return glm::vec3(v.x * static_cast<float>(pixel_width()) + rect_.x * sw,
                     v.y * static_cast<float>(pixel_height()) + rect_.y * sh, v.z);
}

const Camera::ScreenProjector& Camera::WorldToScreenProjector() const {
    // Everything the projector is made of: the same inputs give the same projector.
    const Object& o = object();
    const glm::vec3 position = o.Position();
    const glm::quat rotation = o.Rotation();
    const Platform& screen = CurrentPlatform();
    Projected& last = projected_;
    if (last.taken && SameBits(last.position, position) && SameBits(last.rotation, rotation) &&
        SameBits(last.fov, fov_) && SameBits(last.orthoSize, ortho_size_) && SameBits(last.near, near_) &&
        SameBits(last.far, far_) && last.orthographic == orthographic_ && SameBits(last.rect, rect_) &&
        last.screenWidth == screen.screen_width() && last.screenHeight == screen.screen_height())
        return last.projector;
    ScreenProjector p;
    const glm::mat4 view = world_to_camera_matrix();
    p.worldToClip_ = projection_matrix() * view;
    // Camera space looks down -z: the distance in front is minus its z.
    p.depthRow_ = -glm::vec4(view[0][2], view[1][2], view[2][2], view[3][2]);
    p.pixels_ = glm::vec2(static_cast<float>(pixel_width()), static_cast<float>(pixel_height()));
    p.origin_ = glm::vec2(rect_.x * static_cast<float>(CurrentPlatform().screen_width()),
                          rect_.y * static_cast<float>(CurrentPlatform().screen_height()));
    static std::atomic<std::uint64_t> takes{0};
    p.stamp_ = takes.fetch_add(1, std::memory_order_relaxed) + 1;
    last = Projected{true,
                     position,
                     rotation,
                     fov_,
                     ortho_size_,
                     near_,
                     far_,
                     orthographic_,
                     rect_,
                     screen.screen_width(),
                     screen.screen_height(),
                     p};
    return last.projector;
}

glm::vec3 Camera::ScreenProjector::Viewport(const glm::vec3& world) const {
    const glm::vec4 p(world, 1.0f);
    const glm::vec4 clip = worldToClip_ * p;
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    return glm::vec3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, glm::dot(depthRow_, p));
}

glm::vec3 Camera::ScreenProjector::operator()(const glm::vec3& world) const {
    const glm::vec3 v = Viewport(world);
    return glm::vec3(v.x * pixels_.x + origin_.x, v.y * pixels_.y + origin_.y, v.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenProjector()(world); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

physics::Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    const glm::vec3 a = ViewportToWorldPoint(glm::vec3(vp, near_));
    physics::Ray r;
    r.origin = a;
    if (orthographic_) {
        r.direction = object().Forward();
    } else {
        const glm::vec3 b = ViewportToWorldPoint(glm::vec3(vp, near_ + 1.0f));
        r.direction = glm::normalize(b - a);
    }
    return r;
}

physics::Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 vp = ScreenToViewportPoint(glm::vec3(screen, 0.0f));
    return ViewportPointToRay(glm::vec2(vp));
}

}  // namespace engine
