/*
 * Plays stages without a player on a client that is already started, and reports how each run
 * went. Begin chooses the game type and listens for battle results; each Step then runs one client
 * frame, lets Drive make the next move through the menus, and lets Watch check that something
 * still changes. The battle listener stores rewards, outcome and kills, and the bot's run listener
 * joins them with its own data into a Run and clears them for the next. Play repeats Step and
 * prints the finished lines.
 */
#include "app/autoplay_run.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/app_bootstrap.h"
#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/character_generator_ctrl.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/config_types.h"
#include "core/ui/f_component.h"
#include "devtools/bot_tester.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "lobby/lobby_ui_manager.h"
#include "title/title.h"
#include "title/title_auto_start.h"

namespace quor {

namespace {

// The slot's number is the last part of its object path, so slot 1 ends in `List/1`.
const std::string kSlotPath =
    "UI Root/LobbyUIManager/AccountListPopup/List/" + std::to_string(AutoplayRun::kWarriorSlot);
constexpr const char* kStartPath = "UI Root/LobbyUIManager/AccountListPopup/BtnStart";
constexpr const char* kAutoToggleName = "GameMainPanel/RT/Root/AutoToggle";

}  // namespace

AutoplayRun::AutoplayRun(AppBootstrap& app, Options options) : app_(app), options_(options) {}

// Both listeners capture `this` and would be left dangling if they stayed registered. The bot is
// looked up without creating one.
AutoplayRun::~AutoplayRun() {
    BattleScreens::SetListener(nullptr);
    if (BotTester* bot = BotTester::InstanceIfExists()) bot->SetRunListener(nullptr);
}

void AutoplayRun::Begin() {
    if (AppMgr* app = AppMgr::Instance(); app && app->ConfigData())
        app->ConfigData()->GameType = options_.tower ? eGameType::DivazudeDevud : eGameType::ZyrQira2;
    TitleAutoStart::Install(app_.world());
    // The battle HUD restores its automatic-play switch from this setting: 0 plays automatically.
    engine::CurrentSettings().SetInt("AutoPlay", 0);
    BattleScreens::SetListener([this](const BattleScreens::Result& r) {
        rewards_ = static_cast<std::int32_t>(r.rewards.size());
        // The battle's own outcome as it ended: a tower floor lost offline still opens its result
        // on the second view, where the bot reads a win.
        won_ = r.dungeonWin == eDungeonWin::Win;
        // Reset first, so that a missing battle manager leaves 0 and not the previous battle's
        // count.
        kills_ = 0;
        if (BattleAreaManager* m = BattleAreaManager::Current()) kills_ = StageRun::CountKills(m->EventLog());
    });
    // The watchdog counts from here; left at 0 it would charge the run with time that passed
    // before Begin.
    lastProgress_ = app_.world().clock().RealTimeSeconds();
}

void AutoplayRun::AutoPlayWithoutHud() {
    // The HUD's automatic-play switch restores the "AutoPlay" setting; a battle scene without the
    // switch gets automatic play the way the switch gives it.
    const auto* generator = app_.world().FindComponent<CharacterGeneratorCtrl>();
    engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr;
    if (!player || player == autoPlayed_.Get()) return;
    // Remembered even when the HUD has the switch, so each new player character is dealt with once
    // and not again every frame.
    autoPlayed_ = player;
    if (!app_.world().Find(kAutoToggleName)) StageRun::TurnOnAutoPlay(*player);
}

// Called after every frame and moves at most one stage forward: slot and start button, then the
// bot on the main panel, then the record of its first stage. A stage whose screen isn't up yet is
// tried again on a later frame.
void AutoplayRun::Drive() {
    AutoPlayWithoutHud();
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (!lobby) return;
    BotTester* bot = BotTester::Instance();
    if (!bot) return;
    // The latch is set only when both clicks succeed. If the slot can't be clicked the start
    // button is left alone, and both are tried again next frame.
    if (!slotPressed_ && lobby->GetActiveUI("AccountListPopup")) {
        if (bot->CallComponentInObject(kSlotPath, "OnClick") &&
            bot->CallComponentInObject(kStartPath, "OnClick"))
            slotPressed_ = true;
        return;
    }
    if (slotPressed_ && !botStarted_ && lobby->GetActiveUI("LobbyMainPanel")) {
        botStarted_ = true;
        // Installed before Autoplay, so that the end of the first run can't be missed.
        bot->SetRunListener([this](const BotTester::RunEnd& end) {
            // The battle's own outcome is preferred; the bot's reading counts only when no result
            // was received.
            Run run{end.stage, won_.value_or(end.win), end.seconds, kills_, rewards_};
            // Cleared so that a run whose battle opened no result doesn't repeat the figures of
            // the one before.
            kills_ = rewards_ = 0;
            won_.reset();
            runs_.push_back(run);
            pending_.push_back(RunLine(static_cast<int>(runs_.size()), run));
            // Only a flag is raised inside the bot's callback; Step stops the bot afterwards, once
            // the callback has returned.
            if (static_cast<int>(runs_.size()) >= options_.runs) done_ = true;
        });
        bot->Autoplay(options_.speed, 0, 0);
    }
    // A first stage of 0 means none recorded yet, so the first nonzero number is kept and later
    // stages don't replace it.
    if (botStarted_ && firstStage_ == 0 && bot->State() >= 3) {
        firstStage_ = bot->m_iCurrentStageNumber;
        firstComment_ = bot->m_stStageComment;
    }
}

std::string AutoplayRun::ScreensText() const {
    std::string out;
    for (const engine::Object* root : app_.world().Roots())
        for (const FComponent* screen : root->GetComponentsInChildren<FComponent>()) {
            if (!out.empty()) out += ", ";
            out += screen->object().name();
        }
    return "[" + out + "]";
}

void AutoplayRun::Watch() {
    engine::World& w = app_.world();
    const float now = w.clock().RealTimeSeconds();
    const std::string scene = w.scenes().ActiveSceneName();
    const BattleAreaManager* battle = BattleAreaManager::Current();
    const std::size_t events = battle ? battle->EventLog().size() : 0;
    // What the bot does counts too: between runs it may upgrade items for a while, a request a
    // second, with no screen changing.
    const BotTester* working = BotTester::InstanceIfExists();
    const std::uint64_t actions = working ? working->Actions() : 0;
    // The screens are compared a few times a second only: listing them walks the world.
    const bool look = w.clock().FrameCount() % 10 == 0;
    // On frames that don't look, the old list is reused and compares equal, so it can't pass for
    // progress.
    const std::string screens = look ? ScreensText() : lastScreens_;
    // The title's steps count as its screens; kept apart from the screen list, which frames that do
    // not look at the screens take over as it was.
    std::string title;
    if (const Title* t = Title::InstanceIfExists())
        title = fmt::format("{} {}", static_cast<int>(t->state()), t->bPushStartButton);
    // One difference is enough to restart the count. All the remembered values are renewed
    // together, so the same change isn't counted twice.
    if (scene != lastScene_ || events != lastEvents_ || screens != lastScreens_ || title != lastTitle_ ||
        actions != lastActions_) {
        lastActions_ = actions;
        lastScene_ = scene;
        lastEvents_ = events;
        lastScreens_ = screens;
        lastTitle_ = title;
        lastProgress_ = now;
        return;
    }
    // With the default 120 seconds and a last change at 30, the watchdog fires once the clock
    // reaches 150.
    if (now - lastProgress_ < options_.watchdogSeconds) return;
    const BotTester* bot = BotTester::InstanceIfExists();
    // A nonempty line is itself the stuck flag. The screens are listed afresh because the compared
    // list can be several frames old; state -1 means there is no bot.
    stuckLine_ = fmt::format("quor: autoplay stuck: scene {}, screens {}, state {}", scene, ScreensText(),
                             bot ? bot->State() : -1);
}

bool AutoplayRun::Step() {
    if (done_ || stuck()) return false;
    if (!app_.StepFrame()) return false;
    Drive();
    // Completion is checked before the watchdog, so a finished run is never reported as stuck.
    if (done_) {
        if (BotTester* bot = BotTester::InstanceIfExists()) bot->Stopplay();
        return false;
    }
    Watch();
    if (stuck()) {
        if (BotTester* bot = BotTester::InstanceIfExists()) bot->Stopplay();
        return false;
    }
    return true;
}

int AutoplayRun::Play(std::FILE* out) {
    auto flush = [&] {
        for (const auto& line : pending_) std::fprintf(out, "%s\n", line.c_str());
        pending_.clear();
        std::fflush(out);
    };
    while (Step()) flush();
    // The Step that ends the loop returns false with its last run line still pending, so one more
    // flush is needed.
    flush();
    if (stuck()) {
        std::fprintf(out, "%s\n", stuckLine_.c_str());
        std::fflush(out);
        return 1;
    }
    std::fprintf(out, "%s\n", SummaryLine().c_str());
    std::fflush(out);
    // Reaching this point without done_ means the client ended before the requested number of
    // runs.
    return done_ ? 0 : 1;
}

std::string AutoplayRun::RunLine(int number, const Run& run) {
    return fmt::format("quor: run {}: stage {}: {}, {:.2f} s, kills {}, rewards {}", number, run.stage,
                       run.win ? "win" : "loss", run.seconds, run.kills, run.rewards);
}

std::string AutoplayRun::SummaryLine() const {
    int wins = 0;
    for (const Run& r : runs_) wins += r.win ? 1 : 0;
    const int losses = static_cast<int>(runs_.size()) - wins;
    const BotTester* bot = BotTester::InstanceIfExists();
    return fmt::format("quor: autoplay: {} run{}, {} win{}, {} loss{}, safe stage {}", runs_.size(),
                       runs_.size() == 1 ? "" : "s", wins, wins == 1 ? "" : "s", losses,
                       losses == 1 ? "" : "es", bot ? bot->m_iSaftyBestStageNumber : 0);
}

}  // namespace quor
