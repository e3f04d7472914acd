/*
 * Turns a wave's slot list into timed spawn records and tells whether a monster of the wave still
 * lives. A slot's place in the list sets its turn, so list order matters; the monsters themselves
 * are not made here.
 */
#include "battle/battle_spawn_group.h"

#include <algorithm>

#include "battle/battle_spawn_point.h"
#include "engine/clock.h"
#include "engine/world.h"

namespace quor {

std::vector<spawnInfo> BattleSpawnGroup::SpawnMonster(float delay, float createDelay) {
    std::vector<spawnInfo> out;
    const engine::Clock& clock = world().clock();
    const std::int64_t now = clock.FrameGameTimeMicros();  // the frame's time, also inside a physics step
    const std::int64_t create = now + engine::Clock::ToMicros(createDelay);
    out.reserve(kSpawnPointList.size());
    // Destroyed slots are not skipped: each still gets a record and uses up its stagger step,
    // unless Clean ran before.
    for (std::size_t k = 0; k < kSpawnPointList.size(); ++k) {
        spawnInfo info;
        info.sp = kSpawnPointList[k];
        info.createTime = engine::Clock::ToSeconds(now) + createDelay;
        info.delay = delay * static_cast<float>(k);
        info.createMicros = create;
        // Multiplied in double before the conversion: with a delay of 0.3, slot 2 gets about
        // 600,000 microseconds.
        info.delayMicros = engine::Clock::ToMicros(static_cast<double>(delay) * static_cast<double>(k));
        out.push_back(info);
    }
    return out;
}

engine::Object* BattleSpawnGroup::GetObjectLiveMonster() const {
    for (const auto& ref : kSpawnPointList)
        if (const BattleSpawnPoint* sp = ref.Get())
            if (engine::Object* m = sp->kMonsterObj()) return m;
    return nullptr;
}

void BattleSpawnGroup::Clean() {
    // The remaining slots keep their order, but those behind a removed one move up and get a
    // shorter stagger.
    kSpawnPointList.erase(std::remove_if(kSpawnPointList.begin(), kSpawnPointList.end(),
                                         [](const engine::Ref<BattleSpawnPoint>& r) { return !r.Get(); }),
                          kSpawnPointList.end());
}

}  // namespace quor
