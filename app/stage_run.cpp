/*
 * Plays a dungeon stage frame by frame and gathers what happened into one Outcome. Begin sets up
 * the client's shared state, hooks into the hit display and the battle result, and asks for the
 * scene. Step then runs a frame, after which WatchBattle picks up the battle, the generator and
 * the player as they appear. The result listener fills in the result, and Step adds the overlay's
 * tally for that same frame and returns false from then on. The listeners capture this object and
 * the hooks are shared by the process, so runs must not overlap.
 */
#include "app/stage_run.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "app/app_bootstrap.h"
#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "battle/self_ctrl.h"
#include "battle/skill_info.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/ui/ui_parameter.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/item_support.h"
#include "data/zyr_account_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/object.h"
#include "engine/settings.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_object_panel.h"

namespace quor {

namespace {

// The minimum time of the load, as the stage entry holds it.
constexpr float kSceneMinTime = 3.5f;

// None leaves the switch and shares the last return with a value that has no case.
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

}  // namespace

// Either component may be missing and is then skipped without a report. The player controller goes
// off before the AI goes on, so the change itself does not leave both working the character.
void StageRun::TurnOnAutoPlay(engine::Object& character) {
    if (auto* self = character.GetComponent<SelfCtrl>()) self->SetEnabled(false);
    if (auto* ai = character.GetComponent<AICtrl>()) {
        ai->SetEnabled(true);
        ai->AIMODE(AICtrl::AIMode::Mission);
    }
}

// False means not yet rather than failed: WatchBattle asks again after each frame until this
// returns true, and then stops asking.
bool StageRun::PressAutoToggle(engine::Object& player) {
    engine::World& w = app_.world();
    if (!w.Find(kAutoToggle)) {
        // A battle scene without its HUD (the screens left out): the switch the toggle would make.
        TurnOnAutoPlay(player);
        return true;
    }
    const AppMgr* app = AppMgr::InstanceIfExists();
    // The toggle acts for the character the HUD holds, so the press waits until that is this
    // player.
    if (!app || app->MyControlObject.Get() != &player) return false;
    // The toggle shows the state it is in: its manual button, pressed, selects automatic play.
    std::string manual_path(kAutoToggle);
    manual_path += "/Manual";
    engine::Object* manual = w.Find(manual_path);
    auto* button = manual ? manual->GetComponent<engine::ui::Button>() : nullptr;
    if (!button || !button->IsActiveAndEnabled()) return false;
    // Down, up and click follow the order a pointer would give. If Click returns false, the whole
    // press is repeated after the next frame.
    button->Press(true);
    button->Press(false);
    return button->Click();
}

namespace {

// A worn bow picks the animator's override controller by its kind (8 the A set's, 9 the B set's):
// a bow of the other kind is changed for the first bow of the class that has the set's kind, so the
// controller and the skill set agree.
void FitBowToSkillSet(CharData& record, std::int32_t classBType, const ZyrOnlineDataTable& items) {
    constexpr int kBowType = 4;
    const int kind = classBType == 1 ? 9 : 8;
    for (PartData& part : record.AttachPart) {
        if (part.ItemType != kBowType) continue;
        const auto* worn = items.FindItem(part.ItemType, part.ItemIndex);
        // An item the table does not know is left alone, as is a bow that already fits.
        if (!worn || worn->ItemKindB == kind) continue;
        // The first fitting row in table order wins; with none, the worn bow stays.
        for (const auto& row : items.Items)
            if (row.Type == kBowType && row.ItemKindB == kind &&
                ItemSupport::IsClassItem(record.BaseClass, row)) {
                part.ItemIndex = row.ItemIndex;
                part.ItemSlot = row.ItemSlot;
                part.data = nullptr;
                break;
            }
    }
}

}  // namespace

StageRun::StageRun(AppBootstrap& app, int stage, bool autoPlay, eCLASS_TYPE playerClass,
                   std::int32_t classBType)
    : app_(app), stage_(stage), autoPlay_(autoPlay), playerClass_(playerClass), classBType_(classBType) {}

StageRun::~StageRun() {
    BattleScreens::SetListener(nullptr);
    // The controller belongs to the player's character and may be gone before the run is, so it is
    // reached through its handle.
    if (QUORSkillController* skills = skills_.Get()) skills->SetLaunchListener(nullptr);
    if (shownHit_) HitDisplay::hooks().addDamage = std::move(shownHit_);
}

bool StageRun::ParseClass(const std::string& text, eCLASS_TYPE* cls, std::int32_t* classBType,
                          std::string* error) {
    const auto lower = [](std::string t) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; the cast to unsigned char prevents that.
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    // Without a colon, find gives npos and substr(0, npos) is the whole text: "Archer" becomes the
    // name "archer" with variant 0.
    const std::size_t colon = text.find(':');
    const std::string name = lower(text.substr(0, colon));
    std::int32_t variant = 0;
    if (colon != std::string::npos) {
        const std::string set = lower(text.substr(colon + 1));
        // The set is checked before the name. "archer:" fails here with an empty set, and
        // "archer:a:b" with the set "a:b", as only the first colon splits.
        if (set != "a" && set != "b") {
            if (error) *error = "the skill set after the colon is A or B";
            return false;
        }
        variant = set == "b" ? 1 : 0;
    }
    for (const auto& [type, templateName] : CharacterGeneratorCtrl::ClassTypeToTemplateNameDic()) {
        // CLASS_All stands for no single class, so it cannot be chosen by name. The outputs are
        // written only on a match, and each may be null.
        if (type == eCLASS_TYPE::CLASS_All || lower(templateName) != name) continue;
        if (cls) *cls = type;
        if (classBType) *classBType = variant;
        return true;
    }
    if (error) *error = "no class named " + text.substr(0, colon);
    return false;
}

// The tables and the stage are checked before the first setting is written. The scene load comes
// last, so the settings and listeners are in place when the scene starts.
bool StageRun::Begin(std::string* error) {
    AppMgr* appMgr = AppMgr::Instance();
    GameInfo* info = GameInfo::Instance();
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!appMgr || !appMgr->ConfigData() || !table) {
        if (error) *error = "the client has no game tables";
        return false;
    }
    // The stage number is matched with the BattleAreaManager column; the row's ID is a separate
    // key, used below for the monster strength.
    const auto row = std::find_if(table->Stages.begin(), table->Stages.end(),
                                  [this](const auto& r) { return r.BattleAreaManager == stage_; });
    if (row == table->Stages.end()) {
        if (error) *error = fmt::format("no stage {}", stage_);
        return false;
    }
    // A dungeon stage, fought by the test character of the class, against the stage's monster
    // strength (what the game server's enter answer carries online).
    appMgr->ConfigData()->GameType = eGameType::ZyrQira2;
    if (!info->TestAccountCharData(playerClass_) || !info->CharData) {
        if (error) *error = "no test character of that class";
        return false;
    }
    if (const ZyrOnlineDataTable* zyr = info->ZyrOnlineData())
        FitBowToSkillSet(*info->CharData, classBType_, *zyr);
    info->CopyMonsterStat(row->ID);
    auto& params = UIParameter::Instance();
    using P = UIParameter::EParamType;
    // The parameter counts from zero: stage 1 is stored as 0.
    params.SetParameter(P::Select_StageLevel, static_cast<std::int32_t>(stage_ - 1));
    // The HUD restores its automatic-play toggle from this setting: an earlier run must not
    // decide this one.
    engine::CurrentSettings().Delete("AutoPlay");
    info->SetStartGame(false);
    // Every hit the battle shows is counted on its way to the screens.
    if (!shownHit_) {
        shownHit_ = HitDisplay::hooks().addDamage;
        HitDisplay::hooks().addDamage = [this](engine::Object* target, std::int32_t damage,
                                               HitDisplay::DamageType kind) {
            ++outcome_.hits;
            if (shownHit_) shownHit_(target, damage, kind);
        };
    }
    BattleScreens::SetListener([this](const BattleScreens::Result& r) {
        // Only the first result counts; a later one must not overwrite it.
        if (outcome_.decided) return;
        outcome_.decided = true;
        outcome_.result = r.dungeonWin;
        // Entries and units are kept apart: 22 rewards of 2 items each give rewards 22 and
        // rewardUnits 44.
        outcome_.rewards = static_cast<std::int32_t>(r.rewards.size());
        outcome_.rewardUnits = 0;
        for (const auto& reward : r.rewards) outcome_.rewardUnits += reward.nRewardItemsCount;
        outcome_.coins = std::max(r.coins, 0);
        // Without a seen battle start there is no start time to subtract, so the time is 0 rather
        // than the clock's full reading.
        outcome_.seconds = started_ ? app_.world().clock().GameTimeSeconds() - startTime_ : 0.0;
        if (BattleAreaManager* m = BattleAreaManager::Current()) {
            // The log is copied, so the outcome keeps it after the battle's scene has gone.
            outcome_.events = m->EventLog();
            outcome_.kills = CountKills(outcome_.events);
        }
    });
    if (!appMgr->LoadScene(row->SceneName, SCENETYPE::GAME, kSceneMinTime)) {
        if (error) *error = "the scene " + row->SceneName + " could not be loaded";
        return false;
    }
    return true;
}

