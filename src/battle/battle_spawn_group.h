#pragma once

// One wave of a battle area: an ordered list of monster slots.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class BattleSpawnPoint;

// One pending spawn of a wave (a value record, copied into and out of the manager's queue).
struct spawnInfo {
    engine::Ref<BattleSpawnPoint> sp;
    float createTime = 0.0f;  // game time the wave started, plus the creation delay
    float delay = 0.0f;       // the slot's index in the wave times the stagger step
    bool isCreated = false;
    // The same two times in the clock's microseconds: the spawn is decided on these, so a
    // stagger of 0.3 s is due on the frame that reaches it, whatever the float rounding.
    std::int64_t createMicros = 0;
    std::int64_t delayMicros = 0;
    std::int32_t wave = 0;  // which wave start queued it (the manager's count)
};

class BattleSpawnGroup : public engine::Cloneable<BattleSpawnGroup> {
public:
    // --- scene data ---
    std::vector<engine::Ref<BattleSpawnPoint>> kSpawnPointList;
    // Tower only: real-time seconds before the next wave may start (from the floor row).
    float spawnDelayTime = 0.0f;

    // One entry per slot: created at game time now + createDelay, slot k staggered by k * delay.
    std::vector<spawnInfo> SpawnMonster(float delay, float createDelay);
    // The live monster of the first slot that has one, or none.
    engine::Object* GetObjectLiveMonster() const;
    bool IsLiveMonster() const { return GetObjectLiveMonster() != nullptr; }
    // Drops destroyed slots from the list.
    void Clean();
};

}  // namespace quor
