#pragma once

// One battle area: an ordered list of waves with its entry and exit gates. The player entering
// its trigger advances the battle to it.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class BattleAreaManager;
class BattleSpawnGroup;

class BattleArea : public engine::Cloneable<BattleArea> {
public:
    // --- scene data ---
    engine::Ref<engine::Object> kEnterBarricade;  // gate objects (with a Barricade), may be none
    engine::Ref<engine::Object> kExitBarricade;
    std::vector<engine::Ref<BattleSpawnGroup>> kSpawnGroupList;

    // The wave or none (index below 0 or past the end).
    BattleSpawnGroup* GetBattleSpawnGroup(int index) const;
    // Switches the area object on, then its entry and exit gates when present.
    void OnBattleArea();
    // Switches the area object off, then its exit gate.
    void OffBattleArea();
    // True when any wave has a live monster.
    bool IsLiveMonsterArea() const;
    // Drops destroyed waves from the list.
    void Clean();

    bool activearea() const { return _activearea; }
    BattleAreaManager* battlemanager() const { return _battlemanager.Get(); }

    void OnBegin() override;
    void OnContactEnter(const engine::Contact& contact) override;
    void OnContactExit(const engine::Contact&) override {}

private:
    bool _activearea = false;
    engine::Ref<BattleAreaManager> _battlemanager;
};

}  // namespace quor
