#pragma once

// What the battle flow needs of the battle scene's screens: the stage popup's start action, the
// HUD's main panel (mission redraw, consumable counts, its end-of-battle clip) and the result
// popups. The screens themselves come with the battle HUD; each of their operations the flow uses
// is a hook here. Until a hook is filled, this stands in for it the way the flow relies on: with
// no stage popup the battle starts as soon as its scene is ready, and a result screen once shown
// is recorded as open, so it is not opened again (the flow checks it every frame).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/config_types.h"
#include "data/item_types.h"
#include "proto/msg_sub_records.h"

namespace engine {
class Object;
}

namespace quor {

class BattleScreens {
public:
    static constexpr const char* kStagePopup = "GameStagePopup";
    static constexpr const char* kGameMainPanel = "GameMainPanel";
    static constexpr const char* kRewardsResultPopup = "GameRewardsResultPopup";
    static constexpr const char* kResultRaidPopup = "ResultRaidPopup";
    static constexpr const char* kTowerRewardPopup = "GameZyrQira3RewardPopup";

    // One result screen as the flow opened it, with what it was given.
    struct Result {
        std::string screen;
        eDungeonWin dungeonWin = eDungeonWin::None;  // the Dungeon_Win value when it opened
        // "GameRewardsResultPopup" offline: its RewardList and UpdateRewardResultList values.
        std::vector<RewardItemInfo> rewards;
        bool rewardResultUpdated = false;
        std::int32_t getExp = 0;
        std::uint8_t btBeforeLevel = 0;
        std::uint8_t btAfterLevel = 0;
        std::int32_t mobileExp = 0;
        std::int32_t nextLevelUpExp = 0;
        std::int32_t coins = -1;  // Reward_AddDungeonCoin, -1 when not given
        // "GameZyrQira3RewardPopup": the failed-finish panel shown (kSuccessResult2).
        bool towerFailedPanel = false;
    };

    // The real screens (filled by the battle HUD when it exists).
    struct Hooks {
        // A stage popup is registered in the scene: its start action starts the battle.
        std::function<bool()> hasStagePopup;
        std::function<bool(const std::string& screen)> isOpen;
        // Opens the screen and applies the content; false when it did not open.
        std::function<bool(const Result& content)> showResult;
        // "GameMainPanel": GameUIUpdate; the COUNT of a consumable button (nullopt without the
        // screen); clip `index` played in real time.
        std::function<void()> gameUIUpdate;
        std::function<std::optional<std::int32_t>(eConsumeItem kind)> consumeCount;
        std::function<void(int index)> playMainPanelClip;
        // GameUIManager.AddEffect(object, MISSION2): the drop mission's effect over the player.
        std::function<void(engine::Object* target)> addMissionEffect;
    };
    static Hooks& hooks();

    // The stage popup's start action: the popup hides and the app manager's current battle
    // manager, when there is one, starts its battle. The only caller of StartBattle.
    static void OnStartBattle();
    static bool HasStagePopup();

    // True once the screen was shown in this battle scene (or the real screen is open).
    static bool IsOpen(const std::string& screen);
    // Opens a result screen; false, and nothing, when it is open already.
    static bool ShowResult(const Result& content);
    static void GameUIUpdate();
    static std::optional<std::int32_t> ConsumeCount(eConsumeItem kind);
    static void PlayMainPanelClip(int index);
    static void AddMissionEffect(engine::Object* target);

    // The screens shown in this battle scene, in order (the stand-in's record).
    static const std::vector<Result>& Shown();
    // Called once per screen shown (the headless run's result line, tests).
    static void SetListener(std::function<void(const Result&)> listener);
    // A new battle scene: no screen is open.
    static void CloseAll();
    // Back to a fresh process: no hooks, no listener, nothing shown.
    static void Reset();
};

}  // namespace quor
