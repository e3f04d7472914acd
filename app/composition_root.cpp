#include "app/composition_root.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/formula_ai.h"
#include "core/app_mgr.h"
#include "core/resource_mgr.h"
#include "core/ui/popup_services.h"
#include "data/char_data.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/mobile_item_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/native_plugin.h"
#include "engine/real_clock.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "net/dispatch_screen_hooks.h"
#include "net/net_manager.h"
#include "title/platform/samples/brixa_sample_scene.h"

namespace quor {

namespace {

// The delete popup's list of records, through the inventory screens' hook (none without them).
std::vector<DispatchScreenHooks::ItemPtr> DeleteList(FComponent* deletePopup) {
    const auto& d = DispatchScreenHooks::Get();
    return d.deleteList ? d.deleteList(deletePopup) : std::vector<DispatchScreenHooks::ItemPtr>{};
}

void WireAppHooks() {
    auto& h = AppMgr::hooks();
    // The music of a stage scene: the first stage row that names the scene.
    h.stageMusic = [](const std::string& scene) -> std::optional<std::pair<std::string, std::string>> {
        const GameInfo* info = GameInfo::InstanceIfExists();
        const GameTable* table = info ? info->GameTable() : nullptr;
        if (!table) return std::nullopt;
        for (const auto& row : table->Stages)
            if (row.SceneName == scene) return std::make_pair(row.BackMusicName, row.BackEnvName);
        return std::nullopt;
    };
    // Before a game or lobby load: the damage formulas, loaded once for the run.
    h.collectFormulas = [] { FormulaAI::CheckFormulaList(); };
    h.releaseMemory = [] {
        if (ResourceMgr* resources = ResourceMgr::InstanceIfExists()) resources->UnloadUnusedAssets();
    };
}

void WirePopupServices() {
    auto& p = PopupServices::Get();
    p.sendExit = [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->Send_E_C_REQ_EXIT();
    };
    p.sendItemDestroy = [](FComponent* deletePopup) {
        NetManager* net = NetManager::InstanceIfExists();
        if (!net) return;
        const auto list = DeleteList(deletePopup);
        net->Send_E_C_REQ_MOBILE_ITEM_DESTROY(&list);
    };
    p.removeDeleteList = [](FComponent* deletePopup) {
        const GameInfo* info = GameInfo::InstanceIfExists();
        if (info && info->CharData)
            for (const auto& record : DeleteList(deletePopup))
                if (record) info->CharData->RemoveInventory(record);
        if (const auto& clear = DispatchScreenHooks::Get().clearDeleteList) clear(deletePopup);
    };
    p.sendTowerExit = [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->Send_E_C_REQ_INFINITE_TOWER_STAGE_EXIT();
    };
    p.sendDungeonExit = [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->Send_E_C_REQ_DUNGEON_EXIT();
    };
    p.freeModeAccountCharData = [] {
        if (GameInfo* info = GameInfo::Instance()) info->FreeModeAccountCharData(eCLASS_TYPE::CLASS_Warrior);
    };
    p.clearRaidStage = [] {
        if (GameInfo* info = GameInfo::Instance()) info->RaidStage = false;
    };
    p.copyMonsterCorrection = [](int32_t key) {
        GameInfo* info = GameInfo::Instance();
        const ZyrOnlineDataTable* table = info ? info->ZyrOnlineData() : nullptr;
        const auto* row = table ? table->FindMonsterStat(key) : nullptr;
        if (!row) return;
        DungeonMonsterCorrectData& d = info->DungeonMonData;
        d.nMonLevel = row->Level;
        d.nMonHP = row->HP;
        d.nDamageMax = row->damagemax;
        d.nDamageMin = row->damagemin;
        d.nDefense = row->defence;
        d.nAttackRating = row->attackrating;
        d.nSuccessfulBlocking = row->successfulbloking;
    };
    p.forceStopGameServer = [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->ForceStopGameServer();
    };
    p.forceStopMainServer = [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->ForceStopMainServer();
    };
}

}  // namespace

void CompositionRoot::WireSeams() {
    WireAppHooks();
    WirePopupServices();
    // The dispatch's screen hooks all belong to screens of the title, lobby and battle HUD
    // subsystems; they join here as those subsystems arrive.
}

std::unique_ptr<AppBootstrap> CompositionRoot::MakeClient(AppOptions options,
                                                          std::unique_ptr<engine::RealClockSource> clock) {
    auto client = std::make_unique<AppBootstrap>(std::move(options), std::move(clock));
    // The platform SDK's native side of this headless device, behind the Android bridge.
    client->world().AddSystem<engine::NativePlugin>();
    // Scenes no game screen opens, reached only through the executable's --scene.
    BrixaSampleScene::Register(client->world().scenes());
    client->SetWiring([](AppBootstrap&) { WireSeams(); });
    return client;
}

}  // namespace quor
