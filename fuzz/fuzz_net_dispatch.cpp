// Arbitrary answers into both dispatchers of the connection manager, each on a fresh state: a new
// world, app manager, player state and connection manager for every input. The first byte chooses
// the scene, the game type and whether a character exists; the rest is one plain frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "net/net_answers.h"
#include "net/net_frame.h"
#include "net/net_manager.h"
#include "net/state_answers.h"

namespace {

using namespace quor;

constexpr SCENETYPE kScenes[] = {SCENETYPE::NONE, SCENETYPE::TITLE, SCENETYPE::LOBBY, SCENETYPE::INVENTORY,
                                 SCENETYPE::GAME};

// The answer readers on their own, whatever the dispatchers do with the result.
void ReadAll(std::span<const std::uint8_t> frame) {
    (void)ReadDungeonRewardAnswer(frame);
    (void)ReadGambleHistoryAnswer(frame);
    (void)ReadInventoryOneAnswer(frame);
    (void)ReadTowerFinishAnswer(frame);
    (void)ReadTowerRankingAnswer(frame);
    (void)ReadRegisteredSlotsAnswer(frame);
    (void)ReadRegCharacterAnswer(frame);
    (void)ReadCharacterListAnswer(frame);
    (void)ReadCharacterAnswer(frame);
    (void)ReadMobileItemInfoAnswer(frame, eGameType::ZyrQira2);
    (void)ReadMobileItemInfoAnswer(frame, eGameType::DivazudeDevud);
    (void)ReadInventoryAllAnswer(frame);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LogSink::Instance().SetSwitches({});
    GameInfo::SetTableAssetSource([](std::string_view) { return std::optional<std::string>(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    const std::vector<std::uint8_t> frame(data + 1, data + size);
    ReadAll(frame);

    Config config;
    config.GameType = (choice & 0x08) ? eGameType::DivazudeDevud : eGameType::ZyrQira2;
    config.ConnectServer = eServerType::SocketServer;
    AppMgr::SetConfigLoader([config](std::string*) -> std::optional<Config> { return config; });
    engine::Settings settings;
    engine::SetCurrentSettings(&settings);
    {
        auto world = std::make_unique<engine::World>();
        GameWorld::Set(world.get());
        UIParameter::Instance().ClearParameter();
        AppMgr* app = AppMgr::Instance();
        app->SetSceneType(kScenes[choice % 5]);
        GameInfo* info = GameInfo::Instance();
        if (choice & 0x10) info->CharData = std::make_shared<CharData>();
        NetManager* net = NetManager::Instance();
        if (choice & 0x20) {
            net->TranslateMainProtocol(NetFrame(frame));
        } else {
            net->TranslateGameProtocol(NetFrame(frame));
        }
        world.reset();
        GameWorld::Set(nullptr);
    }
    engine::SetCurrentSettings(nullptr);
    UIParameter::Instance().ClearParameter();
    AppMgr::SetConfigLoader(nullptr);
    LogSink::Instance().Clear();
    return 0;
}
