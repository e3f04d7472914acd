#pragma once

// The play bot's loop, headless (`quor --offline --autoplay`): the title answered as a run
// without a player does, the Warrior's account slot started on the account list by path, then the
// bot's routine for N runs. Each finished run prints one line, the end a summary; a watchdog stops
// a run that makes no progress (no scene change, screen change or battle event) for S seconds of
// the unscaled simulated clock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class AppBootstrap;

class AutoplayRun {
public:
    struct Options {
        int runs = 1;
        float speed = 1.0f;
        bool tower = false;
        double watchdogSeconds = 120.0;
    };
    // The account slot the run starts with (the built-in accounts' Warrior).
    static constexpr int kWarriorSlot = 1;

    struct Run {
        std::uint32_t stage = 0;
        bool win = false;
        float seconds = 0.0f;
        std::int32_t kills = 0;
        std::int32_t rewards = 0;
    };

    AutoplayRun(AppBootstrap& app, Options options);
    ~AutoplayRun();
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // On a started client: the game type, the title's answers, the automatic-play setting.
    void Begin();
    // One frame; false once the runs are done, the watchdog fired or the client ended.
    bool Step();
    // Steps until done; the lines go to `out` as they come. Returns 0, or 1 when stuck or cut short.
    int Play(std::FILE* out);

    const std::vector<Run>& runs() const { return runs_; }
    // The bot has been started (the lobby's main panel was reached).
    bool botStarted() const { return botStarted_; }
    bool done() const { return done_; }
    bool stuck() const { return !stuckLine_.empty(); }
    // The unscaled simulated time of the last progress the watchdog saw.
    float lastProgress() const { return lastProgress_; }
    const std::string& stuckLine() const { return stuckLine_; }
    // "quor: run 2: stage 44: win, 38.52 s, kills 30, rewards 22"
    static std::string RunLine(int number, const Run& run);
    // "quor: autoplay: 3 runs, 2 wins, 1 loss, safe stage 44"
    std::string SummaryLine() const;
    // The stage the bot chose first and why (its comment).
    std::uint32_t firstStage() const { return firstStage_; }
    const std::string& firstComment() const { return firstComment_; }

private:
    void Drive();
    void AutoPlayWithoutHud();
    void Watch();
    std::string ScreensText() const;

    AppBootstrap& app_;
    Options options_;
    std::vector<Run> runs_;
    std::vector<std::string> pending_;  // lines not yet printed
    bool slotPressed_ = false;
    bool botStarted_ = false;
    bool done_ = false;
    std::int32_t kills_ = 0, rewards_ = 0;
    std::optional<bool> won_;  // the ended battle's Dungeon_Win was Win, once its result opened
    std::uint32_t firstStage_ = 0;
    std::string firstComment_;
    std::string stuckLine_;
    engine::Ref<engine::Object> autoPlayed_;  // the player character given automatic play
    // The watchdog's view of the last progress.
    std::string lastScene_;
    std::string lastScreens_;  // the screens' names, as ScreensText lists them
    std::string lastTitle_;    // the title's state and start flag, while the title is up
    std::size_t lastEvents_ = 0;
    std::uint64_t lastActions_ = 0;
    float lastProgress_ = 0.0f;
};

}  // namespace quor
