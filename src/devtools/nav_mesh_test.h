#pragma once

// A test script: a click on the ground (the layer "Ground") sends the object's navigation agent to
// the nearest walkable point within 1 unit of it. Clicks over a widget other than the root widget
// "UIRoot" are ignored.

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine::nav {
class NavMeshAgent;
}

namespace quor {

class NavMeshTest : public engine::Component {
public:
    static constexpr float kSampleDistance = 1.0f;
    static constexpr int kAreaMask = 1;

    engine::Ref<engine::nav::NavMeshAgent> navagent;
    glm::vec3 targetpos{0.0f};

    void OnBegin() override;
    void OnFrame() override;
    // The ground point under the mouse into targetpos; false over another widget, off the ground
    // or away from the navigation mesh.
    bool PickGround();
};

}  // namespace quor
