#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
class SceneManager;
class World;
}  // namespace engine

namespace quor {

class LobbyUIManager;

// The lobby scene's content: "UI Root/LobbyUIManager" with the main panel, and below "CC" the key
// information, repeat-count, options and company notice popups; the manager makes the other
// lobby screens from their templates by name. The screens' object paths below the manager:
//   LobbyMainPanel/LT/Root/{ClassTex, Level, MobileLevel, ExpBar, ExpLabel, ServerCaption,
//       ServerName, ClassName, CharName, BackBtn}
//   LobbyMainPanel/Top/Root/{KeyCount, KeyTime, RaidTicket, StageCoin, RaidCoin, TowerPoint,
//       KeyInfoBtn}
//   LobbyMainPanel/L/Root/{CharInfoBtn, CharInfoCloseBtn}, LobbyMainPanel/CharInfo/Row00..Row23
//       (each with its child label "Value"), LobbyMainPanel/Back
//   LobbyMainPanel/RB/Root/{TestDungeonCoin, TestRouletteCoin, TestMtrlCoin, TestClearInven,
//       CommandInput, ExploreBtn, InvenBtn (with Recommended), OptionBtn, RankingBtn,
//       RouletteBtn, RaidBtn, RewardBtn, RunBtn, CleanCacheBtn, TestInvenBtn}
//   LobbyMainPanel/R/Root/ExploreBtn3 (with Layout/Stage)
//   CC/KeyInfoPopup/Main/{List (rows "Row": Date, State), PayNum, FreeNum, CloseBtn}
//   CC/LoopKeyPopup/Main/{NumText, PlusBtn, MinusBtn, OKBtn, CloseBtn}
//   CC/OptionPopup/Main/{Sound, BG, Push}/{On, Off}, CC/OptionPopup/Main/CloseBtn
//   CC/CompanyNoticePopup/{BG, Main/SetReadBtn, Main/CloseBtn}
struct LobbyScreenTemplates {
    static constexpr float kOpenClipLength = 0.25f;
    static constexpr float kCloseClipLength = 0.2f;

    // Lets the item screens reach the main panel (its recommended mark), and the lobby screens and
    // the answer handlers reach the scene's character stage.
    static void Install();
    // Every screen name the lobby manager opens from a template when it is not in the scene.
    static const std::vector<std::string>& TemplateNames();
    // A screen of a later subsystem built below "CC" of the lobby scene (the stage list, the
    // explore panel): added once by that subsystem, by name (adding a name again replaces it).
    using ScreenBuilder = std::function<void(engine::World& world, engine::Object* cc)>;
    static void AddScreenBuilder(const std::string& name, ScreenBuilder builder);
    // Builds the lobby scene's UI into the world (a "UI Root" is made when there is none) and
    // returns the manager's object.
    static engine::Object* BuildScene(engine::World& world);
    // The "Lobby" scene: the UI above with the account screens below the manager, the character
    // stage, and the platform SDK's receiver when the world has none.
    static void RegisterScenes(engine::SceneManager& scenes);
};

}  // namespace quor
