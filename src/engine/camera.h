#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// A scene camera: it looks along its object's forward (+z) with its object's up, perspective (a
// vertical field of view in degrees) or orthographic (half the view height in world units). It
// draws nothing; it maps between the world and the screen. Screen points are in pixels with the
// origin at the bottom left and y up, over the camera's viewport rectangle (a part of the screen
// in 0..1 units); the screen's size comes from the platform. A screen point's z is the distance in
// front of the camera along its forward axis. Viewport points are the same in 0..1 units.
class Camera : public Cloneable<Camera> {
public:
    // What the camera clears its target to before it would draw.
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
    // Extra textures the camera would render for the shaders (bits).
    enum DepthTextureMode : unsigned { kDepthNone = 0, kDepth = 1, kDepthNormals = 2, kMotionVectors = 4 };
    enum class RenderingPath { UsePlayerSettings, VertexLit, Forward, Deferred };

    // The enabled camera of the first active object tagged "MainCamera", or nullptr.
    static Camera* Main(const World& world);
    // Every enabled camera on an active object, in hierarchy order.
    static std::vector<Camera*> All(const World& world);

    float field_of_view() const { return fov_; }
    void set_field_of_view(float degrees) { fov_ = degrees; }
    bool orthographic() const { return orthographic_; }
    void set_orthographic(bool o) { orthographic_ = o; }
    float orthographic_size() const { return ortho_size_; }
    void set_orthographic_size(float s) { ortho_size_ = s; }
    float near_clip_plane() const { return near_; }
    void set_near_clip_plane(float n) { near_ = n; }
    float far_clip_plane() const { return far_; }
    void set_far_clip_plane(float f) { far_ = f; }
    float depth() const { return depth_; }
    void set_depth(float d) { depth_ = d; }
    // x, y, width, height in 0..1 of the screen.
    const glm::vec4& rect() const { return rect_; }
    void set_rect(const glm::vec4& r) { rect_ = r; }
    // The colour the camera clears its output with (red, green, blue, alpha).
    const glm::vec4& background_color() const { return background_; }
    void set_background_color(const glm::vec4& c) { background_ = c; }
    // The render texture the camera draws into, by name; empty for the screen.
    const std::string& target_texture() const { return target_texture_; }
    void set_target_texture(std::string name) { target_texture_ = std::move(name); }

    ClearFlags clear_flags() const { return clear_flags_; }
    void set_clear_flags(ClearFlags f) { clear_flags_ = f; }
    unsigned depth_texture_mode() const { return depth_texture_mode_; }
    void set_depth_texture_mode(unsigned mode) { depth_texture_mode_ = mode; }
    RenderingPath rendering_path() const { return rendering_path_; }
    void set_rendering_path(RenderingPath p) { rendering_path_ = p; }
    // Draw every object with this shader instead of its own, picked by the value of the objects'
    // shader tag `tag` (an empty tag: every object). An empty shader name turns replacement off.
    void SetReplacementShader(std::string shader, std::string tag) {
        replacement_shader_ = std::move(shader);
        replacement_tag_ = std::move(tag);
    }
    void ResetReplacementShader() { SetReplacementShader({}, {}); }
    const std::string& replacement_shader() const { return replacement_shader_; }
    const std::string& replacement_tag() const { return replacement_tag_; }

    int pixel_width() const;
    int pixel_height() const;
    float aspect() const;

    glm::mat4 projection_matrix() const;
    // World to camera space (looking down -z there, as graphics conventions have it).
    glm::mat4 world_to_camera_matrix() const;
    glm::mat4 camera_to_world_matrix() const;

    // WorldToScreenPoint with the camera's pose, lens and viewport taken once: for many points
    // of one frame (the camera and the screen must not change while it is used).
    class ScreenProjector {
    public:
        // The screen point (z: the distance in front of the camera).
        glm::vec3 operator()(const glm::vec3& world) const;
        glm::vec3 Viewport(const glm::vec3& world) const;
        // Its parts, for a caller that folds them into a conversion of its own: world to clip
        // space; the viewport's size and its origin on the screen, in pixels. The screen point's
        // x is (clip.x / clip.w + 1) / 2 * size.x + origin.x, and so for y.
        const glm::mat4& WorldToClip() const { return worldToClip_; }
        glm::vec2 ViewportPixels() const { return pixels_; }
        glm::vec2 ViewportOrigin() const { return origin_; }
        // The take it comes from: each take by any camera gets a new number, a copy keeps it, so
        // two projectors with one stamp are the same (what is worked out of one holds for both).
        std::uint64_t Stamp() const { return stamp_; }

    private:
        friend class Camera;
        std::uint64_t stamp_ = 0;
        glm::mat4 worldToClip_{1.0f};
        glm::vec4 depthRow_{0.0f};  // world to the distance in front of the camera
        glm::vec2 pixels_{1.0f};
        glm::vec2 origin_{0.0f};
    };
    // Taken again only when the camera's pose, its lens or the screen changed since the last one
    // (the camera keeps it until the next call).
    const ScreenProjector& WorldToScreenProjector() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point, unit direction.
    physics::Ray ScreenPointToRay(const glm::vec2& screen) const;
    physics::Ray ViewportPointToRay(const glm::vec2& viewport) const;

private:
    float fov_ = 60.0f;
    bool orthographic_ = false;
    float ortho_size_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::string target_texture_;
    ClearFlags clear_flags_ = ClearFlags::Skybox;
    glm::vec4 background_{0.19f, 0.3f, 0.47f, 0.0f};
    unsigned depth_texture_mode_ = kDepthNone;
    RenderingPath rendering_path_ = RenderingPath::UsePlayerSettings;
    std::string replacement_shader_;
    std::string replacement_tag_;

    // The last projector and what it was taken from.
    struct Projected {
        bool taken = false;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fov = 0.0f, orthoSize = 0.0f, near = 0.0f, far = 0.0f;
        bool orthographic = false;
        glm::vec4 rect{0.0f};
        int screenWidth = 0, screenHeight = 0;
        ScreenProjector projector;
    };
    mutable Projected projected_;
};

}  // namespace engine
