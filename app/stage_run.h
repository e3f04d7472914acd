#pragma once

// One dungeon stage played headless (`quor --offline --stage N`): the stage's scene is loaded
// straight away the way the offline stage entry loads it, the player's character is played
// automatically, and the run is over once the stage's result screen opens. The seed of the
// client's options makes it repeat exactly.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <functional>

#include "battle/hit_display.h"
#include "core/config_types.h"
#include "data/class_type.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class AppBootstrap;
class CharacterGeneratorCtrl;
class CharacterStatus;
class QUORSkillController;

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
        // The battle screens' overlay: the hits the battle showed, the numbers drawn for them, the
        // HP bars made and removed, and those still up at the result.
        std::int32_t hits = 0;
        std::int32_t numbers = 0;
        std::int32_t barsMade = 0;
        std::int32_t barsRemoved = 0;
        std::int32_t barsLeft = 0;
        // The player's lowest life during the battle, in whole percent of its maximum.
        std::int32_t hpLowPercent = 100;
        // The player's launches by skill index, and the skills in the order first cast with
        // their counts.
        std::map<std::int32_t, std::int32_t> launchesByIndex;
        std::vector<std::pair<std::string, std::int32_t>> skillsCast;
    };

    // Installs the run on a started client: the dungeon game type, the test character of the
    // class (the Warrior unless told otherwise) with its class B type (0 the A skill set, 1 the B
    // set, switched as the space key switches it; a worn bow of the other kind is changed for one
    // of the set's kind), the stage level, the load of the stage's scene. False with the reason
    // when there is no stage N. Without `autoPlay` the player's character stays with the player's
    // controller, worked by the world's input.
    StageRun(AppBootstrap& app, int stage, bool autoPlay = true,
             eCLASS_TYPE playerClass = eCLASS_TYPE::CLASS_Warrior, std::int32_t classBType = 0);

    // "Sorcerer", "sorcerer:B", "Archer:A" (a base class by its template name, any case, with an
    // optional skill set) -> the class and its class B type; false with the reason otherwise.
    static bool ParseClass(const std::string& text, eCLASS_TYPE* cls, std::int32_t* classBType,
                           std::string* error);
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
    // "quor: stage 1: win, kills 7, time 41.87 s, rewards 22 x 2, coins 17, hp low 62 %, skills
    // Fierce Attack x3, Smash x2".
    std::string ResultLine() const;
    // "quor: stage 1 overlay: 150 numbers for 150 hits, 7 bars made, 7 removed, 0 left".
    std::string OverlayLine() const;

    // The HUD's automatic-play toggle of the battle scenes.
    static constexpr const char* kAutoToggle = "UI Root/GameUIManager/GameMainPanel/RT/Root/AutoToggle";

private:
    // Automatic play through the HUD: once the HUD holds the player's character
    // (AppMgr.MyControlObject), its toggle is pressed; a scene without the HUD gets the switch
    // itself. True once done.
    bool PressAutoToggle(engine::Object& player);
    void WatchBattle();
    void WatchPlayer(engine::Object& player);

    AppBootstrap& app_;
    int stage_;
    bool autoPlay_ = true;
    bool autoPlayOn_ = false;
    eCLASS_TYPE playerClass_;
    std::int32_t classBType_ = 0;
    engine::Ref<QUORSkillController> skills_;
    engine::Ref<CharacterGeneratorCtrl> generator_;
    engine::Ref<CharacterStatus> playerStatus_;
    bool playerSeen_ = false;
    bool started_ = false;
    double startTime_ = 0.0;
    Outcome outcome_;
    std::function<void(engine::Object*, std::int32_t, HitDisplay::DamageType)> shownHit_;
};

}  // namespace quor
