#pragma once

// The developer tools' scene content: the console object "InputTest" (the box, the reader of the
// typed line and the commands; its child "Input" holds the input field) in the lobby and battle
// scenes, and the lobby's item preview "CC/CharPopup" below the lobby's screen manager:
//   InputTest/Input (an input field with its Label)
//   CharPopup/Main/{TestLabel, Tabs/Tab00..Tab13, Hand, List (rows "Row"), UpBtn, DownBtn, CloseBtn}

namespace engine {
class Object;
class World;
}  // namespace engine

namespace quor {

struct DevtoolsContent {
    // The tab buttons of the item preview: one per item type 0 .. 13.
    static constexpr int kTabCount = 14;

    static engine::Object* AddConsole(engine::World& world, engine::Object* parent);
    // Below the lobby manager's "CC" (made when missing); nothing when the manager has one.
    static engine::Object* AddCharPopup(engine::World& world, engine::Object* lobbyManager);
    // Adds both to the lobby scene and the console to the battle scenes whenever they load.
    static void Install(engine::World& world);
};

}  // namespace quor
