// The consumables of a stage fought online on the real client, against a loopback game peer: an
// area's finish report counts the potions used on the HUD's buttons, the finish answer's
// remaining counts come back onto the buttons, and the next report counts only the later uses.

#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "app/app_bootstrap.h"
#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_main_panel.h"
#include "modes/ui_item_btn_unit.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"
#include "support/composed_client.h"
#include "support/online_client.h"

namespace {

using quor::PacketType;

constexpr std::int32_t C(PacketType t) { return static_cast<std::int32_t>(t); }

class OnlineConsumables : public ::testing::Test, protected testsupport::OnlineClient {
protected:
    OnlineConsumables()
        : OnlineClient([this] { client.RunFrames(1); }), client("online-consumables", Options()) {}
    ~OnlineConsumables() override { StopServers(quor::NetManager::InstanceIfExists()); }

    // Online, with the main server at the fake main peer (which answers nothing).
    quor::AppOptions Options() const {
        return testsupport::ComposedClient::OnlineOptions(main.Host(), main.Port());
    }
    static quor::UIItemBtnUnit* Button(int i) {
        quor::GameUIManager* game = quor::GameUIManager::Instance();
        auto* hud = game ? game->GetUI<quor::UIGameMainPanel>(quor::UIGameMainPanel::kName) : nullptr;
        return hud ? hud->kItemBtnList[static_cast<std::size_t>(i)].Get() : nullptr;
    }
    // The battle has sent the finish report of that area (its log says so).
    static bool FinishSent(int zone) {
        const auto* m = quor::BattleAreaManager::Current();
        if (!m) return false;
        const std::string line = "dungeon finish zone " + std::to_string(zone) + " ";
        return std::any_of(m->EventLog().begin(), m->EventLog().end(),
                           [&](const std::string& e) { return e.find(line) != std::string::npos; });
    }
    static std::vector<quor::MSG_E_C_REQ_DUNGEON_FINISH> Finishes(const testsupport::FakeGamePeer& peer) {
        std::vector<quor::MSG_E_C_REQ_DUNGEON_FINISH> out;
        for (const auto& f : ReceivedOf(peer, PacketType::E_C_REQ_DUNGEON_FINISH))
            if (auto m = quor::NetUtil::PtrToStructure<quor::MSG_E_C_REQ_DUNGEON_FINISH>(f))
                out.push_back(*m);
        return out;
    }

    testsupport::ComposedClient client;
};

TEST_F(OnlineConsumables, FinishReportsCountUsesAndTheAnswersCountsComeBackToTheButtons) {
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::AppMgr* app = quor::AppMgr::Instance();
    app->ConfigData()->GameType = quor::eGameType::ZyrQira2;
    quor::GameInfo* info = quor::GameInfo::Instance();
    ASSERT_TRUE(info->TestAccountCharData(quor::eCLASS_TYPE::CLASS_Warrior));
    const int held = info->CharData->GetMobileDatasInvenItemCount(quor::eConsumeItem::LifePotion);
    const int heldMana = info->CharData->GetMobileDatasInvenItemCount(quor::eConsumeItem::ManaPotion);
    ASSERT_GT(held, 3);
    ConnectGame();
    ASSERT_FALSE(HasFatalFailure());

    const auto enter = DungeonEnterAnswer(1, 1);
    ASSERT_FALSE(enter.empty());
    game.Answer(C(PacketType::E_C_REQ_DUNGEON_ENTER), enter);
    // The server keeps what the first report says is left: two life potions and one mana potion
    // fewer.
    auto finish = quor::NetUtil::NewMessage<quor::MSG_E_S_ANS_DUNGEON_FINISH>();
    finish.btResult = 1;
    finish.btZoneIndex = 1;
    finish.wRemainLifePotionCount = static_cast<std::uint16_t>(held - 2);
    finish.wRemainManaPotionCount = static_cast<std::uint16_t>(heldMana - 1);
    finish.wRemainPowerScrollCount = 50;
    finish.wRemainDefenseScrollCount = 50;
    game.Answer(C(PacketType::E_C_REQ_DUNGEON_FINISH), {*quor::NetUtil::BuildFrame(finish)});

    ASSERT_TRUE(quor::NetManager::Instance()->Send_E_C_REQ_DUNGEON_ENTER(1));
    engine::World& world = client.app().world();
    ASSERT_TRUE(Pump([&] {
        const auto* m = quor::BattleAreaManager::Current();
        return m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START && Button(0);
    }));
    const auto* generator = world.FindComponent<quor::CharacterGeneratorCtrl>();
    engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr;
    ASSERT_NE(player, nullptr);
    // Sturdy, with mana to spare: the automatic play drinks nothing of itself.
    quor::CharacterStatus* status = player->GetComponent<quor::CharacterActionState>()->Status();
    status->MAX_HP(2'000'000'000);
    status->MAX_MP(2'000'000'000);
    ASSERT_EQ(Button(0)->COUNT(), held);
    // Two life potions (the second after the cooldown) and one mana potion on the buttons.
    Button(0)->OnClickItem();
    Button(1)->OnClickItem();
    ASSERT_TRUE(Pump([&] { return Button(0)->IsOnItem(); }));
    Button(0)->OnClickItem();
    ASSERT_EQ(Button(0)->COUNT(), held - 2);
    quor::StageRun::TurnOnAutoPlay(*player);

    // The first area's finish counts them. After the frame that sends it the game stands still
    // until the peer's answer is in, as a prompt server's would be by the next frame: frames run
    // meanwhile for a slow peer thread could end the second area before the answer.
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!FinishSent(1) && std::chrono::steady_clock::now() < wallLimit) client.RunFrames(1);
    ASSERT_TRUE(AwaitAnswerQueued(game, PacketType::E_C_REQ_DUNGEON_FINISH, 1));
    auto reports = Finishes(game);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].btZoneIndex, 1);
    EXPECT_EQ(reports[0].btUseHealPotion, 2);
    EXPECT_EQ(reports[0].btUseManaPotion, 1);
    EXPECT_EQ(reports[0].btUseScrollOfDamage, 0);
    // The answer's counts, on the inventory and the buttons.
    ASSERT_TRUE(Pump([&] {
        return info->CharData->GetMobileDatasInvenItemCount(quor::eConsumeItem::LifePotion) == held - 2;
    }));
    EXPECT_EQ(Button(0)->COUNT(), held - 2);
    EXPECT_EQ(Button(1)->COUNT(), heldMana - 1);
    EXPECT_EQ(Button(0)->kText->Text(), std::to_string(held - 2));
    // One more use: the next finish counts it alone.
    ASSERT_TRUE(Pump([&] { return Button(0)->IsOnItem(); }));
    Button(0)->OnClickItem();
    while (!FinishSent(2) && std::chrono::steady_clock::now() < wallLimit) client.RunFrames(1);
    ASSERT_TRUE(AwaitAnswerQueued(game, PacketType::E_C_REQ_DUNGEON_FINISH, 2));
    reports = Finishes(game);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].btZoneIndex, 2);
    EXPECT_EQ(reports[1].btUseHealPotion, 1);
    EXPECT_EQ(reports[1].btUseManaPotion, 0);
}

}  // namespace
