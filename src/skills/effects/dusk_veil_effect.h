#pragma once

// The dusk-veil object: fired at a target it turns from its offset point to the target, moves
// onto it, lives for the length of its animator's clip and brightens from nothing to its main
// colour over that life; while moving it leaves an after-image of its model every trailTime
// seconds (a fresh copy whose Vanish fades and ends it). Consecutive effects of the whole run
// turn by 70 degrees plus a random +-35 (angleInc, shared and never reset).
//
// Main thread only.

#include <string>

#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class DuskVeilEffect : public engine::Cloneable<DuskVeilEffect> {
public:
    void FireProjectile(engine::Object* t);

    // Moves n toward target by a times the frame time without passing it.
    float IncrementTowards(float n, float target, float a) const;
    // A descendant of that name, depth first; none when absent.
    static engine::Object* FindChildByName(const std::string& name, engine::Object* root);

    void OnBegin() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

    engine::Ref<engine::Object> targetTransform;
    engine::Ref<engine::Object> modelObject;
    engine::Ref<engine::Object> posObject;  // not read
    bool isMoving = true;
    float createTime_ = 0.0f;
    float trailTime = 0.03f;
    float nowTime = 0.0f;
    float lifeTime = 0.0f;
    glm::vec4 mainColor{0.328125f, 0.18359375f, 0.0f, 1.0f};

    static float angleInc;

private:
    void SetSkinColor(engine::Object& root, const glm::vec4& c);
};

}  // namespace quor
