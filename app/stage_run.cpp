#include "app/stage_run.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/app_bootstrap.h"
#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/character_generator_ctrl.h"
#include "battle/self_ctrl.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/ui/ui_parameter.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/zyr_account_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

namespace {

// The minimum time of the load, as the stage entry holds it.
constexpr float kSceneMinTime = 3.5f;

const char* ResultName(eDungeonWin r) {
    switch (r) {
        case eDungeonWin::Win:
            return "win";
        case eDungeonWin::Lose:
            return "loss";
        case eDungeonWin::None:
            break;
    }
    return "none";
}

// What the HUD's automatic-play switch does on the player's character: the AI controller works it
// in mission mode, the player controller rests.
void TurnOnAutoPlay(engine::Object& character) {
    if (auto* self = character.GetComponent<SelfCtrl>()) self->SetEnabled(false);
    if (auto* ai = character.GetComponent<AICtrl>()) {
        ai->SetEnabled(true);
        ai->AIMODE(AICtrl::AIMode::Mission);
    }
}

}  // namespace

StageRun::StageRun(AppBootstrap& app, int stage, bool autoPlay, eCLASS_TYPE playerClass)
    : app_(app), stage_(stage), autoPlay_(autoPlay), playerClass_(playerClass) {}

StageRun::~StageRun() { BattleScreens::SetListener(nullptr); }

bool StageRun::Begin(std::string* error) {
    AppMgr* appMgr = AppMgr::Instance();
    GameInfo* info = GameInfo::Instance();
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!appMgr || !appMgr->ConfigData() || !table) {
        if (error) *error = "the client has no game tables";
        return false;
    }
    const auto row = std::find_if(table->Stages.begin(), table->Stages.end(),
                                  [this](const auto& r) { return r.BattleAreaManager == stage_; });
    if (row == table->Stages.end()) {
        if (error) *error = fmt::format("no stage {}", stage_);
        return false;
    }
    // A dungeon stage, fought by the test character of the class, against the stage's monster
    // strength (what the game server's enter answer carries online).
    appMgr->ConfigData()->GameType = eGameType::ZyrQira2;
    if (!info->TestAccountCharData(playerClass_)) {
        if (error) *error = "no test character of that class";
        return false;
    }
    if (const ZyrOnlineDataTable* zyr = info->ZyrOnlineData()) {
        if (const auto* stat = zyr->FindMonsterStat(row->ID)) {
            DungeonMonsterCorrectData& c = info->DungeonMonData;
            c.nMonLevel = stat->Level;
            c.nMonHP = stat->HP;
            c.nDamageMin = stat->damagemin;
            c.nDamageMax = stat->damagemax;
            c.nDefense = stat->defence;
            c.nAttackRating = stat->attackrating;
            c.nSuccessfulBlocking = stat->successfulbloking;
        }
    }
    auto& params = UIParameter::Instance();
    using P = UIParameter::EParamType;
    params.SetParameter(P::Select_StageLevel, static_cast<std::int32_t>(stage_ - 1));
    info->SetStartGame(false);
    BattleScreens::SetListener([this](const BattleScreens::Result& r) {
        if (outcome_.decided) return;
        outcome_.decided = true;
        outcome_.result = r.dungeonWin;
        outcome_.rewards = static_cast<std::int32_t>(r.rewards.size());
        outcome_.rewardUnits = 0;
        for (const auto& reward : r.rewards) outcome_.rewardUnits += reward.nRewardItemsCount;
        outcome_.coins = std::max(r.coins, 0);
        outcome_.seconds = started_ ? app_.world().clock().GameTimeSeconds() - startTime_ : 0.0;
        if (BattleAreaManager* m = BattleAreaManager::Current()) {
            outcome_.events = m->EventLog();
            outcome_.kills = static_cast<std::int32_t>(
                std::count_if(outcome_.events.begin(), outcome_.events.end(),
                              [](const std::string& e) { return e.find("died ") != std::string::npos; }));
        }
    });
    if (!appMgr->LoadScene(row->SceneName, SCENETYPE::GAME, kSceneMinTime)) {
        if (error) *error = "the scene " + row->SceneName + " could not be loaded";
        return false;
    }
    return true;
}

void StageRun::WatchBattle() {
    BattleAreaManager* manager = BattleAreaManager::Current();
    if (!started_ && manager && manager->battleState == BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) {
        started_ = true;
        startTime_ = app_.world().clock().GameTimeSeconds();
    }
    if (autoPlay_ && !autoPlayOn_) {
        const auto* generator = app_.world().FindComponent<CharacterGeneratorCtrl>();
        if (engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr) {
            TurnOnAutoPlay(*player);
            autoPlayOn_ = true;
        }
    }
}

bool StageRun::Step() {
    if (outcome_.decided) return false;
    if (!app_.StepFrame()) return false;
    WatchBattle();
    return !outcome_.decided;
}

void StageRun::Play(std::int64_t maxFrames) {
    for (std::int64_t i = 0; i < maxFrames && Step(); ++i) {}
}

std::string StageRun::ResultLine() const {
    if (!outcome_.decided) return fmt::format("quor: stage {}: undecided, kills {}", stage_, outcome_.kills);
    return fmt::format("quor: stage {}: {}, kills {}, time {:.2f} s, rewards {} x {}, coins {}", stage_,
                       ResultName(outcome_.result), outcome_.kills, outcome_.seconds, outcome_.rewards,
                       outcome_.rewards > 0 ? outcome_.rewardUnits / outcome_.rewards : 0, outcome_.coins);
}

}  // namespace quor
