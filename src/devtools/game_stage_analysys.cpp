/*
 * Times a run by the current world's real-time clock and sums damage per unit key; Begin comes
 * first, as it sets the start and clears the sums.
 */
#include "devtools/game_stage_analysys.h"

#include "core/game_world.h"
#include "engine/clock.h"
#include "engine/world.h"

namespace quor {

namespace {

float UnscaledNow() {
    const engine::World* world = GameWorld::Get();
    return world ? world->clock().RealTimeSeconds() : 0.0f;
}

}  // namespace

void GameStageAnalysys::Begin() {
    m_startUnscaledTime = UnscaledNow();
    m_dicUnitInfo.clear();
}

void GameStageAnalysys::End() { m_endUnscaledTime = UnscaledNow(); }

float GameStageAnalysys::GetUnscaleTimeSinceStart() const { return UnscaledNow() - m_startUnscaledTime; }

void GameStageAnalysys::AddHitInfo(const std::string& inUnitInstanceKey, std::int32_t inDamage) {
    // A new key starts at 0, so hits of 5 and 7 leave 12.
    m_dicUnitInfo[inUnitInstanceKey].m_damage += inDamage;
}

}  // namespace quor
