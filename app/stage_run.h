#pragma once

// One dungeon stage played headless (`quor --offline --stage N`): the stage's scene is loaded
// straight away the way the offline stage entry loads it, the player's character is played
// automatically, and the run is over once the stage's result screen opens. The seed of the
// client's options makes it repeat exactly.

#include <cstdint>
#include <string>
#include <vector>

#include "core/config_types.h"
#include "data/class_type.h"

namespace engine {
class Object;
}

namespace quor {

class AppBootstrap;

class StageRun {
public:
    struct Outcome {
        bool decided = false;
        eDungeonWin result = eDungeonWin::None;
        std::int32_t kills = 0;
        double seconds = 0.0;  // game time from the start of the battle to the result
        std::int32_t rewards = 0;
        std::int32_t rewardUnits = 0;
        std::int32_t coins = 0;
        std::vector<std::string> events;  // the battle's event log
    };

    // Installs the run on a started client: the dungeon game type, the test character of the
    // class (the Warrior unless told otherwise), the stage level, the load of the stage's scene.
    // False with the reason when there is no stage N. Without `autoPlay` the player's character
    // stays with the player's controller, worked by the world's input.
    StageRun(AppBootstrap& app, int stage, bool autoPlay = true,
             eCLASS_TYPE playerClass = eCLASS_TYPE::CLASS_Warrior);
    ~StageRun();
    StageRun(const StageRun&) = delete;
    StageRun& operator=(const StageRun&) = delete;

    bool Begin(std::string* error);
    // One frame of the client; false once the result is decided or the client ended.
    bool Step();
    // Steps until the result is decided, the client ends or `maxFrames` have run.
    void Play(std::int64_t maxFrames);

    const Outcome& outcome() const { return outcome_; }
    // The monsters killed in a battle's event log.
    static std::int32_t CountKills(const std::vector<std::string>& events);
    // What the HUD's automatic-play switch does on the player's character: the AI controller
    // works it in mission mode, the player controller rests.
    static void TurnOnAutoPlay(engine::Object& character);
    // "quor: stage 1: win, kills 7, time 41.87 s, rewards 22 x 2, coins 17".
    std::string ResultLine() const;

private:
    void WatchBattle();

    AppBootstrap& app_;
    int stage_;
    bool autoPlay_ = true;
    bool autoPlayOn_ = false;
    eCLASS_TYPE playerClass_;
    bool started_ = false;
    double startTime_ = 0.0;
    Outcome outcome_;
};

}  // namespace quor
