/*
 * Links one area with the manager above it in both directions: the player's first touch makes
 * BattleAreaManager advance, and the manager asks here for waves by index and switches the area
 * and its gates.
 */
#include "battle/battle_area.h"

#include <algorithm>

#include "battle/battle_area_manager.h"
#include "battle/battle_spawn_group.h"
#include "engine/object.h"

namespace quor {

BattleSpawnGroup* BattleArea::GetBattleSpawnGroup(int index) const {
    if (index < 0 || index >= static_cast<int>(kSpawnGroupList.size())) return nullptr;
    // A destroyed wave gives null, just as an index past the end does.
    return kSpawnGroupList[static_cast<std::size_t>(index)].Get();
}

void BattleArea::OnBattleArea() {
    object().SetActive(true);
    if (engine::Object* gate = kEnterBarricade.Get()) gate->SetActive(true);
    if (engine::Object* gate = kExitBarricade.Get()) gate->SetActive(true);
}

void BattleArea::OffBattleArea() {
    object().SetActive(false);
    if (engine::Object* gate = kExitBarricade.Get()) gate->SetActive(false);
}

bool BattleArea::IsLiveMonsterArea() const {
    return std::any_of(kSpawnGroupList.begin(), kSpawnGroupList.end(),
                       [](const engine::Ref<BattleSpawnGroup>& r) {
                           const BattleSpawnGroup* g = r.Get();
                           return g && g->IsLiveMonster();
                       });
}

void BattleArea::Clean() {
    // Later waves move up, so an index taken before the call may name another wave afterwards:
    // with waves A, B, C and B destroyed, index 1 gives C.
    kSpawnGroupList.erase(std::remove_if(kSpawnGroupList.begin(), kSpawnGroupList.end(),
                                         [](const engine::Ref<BattleSpawnGroup>& r) { return !r.Get(); }),
                          kSpawnGroupList.end());
}

void BattleArea::OnBegin() {
    _battlemanager = object().GetComponentInParent<BattleAreaManager>(true);
    _activearea = false;
}

void BattleArea::OnContactEnter(const engine::Contact& contact) {
    // The area may be switched on and entered within one step, before its first frame.
    if (!_battlemanager.Get()) _battlemanager = object().GetComponentInParent<BattleAreaManager>(true);
    BattleAreaManager* manager = _battlemanager.Get();
    const engine::Object* other = contact.other.Get();
    if (!manager || !other || !other->CompareTag("Player") || _activearea) return;
    // Set before the call, so that a contact raised while the manager advances does not step the
    // battle twice.
    _activearea = true;
    manager->NextBattleArea();
}

}  // namespace quor
