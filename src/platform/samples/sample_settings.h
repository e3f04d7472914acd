#pragma once

#include <string>

namespace quor {

// What the SDK sample reads at its start: the persisted service code and region (written by its
// region and service-code pages) and the sample's credentials and store ids from the
// configuration.
struct SampleSettings {
    static constexpr const char* kServiceCodeKey = "SERVICE_CODE";
    static constexpr const char* kRegionKey = "BRIXA_REGION";

    std::string serviceCode;  // "QAZ139" when none is stored
    std::string region;       // "KR" when none is stored
    std::string clientId;
    std::string clientSecret;
    std::string leaderboardId;
    std::string achievementId1;
    std::string achievementId2;
    std::string gameCenterLeaderboardId;
    std::string gameCenterAchievementId;

    static SampleSettings Read();
};

}  // namespace quor