// A line counts once however often it holds the text, and the space after "died" is part of the
// match.
std::int32_t StageRun::CountKills(const std::vector<std::string>& events) {
    return static_cast<std::int32_t>(std::count_if(events.begin(), events.end(), [](const std::string& e) {
        return e.find("died ") != std::string::npos;
    }));
}

void StageRun::WatchBattle() {
    BattleAreaManager* manager = BattleAreaManager::Current();
    // The start is latched: the clock is read after the first frame that shows this state, and
    // later frames leave it alone.
    if (!started_ && manager && manager->battleState == BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) {
        started_ = true;
        startTime_ = app_.world().clock().GameTimeSeconds();
    }
    // The generator is kept by handle and looked for again only once it is gone (a new scene).
    CharacterGeneratorCtrl* generator = generator_.Get();
    if (!generator || !generator->object().ActiveInHierarchy()) {
        generator = app_.world().FindComponent<CharacterGeneratorCtrl>();
        generator_ = generator;
    }
    engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr;
    // Until the generator has a player, everything below waits for a later frame.
    if (!player) return;
    if (!playerSeen_) {
        playerSeen_ = true;
        WatchPlayer(*player);
    }
    if (autoPlay_ && !autoPlayOn_) autoPlayOn_ = PressAutoToggle(*player);
    // The status is looked up again when its handle is empty or the player is another object; the
    // empty test must come first, because the second one dereferences the handle.
    if (!playerStatus_ || &playerStatus_->object() != player)
        playerStatus_ = player->GetComponent<CharacterStatus>();
    // A maximum below 1 gives no usable percentage, so that frame is passed over. Rates of 80, 62
    // and 75 leave 62, and a negative rate counts as 0.
    if (const CharacterStatus* status = playerStatus_.Get(); status && status->MAX_HP() >= 1)
        outcome_.hpLowPercent = std::min(outcome_.hpLowPercent, std::max(status->HPRate(), 0));
}

