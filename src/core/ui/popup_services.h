#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Component;
}

namespace quor {

class FComponent;

// What the generic popups' OK actions need of subsystems that plug in later: the connection
// manager's requests, the player state and the screens of the lobby, inventory and battle
// scenes. The popups find the screens by name themselves and hand them over; an absent entry
// means its subsystem is not there yet and that step does nothing.
struct PopupServices {
    // Roulette: the gamble-start request with the panel's board type and the ignore flag 1
    // (server connection on), or the panel's own gamble with the result id and the random flag.
    std::function<void(FComponent* roulettePanel)> sendGambleStart;
    std::function<void(FComponent* roulettePanel, int32_t resultId, bool random)> recieveGambleData;
    // The exit request (leave the game server for the character selection).
    std::function<void()> sendExit;
    // Item destruction: the request with the delete popup's list (connection on), or, offline,
    // each listed item removed from the current character's inventory and the list cleared.
    std::function<void(FComponent* deletePopup)> sendItemDestroy;
    std::function<void(FComponent* deletePopup)> removeDeleteList;
    // Leaving a battle online: the tower synchronisation of the battle area with a kill count,
    // the tower-stage exit request, the dungeon exit request.
    std::function<void(engine::Component* battleArea, int32_t killCount)> sendTowerSync;
    std::function<void()> sendTowerExit;
    std::function<void()> sendDungeonExit;
    // Free mode: the stage selection's back action; the free-mode character (Warrior class);
    // clearing the raid-stage flag; copying the monster-statistics row with the key into the
    // dungeon monster correction (nothing when the row is absent).
    std::function<void(FComponent* stageLevelSelect)> stageLevelSelectBack;
    std::function<void()> freeModeAccountCharData;
    std::function<void()> clearRaidStage;
    std::function<void(int32_t key)> copyMonsterCorrection;
    // The inventory's enhance-all.
    std::function<void(FComponent* inventoryPopup)> enchantItemAll;
    // The final notice: stop both connections at once.
    std::function<void()> forceStopGameServer;
    std::function<void()> forceStopMainServer;
    // The tower's free-mode end: the battle area ends its battle.
    std::function<void(engine::Component* battleArea)> endBattle;

    static PopupServices& Get();
};

}  // namespace quor
