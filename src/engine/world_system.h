#pragma once

namespace engine {

class World;

// An engine system (collision, navigation, animation, cameras, input) that joins the frame at its
// fixed stages. Systems are owned by the World, run in the order they were added, before the stage
// hooks of the same stage, and outlive every object of the world.
class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    // First thing in the frame.
    virtual void OnInput() {}
    // Each physics step, after the OnPhysicsStep of every component.
    virtual void OnPhysicsStep() {}
    // Each physics step, after OnPhysicsStep of every system (contacts: enter, stay, exit).
    virtual void OnContacts() {}
    // After OnFrame, routines and delayed calls; before OnLateFrame.
    virtual void OnAnimation() {}
    // After the OnLateFrame of every component.
    virtual void OnLateFrame() {}

    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace engine
