// Answers dispatched per second through NetManager::TranslateGameProtocol on the real handlers:
// the one-record inventory notification (the most frequent answer while items change), the
// whole-inventory notification with 40 records, and the character statistics. The world holds
// the app manager, the player state on the data set's tables, a character with 40 items and the
// inventory scene's screen manager with its inventory popup.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_mgr.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "core/ui/f_component.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/item_types.h"
#include "engine/world.h"
#include "lobby/inventory_ui_manager.h"
#include "net/net_frame.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"

namespace {

using namespace quor;

// Times NetManager::TranslateGameProtocol on prebuilt frames. Each benchmark builds one NetFrame
// outside the timed loop and hands it to Run, which takes the manager from World(). The setup is a
// function-local static, built on the first call and shared by the benchmarks, so what one of them
// changes in the character is still there for the next. kItems is both the number of items given
// to the character and the number of records in the full notification.
constexpr int kItems = 40;

class Screen : public FComponent {
public:
    Screen() : FComponent(TYPE::Popup) {}
};

struct Setup {
    std::unique_ptr<engine::World> world;
    NetManager* net = nullptr;

    // Each source is in place before its user: the config loader before AppMgr::Instance(), the
    // table source before GameInfo::Instance(), and the character's tables before its items are
    // added.
    Setup() {
        AppMgr::SetConfigLoader([](std::string*) -> std::optional<Config> {
            Config c;
            c.GameType = eGameType::ZyrQira2;
            return c;
        });
        world = std::make_unique<engine::World>();
        GameWorld::Set(world.get());
        AppMgr::Instance()->SetSceneType(SCENETYPE::INVENTORY);
        GameInfo::SetTableAssetSource(
            GameInfo::FolderTableSource(std::string(QUOR_ASSETS_DIR) + "/bundles/system"));
        GameInfo* info = GameInfo::Instance();
        info->CharData = std::make_shared<CharData>(1, eCLASS_TYPE::CLASS_Warrior, 10, "bench");
        // The tables stay owned by the player state, which outlives the run.
        info->CharData->SetTables(
            std::shared_ptr<const GameTable>(info->GameTable(), [](const GameTable*) {}),
            std::shared_ptr<const ZyrOnlineDataTable>(info->ZyrOnlineData(),
                                                      [](const ZyrOnlineDataTable*) {}));
        // Fills indices 0 to 39, with the first argument of GetItemNum going round from 7 to 11.
        for (int i = 0; i < kItems; ++i) info->CharData->AddInventory(i, GetItemNum(7 + i % 5, 64), 0, 1, 0);
        engine::Object* mgr = world->CreateObject("InventoryUIManager");
        auto* inv = mgr->AddComponent<InventoryUIManager>();
        world->CreateObject("InventoryPopup", mgr)->AddComponent<Screen>();
        inv->RegisterScreens();
        net = NetManager::Instance();
    }
    // The world is destroyed first and GameWorld cleared right after, so no pointer to the
    // destroyed world stays behind there.
    ~Setup() {
        world.reset();
        GameWorld::Set(nullptr);
        AppMgr::SetConfigLoader(nullptr);
    }
};

Setup& World() {
    static Setup s;
    return s;
}

void Run(benchmark::State& state, const NetFrame& frame) {
    NetManager* net = World().net;
    bool ok = true;
    for (auto _ : state) {
        // The &= keeps a single refusal until after the loop, where it marks the whole benchmark
        // as failed.
        ok &= net->TranslateGameProtocol(frame);
        benchmark::ClobberMemory();
    }
    if (!ok) state.SkipWithError("an answer was refused");
    state.SetItemsProcessed(state.iterations());
    state.counters["answers/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InventoryOne(benchmark::State& state) {
    // Index 20 lies inside the 40 that Setup filled. It was given GetItemNum(7, 64) there, as 20 %
    // 5 is 0, so this record brings another item number; from the second pass on the same record
    // arrives again.
    MobileItemPacketData r{static_cast<uint16_t>(kItems / 2), static_cast<uint16_t>(GetItemNum(8, 99)), 3, 1,
                           1};
    const NetFrame frame =
        NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE>(), r);
    Run(state, frame);
}
BENCHMARK(BM_InventoryOne);

void BM_InventoryAll(benchmark::State& state) {
    auto msg = NetUtil::NewMessage<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
    // Has to equal the number of records pushed below; both come from kItems.
    msg.wMobileItemCount = kItems;
    std::vector<MobileItemPacketData> records;
    for (int i = 0; i < kItems; ++i)
        records.push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(GetItemNum(7 + i % 5, 64)), 0, 1,
                           static_cast<uint8_t>(i < 5 ? 1 : 0)});
    const NetFrame frame = NetUtil::BuildFrame(msg, records);
    Run(state, frame);
}
BENCHMARK(BM_InventoryAll);

void BM_CharacterStatus(benchmark::State& state) {
    auto msg = NetUtil::NewMessage<MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS>();
    msg.nHP = 1000;
    const NetFrame frame = NetUtil::BuildFrame(msg);
    Run(state, frame);
}
BENCHMARK(BM_CharacterStatus);

}  // namespace

BENCHMARK_MAIN();
