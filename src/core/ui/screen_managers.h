#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"

namespace quor {

class FComponent;
class FManager;

// The live screen managers, by name. A manager enters when it is created and leaves when it is
// destroyed; a later manager of the same name takes the name over, and the earlier one leaving
// then changes nothing. Code below a scene's screens reaches a manager and its screens through
// these names without knowing the manager's type; opening and closing go through the manager's
// virtual ShowUI and HideUI, so a manager's own forms of them apply.
class ScreenManagers {
public:
    // The scene screen managers' names.
    static constexpr std::string_view kLobby = "LobbyUIManager";
    static constexpr std::string_view kInventory = "InventoryUIManager";
    static constexpr std::string_view kInventoryEffect = "InventoryEffectUIManager";
    static constexpr std::string_view kGame = "GameUIManager";
    static constexpr std::string_view kDivazudeDevudGameEffect = "DivazudeDevudGameEffectUIManager";

    // The live manager of that name; nullptr when none is there or it is being destroyed.
    static FManager* Find(std::string_view manager);
    // The handle kept for that name (empty without one): Find answers its target unless that is
    // gone or being destroyed.
    static engine::Ref<FManager> Entry(std::string_view manager);
    // Moves on whenever a manager enters or leaves: until it does, every name keeps its entry.
    static std::uint64_t Changes();

    // The open screens of every live manager: each registered screen whose object is active in
    // the hierarchy, by object path, sorted.
    static std::vector<std::string> OpenScreens();

    static void Enter(std::string_view manager, FManager& instance);
    // Leaves only when the name still belongs to that instance.
    static void Leave(std::string_view manager, const FManager& instance);

    // The manager's registered screen; nullptr without the manager or the screen.
    static FComponent* GetUI(std::string_view manager, std::string_view screen);
    // The manager's two-argument ShowUI (its own default animation); nullptr without the manager.
    static FComponent* ShowUI(std::string_view manager, const std::string& screen, float waitTime = 0.0f);
    static FComponent* ShowUI(std::string_view manager, const std::string& screen, float waitTime,
                              bool animate);
    static FComponent* HideUI(std::string_view manager, const std::string& screen);
};

}  // namespace quor
