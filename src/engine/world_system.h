#pragma once

#include <cstdint>
#include <type_traits>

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

// The stages of the frame a system joins: bits of the callbacks class T overrides. A callback T
// leaves as it is names WorldSystem's own member (`&T::OnInput` is then a
// `void (WorldSystem::*)()`); one that cannot be seen (declared private in T) counts as overridden.
enum SystemStage : std::uint32_t {
    kInputStage = 1u << 0,
    kPhysicsStage = 1u << 1,
    kContactsStage = 1u << 2,
    kAnimationStage = 1u << 3,
    kLateStage = 1u << 4,
};

template <class T>
constexpr std::uint32_t SystemStagesOf() {
    using Plain = void (WorldSystem::*)();
    std::uint32_t m = 0;
    if (!requires { requires std::is_same_v<decltype(&T::OnInput), Plain>; }) m |= kInputStage;
    if (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), Plain>; }) m |= kPhysicsStage;
    if (!requires { requires std::is_same_v<decltype(&T::OnContacts), Plain>; }) m |= kContactsStage;
    if (!requires { requires std::is_same_v<decltype(&T::OnAnimation), Plain>; }) m |= kAnimationStage;
    if (!requires { requires std::is_same_v<decltype(&T::OnLateFrame), Plain>; }) m |= kLateStage;
    return m;
}

}  // namespace engine
