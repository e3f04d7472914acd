/*
 * Turns a release of mouse button 0 into a destination for the agent. PickGround takes the mouse
 * position through a widget test, a physics ray and a navigation mesh sample, and leaves the
 * result in targetpos for OnFrame to pass on. A failure at any of these steps keeps the former
 * targetpos and sends the agent nothing.
 */
#include "devtools/nav_mesh_test.h"

#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"

namespace quor {

void NavMeshTest::OnBegin() { navagent = object().GetComponent<engine::nav::NavMeshAgent>(); }

void NavMeshTest::OnFrame() {
    const engine::Input* in = world().GetSystem<engine::Input>();
    // PickGround stands last so that the ray is cast only in a frame with a button release.
    if (!in || !in->GetMouseButtonUp(0) || !PickGround()) return;
    if (engine::nav::NavMeshAgent* agent = navagent.Get()) agent->SetDestination(targetpos);
}

bool NavMeshTest::PickGround() {
    // With no event system, or with nothing hovered, the click counts as one on the scene.
    if (const auto* events = world().FindComponent<engine::ui::EventSystem>())
        if (const engine::Object* hovered = events->Hovered(); hovered && hovered->name() != "UIRoot")
            return false;
    const engine::Input* in = world().GetSystem<engine::Input>();
    const engine::Camera* camera = engine::Camera::Main(world());
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    const auto* navigation = world().GetSystem<engine::nav::Navigation>();
    if (!in || !camera || !physics || !navigation) return false;
    const int ground = physics->layers().FromName("Ground");
    // A negative layer number must not reach MaskOf, so the pick ends here.
    if (ground < 0) return false;
    engine::physics::RaycastHit hit;
    if (!physics->Raycast(camera->ScreenPointToRay(in->mouse_position()), &hit, engine::physics::kInfinity,
                          engine::physics::Layers::MaskOf(ground)))
        return false;
    engine::nav::NavMeshHit sample;
    if (!navigation->SamplePosition(hit.point, kSampleDistance, &sample, kAreaMask)) return false;
    targetpos = sample.position;
    return true;
}

}  // namespace quor
