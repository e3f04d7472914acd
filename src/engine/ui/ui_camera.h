#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/physics/raycast_hit.h"
#include "engine/same_bits.h"
#include "engine/ui/pose_chain.h"

namespace engine::ui {

// An orthographic camera that looks at a widget tree along -z. One world unit is one design
// pixel of the root above the camera (or one screen pixel when there is none); the camera's
// object position is the world point at the screen centre. Screen positions have their origin at
// the bottom left, y up. Cameras with higher depth are asked first; the event mask says which
// object layers (bit = 1 << layer) it sends pointer events to.
class UiCamera : public Cloneable<UiCamera> {
public:
    int Depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    std::uint32_t EventMask() const { return event_mask_; }
    void SetEventMask(std::uint32_t mask) { event_mask_ = mask; }
    bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (event_mask_ & (1u << static_cast<unsigned>(layer))) != 0;
    }

    glm::vec2 ScreenSize() const;
    // ScreenToWorld with the camera's position and its root's scale taken once: for many points
    // of one frame.
    class ScreenMapping {
    public:
        glm::vec2 operator()(glm::vec2 screen) const {
            return origin_ + (screen - halfScreen_) * unitsPerPixel_;
        }
        // World units of one screen pixel (on either axis).
        float UnitsPerPixel() const { return unitsPerPixel_; }
        // The camera's world z (its plane) as the mapping was taken.
        float Depth() const { return depth_; }
        // The same mapping, bit for bit (what is worked out of one holds for the other).
        bool SameAs(const ScreenMapping& other) const { return SameBits(*this, other); }

    private:
        friend class UiCamera;
        glm::vec2 origin_{0.0f};
        float depth_ = 0.0f;
        glm::vec2 halfScreen_{0.0f};
        float unitsPerPixel_ = 1.0f;
    };
    static_assert(sizeof(ScreenMapping) == 6 * sizeof(float), "compared by its bits: no padding");
    ScreenMapping ScreenToWorldMapping() const;

    glm::vec2 ScreenToWorld(glm::vec2 screen) const;
    glm::vec2 WorldToScreen(glm::vec2 world) const;
    // The ray through a screen point along -z, for physics queries against colliders of the
    // interface (the on-screen joystick). Like the camera's view it reaches both sides of the
    // camera's plane: it starts kRayDepth units before it.
    physics::Ray ScreenPointToRay(glm::vec2 screen) const;
    static constexpr float kRayDepth = 10000.0f;

private:
    float UnitsPerPixel() const;

    int depth_ = 0;
    std::uint32_t event_mask_ = 0xFFFFFFFFu;
    // The camera's world position as ScreenToWorldMapping last took it, and the poses it came from.
    mutable PoseChain poses_;
    mutable glm::vec3 position_{0.0f};
};

}  // namespace engine::ui
