#pragma once

// One mission of a battle (kill count, drop, boss, time limit) with its progress and the HUD
// widgets that show it (filled by the HUD).

#include <cstdint>
#include <string>

#include "battle/battle_area_types.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

struct BattleMission {
    using eMISSIONTYPE = BattleAreaTypes::eMISSIONTYPE;

    // --- scene data (or set by the manager's InitMissions) ---
    std::int32_t kLimitTime = -1;  // seconds; above 0 starts the countdown
    eMISSIONTYPE kMissionType = eMISSIONTYPE::NONE;
    std::int32_t kMissionStringID = -1;
    std::int32_t kSuccessMissionStringID = -1;
    std::int32_t kValue1 = 0;  // DROPITEM: kills per drop; KILLMONSTER, KILLBOSSMONSTER: monster id
    std::int32_t kValue2 = 0;  // the goal count
    std::string kIconName;

    // --- progress ---
    std::int32_t nowmisstion() const { return _nowmisstion; }
    void nowmisstion(std::int32_t v) { _nowmisstion = v; }
    std::int32_t maxmisstion() const { return _maxmisstion; }
    void maxmisstion(std::int32_t v) { _maxmisstion = v; }
    std::int32_t dropkillcount() const { return _dropkillcount; }
    void dropkillcount(std::int32_t v) { _dropkillcount = v; }

    // --- the HUD's widgets ---
    engine::Ref<engine::Object> _kTex;
    engine::Ref<engine::Object> _kMissionBGSpr;
    engine::Ref<engine::Object> _kMissionTextLabel;
    engine::Ref<engine::Object> _kMissionCountLabel;

    std::int32_t _nowmisstion = 0;
    std::int32_t _maxmisstion = 0;
    std::int32_t _dropkillcount = 0;
};

}  // namespace quor
