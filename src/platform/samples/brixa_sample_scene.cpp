#include "platform/samples/brixa_sample_scene.h"

#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "platform/brixa_callback_host.h"
#include "platform/samples/login_screen.h"
#include "platform/samples/main_screen.h"
#include "platform/samples/sample_pages.h"

namespace quor {

void BrixaSampleScene::Build(engine::World& world) {
    BrixaCallbackHost::Create(world);
    // The pages come before the main page, so the main page's start messages are what the log
    // shows first; the log draws last, at the bottom.
    world.CreateObject("Login")->AddComponent<LoginScreen>();
    world.CreateObject("Push")->AddComponent<PushScreen>();
    world.CreateObject("Contents")->AddComponent<ContentsScreen>();
    world.CreateObject("Log")->AddComponent<LogScreen>();
    world.CreateObject("PlayGameService")->AddComponent<PlayGameServiceScreen>();
    world.CreateObject("GameCenter")->AddComponent<GameCenterScreen>();
    world.CreateObject("ChangeLocation")->AddComponent<ChangeLocationScreen>();
    world.CreateObject("ChangeService")->AddComponent<ChangeServiceScreen>();
    world.CreateObject(MainScreen::kObjectName)->AddComponent<MainScreen>();
    world.CreateObject(ResultLog::kObjectName)->AddComponent<ResultLog>();
}

void BrixaSampleScene::Register(engine::SceneManager& scenes) { scenes.Register(kSceneName, &Build); }

}  // namespace quor
