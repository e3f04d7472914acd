/*
 * Takes a snapshot of which seam members hold a call at the moment of asking. ListSeamSlots walks
 * the live tables one after another, turns each member into a row of seam name, member name and
 * filled flag, and then adds two slots that stand outside the tables. The size assertions tie the
 * hand-written rows to the table declarations, so a table that grows or shrinks stops the build
 * here. Nothing is kept between calls: a seam plugged in later shows only in a new listing.
 */
#include "app/seam_slots.h"

#include <functional>

#include "battle/ai_ctrl.h"
#include "battle/battle_screens.h"
#include "battle/hit_display.h"
#include "battle/stage_scene.h"
#include "core/app_mgr.h"
#include "core/ui/popup_services.h"
#include "data/game_info.h"
#include "lobby/lobby_screen_hooks.h"
#include "net/dispatch_screen_hooks.h"

namespace quor {

namespace {

// Every member of a seam is a std::function, and they all have the same size: a seam that
// gains or loses a member no longer matches its count below, and this file must list it.
constexpr size_t kSlotSize = sizeof(std::function<void()>);
// Each count equals the number of QUOR_SLOT rows its table has in ListSeamSlots. Change count and
// rows together: the assertions compare the count with the size of the table, not with the rows,
// so a raised count without a new row still builds.
constexpr size_t kAppMgrHooks = 19;
constexpr size_t kPopupServices = 16;
constexpr size_t kDispatchScreenHooks = 31;
constexpr size_t kLobbyScreenHooks = 3;
constexpr size_t kBattleScreensHooks = 7;
constexpr size_t kHitDisplayHooks = 3;
constexpr size_t kAICtrlBattleLink = 4;
// Nineteen members must make a struct exactly nineteen std::function objects wide. A plain data
// member or a virtual function would upset the equation too. A renamed member keeps the size, but
// its row below then no longer compiles.
static_assert(sizeof(AppMgr::Hooks) == kAppMgrHooks * kSlotSize, "list every AppMgr::Hooks member below");
static_assert(sizeof(PopupServices) == kPopupServices * kSlotSize, "list every PopupServices member below");
static_assert(sizeof(DispatchScreenHooks) == kDispatchScreenHooks * kSlotSize,
              "list every DispatchScreenHooks member below");
static_assert(sizeof(LobbyScreenHooks) == kLobbyScreenHooks * kSlotSize,
              "list every LobbyScreenHooks member below");
static_assert(sizeof(BattleScreens::Hooks) == kBattleScreensHooks * kSlotSize,
              "list every BattleScreens::Hooks member below");
static_assert(sizeof(HitDisplay::Hooks) == kHitDisplayHooks * kSlotSize,
              "list every HitDisplay::Hooks member below");
static_assert(sizeof(AICtrl::BattleLink) == kAICtrlBattleLink * kSlotSize,
              "list every AICtrl::BattleLink member below");

// The row's name is the member's own token, so the text and the tested member cannot drift apart.
// The conversion of std::function to bool is explicit, hence the cast; it tells whether a target
// is held and does not call it. The macro appends to a local named `out`, which the function using
// it must declare.
#define QUOR_SLOT(table, seam, member) out.push_back({seam, #member, static_cast<bool>(table.member)})

}  // namespace

// A slot is identified by seam and name together: recieveGambleData, for one, stands under both
// PopupServices and DispatchScreenHooks.
std::vector<SeamSlot> ListSeamSlots() {
    std::vector<SeamSlot> out;

    const AppMgr::Hooks& h = AppMgr::hooks();
    const char* app = "AppMgr::Hooks";
    QUOR_SLOT(h, app, stopBGM);
    QUOR_SLOT(h, app, playBGM);
    QUOR_SLOT(h, app, playEnv);
    QUOR_SLOT(h, app, stageMusic);
    QUOR_SLOT(h, app, clearPool);
    QUOR_SLOT(h, app, collectFormulas);
    QUOR_SLOT(h, app, releaseMemory);
    QUOR_SLOT(h, app, getParam);
    QUOR_SLOT(h, app, setParam);
    QUOR_SLOT(h, app, pauseCharacter);
    QUOR_SLOT(h, app, pauseAllCharacters);
    QUOR_SLOT(h, app, clearPoolDestroy);
    QUOR_SLOT(h, app, generatorStageLevel);
    QUOR_SLOT(h, app, selectBattleArea);
    QUOR_SLOT(h, app, battleAreaSelected);
    QUOR_SLOT(h, app, findBattleArea);
    QUOR_SLOT(h, app, prepareUiRoot);
    QUOR_SLOT(h, app, onFrame);
    QUOR_SLOT(h, app, makeItemAnalysis);

    const PopupServices& p = PopupServices::Get();
    const char* pop = "PopupServices";
    QUOR_SLOT(p, pop, sendGambleStart);
    QUOR_SLOT(p, pop, recieveGambleData);
    QUOR_SLOT(p, pop, sendExit);
    QUOR_SLOT(p, pop, sendItemDestroy);
    QUOR_SLOT(p, pop, removeDeleteList);
    QUOR_SLOT(p, pop, sendTowerSync);
    QUOR_SLOT(p, pop, sendTowerExit);
    QUOR_SLOT(p, pop, sendDungeonExit);
    QUOR_SLOT(p, pop, stageLevelSelectBack);
    QUOR_SLOT(p, pop, freeModeAccountCharData);
    QUOR_SLOT(p, pop, clearRaidStage);
    QUOR_SLOT(p, pop, copyMonsterCorrection);
    QUOR_SLOT(p, pop, enchantItemAll);
    QUOR_SLOT(p, pop, forceStopGameServer);
    QUOR_SLOT(p, pop, forceStopMainServer);
    QUOR_SLOT(p, pop, endBattle);

    const DispatchScreenHooks& d = DispatchScreenHooks::Get();
    const char* dis = "DispatchScreenHooks";
    QUOR_SLOT(d, dis, accountListDeSelect);
    QUOR_SLOT(d, dis, updatePushNotification);
    QUOR_SLOT(d, dis, deletePushTag);
    QUOR_SLOT(d, dis, setRequestedAPI);
    QUOR_SLOT(d, dis, initLobbyCharRT);
    QUOR_SLOT(d, dis, enableLobbyStageCamera);
    QUOR_SLOT(d, dis, redressLobbyCharacter);
    QUOR_SLOT(d, dis, sortInventoryRefresh);
    QUOR_SLOT(d, dis, onEquipment);
    QUOR_SLOT(d, dis, clearEnchantBackup);
    QUOR_SLOT(d, dis, deleteList);
    QUOR_SLOT(d, dis, clearDeleteList);
    QUOR_SLOT(d, dis, setStrItemLevel);
    QUOR_SLOT(d, dis, setStrFailedDesc);
    QUOR_SLOT(d, dis, showMixSuccessResult);
    QUOR_SLOT(d, dis, mixerCloseButtonEnable);
    QUOR_SLOT(d, dis, setMixFailedTexts);
    QUOR_SLOT(d, dis, updateConsumeItem);
    QUOR_SLOT(d, dis, addReward);
    QUOR_SLOT(d, dis, updateRewardResult);
    QUOR_SLOT(d, dis, addTowerReward);
    QUOR_SLOT(d, dis, updateTowerRewardResult);
    QUOR_SLOT(d, dis, showTowerFailedResult);
    QUOR_SLOT(d, dis, recieveGambleData);
    QUOR_SLOT(d, dis, clearGambleHistory);
    QUOR_SLOT(d, dis, addGambleHistory);
    QUOR_SLOT(d, dis, gambleAnswered);
    QUOR_SLOT(d, dis, clearRanking);
    QUOR_SLOT(d, dis, addRanking);
    QUOR_SLOT(d, dis, setRankTime);
    QUOR_SLOT(d, dis, updateRankingResult);

    const LobbyScreenHooks& l = LobbyScreenHooks::Get();
    const char* lob = "LobbyScreenHooks";
    QUOR_SLOT(l, lob, playStageClip);
    QUOR_SLOT(l, lob, enableStageCamera);
    QUOR_SLOT(l, lob, setConfirmPushState);

    const BattleScreens::Hooks& b = BattleScreens::hooks();
    const char* bat = "BattleScreens::Hooks";
    QUOR_SLOT(b, bat, hasStagePopup);
    QUOR_SLOT(b, bat, isOpen);
    QUOR_SLOT(b, bat, showResult);
    QUOR_SLOT(b, bat, gameUIUpdate);
    QUOR_SLOT(b, bat, consumeCount);
    QUOR_SLOT(b, bat, playMainPanelClip);
    QUOR_SLOT(b, bat, addMissionEffect);

    const HitDisplay::Hooks& hd = HitDisplay::hooks();
    const char* hit = "HitDisplay::Hooks";
    // StageRun puts its own counter in front of this call, so during a run the slot reads as
    // filled whatever was there before.
    QUOR_SLOT(hd, hit, addDamage);
    QUOR_SLOT(hd, hit, addHP);
    QUOR_SLOT(hd, hit, delHP);

    const AICtrl::BattleLink& ai = AICtrl::Link();
    const char* link = "AICtrl::BattleLink";
    QUOR_SLOT(ai, link, movePos);
    QUOR_SLOT(ai, link, updateMovePos);
    QUOR_SLOT(ai, link, playerDied);
    QUOR_SLOT(ai, link, pressConsumable);

    // These last two are single slots outside the tables, so no size assertion guards them;
    // another of this sort has to be added by hand.
    out.push_back({"StageScene", "screenBuilder", StageScene::HasScreenBuilder()});
    out.push_back({"GameInfo", "pushSwitch", static_cast<bool>(GameInfo::GetPushSwitch())});
    return out;
}

#undef QUOR_SLOT

}  // namespace quor