void StageRun::WatchPlayer(engine::Object& player) {
    using B = CharacterActionStateTypes::ClassBType;
    // Only the B set is switched to; for A the character's state is left untouched.
    if (auto* state = player.GetComponent<CharacterActionState>(); state && classBType_ == 1)
        state->CharacterClassBType(B::BType);
    QUORSkillController* skills = player.GetComponent<QUORSkillController>();
    if (!skills) return;
    skills_ = skills;
    skills->SetLaunchListener([this](const SkillInfo& skill) {
        ++outcome_.launchesByIndex[skill.SkillIndex];
        // The linear search keeps the order of first casts: Smash, Bash, Smash gives Smash 2, Bash
        // 1. Skills that share a name share an entry here but stay apart by index in
        // launchesByIndex.
        auto it = std::find_if(outcome_.skillsCast.begin(), outcome_.skillsCast.end(),
                               [&](const auto& e) { return e.first == skill.name; });
        if (it == outcome_.skillsCast.end())
            outcome_.skillsCast.emplace_back(skill.name, 1);
        else
            ++it->second;
    });
}

bool StageRun::Step() {
    if (outcome_.decided) return false;
    // The result listener can fire inside this call, which is why `decided` is tested again
    // afterwards. When the client ends, the frame is not watched.
    if (!app_.StepFrame()) return false;
    WatchBattle();
    // The overlay as the frame that decided the result left it (the last kill's bar removed).
    if (outcome_.decided)
        if (const GameUIManager* game = GameUIManager::Instance())
            if (const auto* overlay = game->GetUI<UIObjectPanel>(GameUIManager::kObjectPanel)) {
                // Copied only on the deciding frame, so these stay 0 in an undecided run or one
                // without the overlay.
                outcome_.numbers = overlay->tally().numbers;
                outcome_.barsMade = overlay->tally().barsMade;
                outcome_.barsRemoved = overlay->tally().barsRemoved;
                outcome_.barsLeft = overlay->BarsAlive();
            }
    return !outcome_.decided;
}

void StageRun::Play(std::int64_t maxFrames) {
    // The limit is tested before Step, so a maxFrames of 0 runs no frame.
    for (std::int64_t i = 0; i < maxFrames && Step(); ++i) {}
}

std::string StageRun::ResultLine() const {
    if (!outcome_.decided) return fmt::format("quor: stage {}: undecided, kills {}", stage_, outcome_.kills);
    std::string skills;
    for (const auto& [name, count] : outcome_.skillsCast)
        skills += fmt::format("{}{} x{}", skills.empty() ? "" : ", ", name, count);
    // Units per reward is a whole-number average: 44 / 22 prints 2, and so does 45 / 22. With no
    // rewards, the test avoids a division by zero.
    return fmt::format(
        "quor: stage {}: {}, kills {}, time {:.2f} s, rewards {} x {}, coins {}, hp low {} %, skills {}",
        stage_, ResultName(outcome_.result), outcome_.kills, outcome_.seconds, outcome_.rewards,
        outcome_.rewards > 0 ? outcome_.rewardUnits / outcome_.rewards : 0, outcome_.coins,
        outcome_.hpLowPercent, skills.empty() ? "none" : skills);
}

// The hits come from the counter set in Begin, the other figures from the overlay itself, so
// comparing them shows whether each hit got its number.
std::string StageRun::OverlayLine() const {
    return fmt::format("quor: stage {} overlay: {} numbers for {} hits, {} bars made, {} removed, {} left",
                       stage_, outcome_.numbers, outcome_.hits, outcome_.barsMade, outcome_.barsRemoved,
                       outcome_.barsLeft);
}

}  // namespace quor
