#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object.h"

namespace engine::ui {

// The local poses of an object and of each of its parents, as last seen. An object's world
// matrix, position and rotation depend on nothing else, so what was taken of them stays current
// while Changed() answers false.
class PoseChain {
public:
    // Whether the poses of `o` and its parents differ from those seen last (or none were seen);
    // they are kept for the next call. Poses are compared by their bits: a change that leaves
    // the same values (-0 for 0) counts as one.
    bool Changed(const Object& o) {
        bool changed = false;
        std::size_t i = 0;
        for (const Object* at = &o; at; at = at->Parent(), ++i) {
            const Pose now{at->LocalPosition(), at->LocalRotation(), at->LocalScale()};
            if (i == poses_.size()) {
                poses_.push_back(now);
                changed = true;
            } else if (std::memcmp(&poses_[i], &now, sizeof(Pose)) != 0) {
                poses_[i] = now;
                changed = true;
            }
        }
        if (i != poses_.size()) {
            poses_.resize(i);
            changed = true;
        }
        return changed;
    }

private:
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    static_assert(sizeof(Pose) == 10 * sizeof(float), "compared by its bits: no padding");
    std::vector<Pose> poses_;
};

}  // namespace engine::ui
