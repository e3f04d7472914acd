#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace quor {

// The play bot's run timing: the unscaled time of a run's start and end, and a damage table per
// unit that nothing fills today.
class GameStageAnalysys {
public:
    enum class EventCode : int { EC_DAMAGE = 0 };

    struct UnitInfo {
        std::uint32_t id = 0;
        std::int32_t m_damage = 0;
    };

    // The run starts now (unscaled time); the unit table is emptied.
    void Begin();
    void End();
    // Unscaled seconds from the start to now.
    float GetUnscaleTimeSinceStart() const;
    // Adds the damage to the unit's total, making its entry on the first hit.
    void AddHitInfo(const std::string& inUnitInstanceKey, std::int32_t inDamage);

    float m_startUnscaledTime = 0.0f;
    float m_endUnscaledTime = 0.0f;
    std::map<std::string, UnitInfo> m_dicUnitInfo;
};

}  // namespace quor
