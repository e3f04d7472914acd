// The real composition root: every seam slot is filled or waits, on the list, for a named later
// subsystem; the slots it fills act on the client's own state.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/seam_slots.h"
#include "battle/formula_ai.h"
#include "core/app_mgr.h"
#include "core/ui/popup_services.h"
#include "data/char_data.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/mobile_item_data.h"
#include "net/dispatch_screen_hooks.h"
#include "platform/utils.h"
#include "seam_waiting_list.h"
#include "support/composed_client.h"

namespace {

const apptest::WaitingSlot* Waiting(const quor::SeamSlot& s) {
    for (const auto& w : apptest::kSeamWaitingList)
        if (w.seam == s.seam && w.slot == s.slot) return &w;
    return nullptr;
}

TEST(CompositionRoot, EverySeamSlotIsFilledOrWaitsForALaterSubsystem) {
    testsupport::ComposedClient client("seams");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    client.RunFrames(3);

    const std::vector<quor::SeamSlot> slots = quor::ListSeamSlots();
    ASSERT_FALSE(slots.empty());
    std::set<std::pair<std::string, std::string>> known;
    for (const auto& s : slots) {
        known.insert({s.seam, s.slot});
        const apptest::WaitingSlot* w = Waiting(s);
        if (s.filled) {
            EXPECT_EQ(w, nullptr)
                << s.seam << "::" << s.slot
                << " is filled now: take it off the waiting list (tests/app/seam_waiting_list.h)";
        } else {
            EXPECT_NE(w, nullptr) << s.seam << "::" << s.slot
                                  << " is empty in the composition root and on no waiting list";
            if (w) {
                EXPECT_TRUE(w->subsystem >= 4 && w->subsystem <= 9) << s.seam << "::" << s.slot;
            }
        }
    }
    for (const auto& w : apptest::kSeamWaitingList)
        EXPECT_TRUE(known.count({std::string(w.seam), std::string(w.slot)}))
            << w.seam << "::" << w.slot << " on the waiting list is no slot of any seam";
}

TEST(CompositionRoot, TheFilledSlotsActOnTheClientsState) {
    testsupport::ComposedClient client("filled");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    client.RunFrames(2);
    quor::GameInfo* info = quor::GameInfo::Instance();
    ASSERT_NE(info, nullptr);
    auto& h = quor::AppMgr::hooks();
    auto& p = quor::PopupServices::Get();

    // Stage music from the stage table; no row, no music.
    const auto stage = h.stageMusic("stage01");
    ASSERT_TRUE(stage.has_value());
    EXPECT_EQ(stage->first, "BGM_FIELD_CINDRAL");
    EXPECT_EQ(stage->second, "SFX_ENV_WIND");
    EXPECT_FALSE(h.stageMusic("tower02").has_value()) << "the tower scenes have no stage row";

    // The damage formulas of the game table, collected once before a game load.
    quor::FormulaAI::ClearSkillFormulaList();
    h.collectFormulas();
    EXPECT_FALSE(quor::FormulaAI::skillformulas().empty());

    // The free-mode character, the raid flag and the tower's monster correction.
    p.freeModeAccountCharData();
    ASSERT_NE(info->CharData, nullptr);
    EXPECT_EQ(info->CharData->BaseClass, quor::eCLASS_TYPE::CLASS_Warrior);
    info->RaidStage = true;
    p.clearRaidStage();
    EXPECT_FALSE(info->RaidStage);
    p.copyMonsterCorrection(3);
    EXPECT_EQ(info->DungeonMonData.nMonLevel, 4);
    EXPECT_EQ(info->DungeonMonData.nMonHP, 3);
    EXPECT_EQ(info->DungeonMonData.nSuccessfulBlocking, 3);
    p.copyMonsterCorrection(99);  // no such row: nothing changes
    EXPECT_EQ(info->DungeonMonData.nMonLevel, 4);

    // The platform's push calls: without the SDK's receiver in the scene the call does not go
    // out and is answered at once as a failure, so the request-in-flight flag is cleared.
    auto& d = quor::DispatchScreenHooks::Get();
    d.setRequestedAPI(true);
    EXPECT_TRUE(quor::Utils::RequestedAPI);
    int answers = 0;
    d.updatePushNotification("12345", [&](bool ok, const std::string&) {
        ++answers;
        EXPECT_FALSE(ok);
        d.setRequestedAPI(false);
    });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(quor::Utils::RequestedAPI);
    bool pushAnswered = false;
    quor::GameInfo::GetPushSwitch()(false, false, true, false,
                                    [&](const quor::GameInfo::PushSwitchAnswer& a) {
                                        pushAnswered = true;
                                        EXPECT_FALSE(a.success);
                                        EXPECT_FALSE(a.errorDescription.empty());
                                    });
    EXPECT_TRUE(pushAnswered);

    // The requests need a connection manager; offline there is none and nothing happens.
    p.sendExit();
    p.sendDungeonExit();
    p.sendTowerExit();
    p.forceStopGameServer();
    p.forceStopMainServer();
}

TEST(CompositionRoot, ARunEndsWithItsSummaryLine) {
    testsupport::ComposedClient client("summary");
    ASSERT_TRUE(client.Start());
    client.RunFrames(30);
    const std::string line = client.app().SummaryLine();
    EXPECT_EQ(
        line.rfind(
            "quor: run ended: 30 frames, game time 1.000 s, scene \"Title\" (TITLE), seed 7, player state ",
            0),
        0u)
        << line;
    const std::string digest = quor::AppBootstrap::PlayerStateDigest();
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(line.substr(line.size() - 16), digest);
    quor::GameInfo::Instance()->CharData->Level += 1;
    EXPECT_NE(quor::AppBootstrap::PlayerStateDigest(), digest) << "the digest follows the player state";
}

}  // namespace
