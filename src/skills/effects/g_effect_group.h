#pragma once

// One character-effect record of a figure, as its composer fires it: which pooled effect to show,
// where relative to the figure, when in the motion and for how long.
//
// Main thread only.

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace quor {

class Asset;

struct GEffectGroup {
    std::int32_t tableId = 0;                           // pool key (category CharacterEffect)
    std::shared_ptr<const Asset> effectTemplateObject;  // may be none (not loadable)
    float effectLifeTime = 0.0f;                        // seconds, without a particle system
    float startDelayRate = 0.0f;                        // normalized state time of firing
    glm::vec3 position{0.0f};                           // offset from the figure
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};   // not read
    int layer = -1;          // -1 keeps the template's layers
    bool bWake = false;      // armed
    float startTime = 0.0f;  // not read

    void SetWake(bool b) { bWake = b; }
};

}  // namespace quor
