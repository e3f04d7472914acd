/*
 * Takes a fresh snapshot of the stored service code and region, with defaults, and of the
 * configuration's sample credentials and ids.
 */
#include "platform/samples/sample_settings.h"

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/game_world.h"
#include "engine/settings.h"

namespace quor {

SampleSettings SampleSettings::Read() {
    SampleSettings s;
    const engine::Settings& stored = engine::CurrentSettings();
    s.serviceCode = stored.GetString(kServiceCodeKey, "QAZ139");
    s.region = stored.GetString(kRegionKey, "KR");
    const Config* c = nullptr;
    // AppMgr is asked only once a world exists. Without a world, manager or configuration the
    // credentials and ids stay empty, while service code and region are still filled.
    if (GameWorld::Get())
        if (AppMgr* app = AppMgr::Instance()) c = app->ConfigData();
    if (c) {
        s.clientId = c->BrixaSampleClientId;
        s.clientSecret = c->BrixaSampleClientSecret;
        s.leaderboardId = c->BrixaSampleLeaderboardId;
        s.achievementId1 = c->BrixaSampleAchievementId1;
        s.achievementId2 = c->BrixaSampleAchievementId2;
        s.gameCenterLeaderboardId = c->BrixaSampleGameCenterLeaderboardId;
        s.gameCenterAchievementId = c->BrixaSampleGameCenterAchievementId;
    }
    return s;
}

}  // namespace quor
