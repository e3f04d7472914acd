#pragma once

// One monster slot of a wave. Its object's position and rotation are the spawn position and
// facing; the monster made for it is lent to the slot while alive.

#include <cstdint>

#include "battle/battle_area_types.h"
#include "battle/stage_manager.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class BattleSpawnPoint : public engine::Cloneable<BattleSpawnPoint> {
public:
    using eSpawnObjectType = BattleAreaTypes::eSpawnObjectType;

    BattleSpawnPoint() = default;
    // A copy starts empty: the monster of the original stays the original's.
    BattleSpawnPoint(const BattleSpawnPoint& other);
    ~BattleSpawnPoint() override;

    // --- scene data ---
    std::int32_t kMonsterID = 1;  // GameTable Monster row ID
    std::int32_t kDir = 0;        // yaw in degrees; 0: turn to face the player
    eSpawnObjectType type = eSpawnObjectType::Normal;

    // Seconds a freshly made monster waits before its AI acts (set to 0.5 when the slot spawns).
    float CREATE_DELAY() const { return kCreateDelay; }
    void CREATE_DELAY(float v) { kCreateDelay = v; }
    float kCreateDelay = 1.0f;

    // The live monster of this slot; none when empty or dead.
    engine::Object* kMonsterObj() const { return slot_.kMonsterObj.Get(); }

    // Makes the slot's monster through the stage manager (position, facing, id and type from
    // this slot); none when it cannot be made.
    engine::Object* CreateMonster(StageManager& stage);

    void OnDestroyed() override;

private:
    StageManager::SpawnSlot slot_;
    engine::Ref<StageManager> stage_;
};

}  // namespace quor
