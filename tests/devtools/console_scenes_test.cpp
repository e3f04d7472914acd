// The console in the composed client's scenes: its box in a battle scene, where /killall hits
// every enemy and /tooltip opens the battle's tooltip, and in the lobby beside the item preview.

#include <gtest/gtest.h>

#include <string>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "devtools/command_test.h"
#include "devtools/input_test.h"
#include "engine/object.h"
#include "engine/ui/input_field.h"
#include "engine/world.h"
#include "lobby/lobby_ui_manager.h"
#include "support/composed_client.h"
#include "support/ui_driver.h"

namespace quor {
namespace {

// Drives the console inside the composed client, once in a running stage and once in the lobby.
// Type opens the box, sets the field's value and pushes again; that second push closes the box and
// runs the line. Both tests set CheatButton before their scene is loaded and then hand the panel's
// button to one shared helper, which leaves the box closed and time running again.
void Type(engine::World& world, const std::string& line) {
    auto* box = world.FindComponent<InputTest>();
    ASSERT_NE(box, nullptr);
    box->PushInput();
    box->inputObject.Get()->GetComponent<engine::ui::InputField>()->SetValue(line);
    box->PushInput();
}

// The panel's console button (shown by the configuration's switch) opens the box and a second
// press closes it.
void ConsoleButtonOpensTheBox(engine::World& world, const std::string& button) {
    testsupport::UiDriver ui(world);
    auto* box = world.FindComponent<InputTest>();
    ASSERT_NE(box, nullptr);
    // Each press toggles, so the check only means something from a closed box: an open one would
    // be closed by the first press.
    ASSERT_FALSE(box->toggle);
    ASSERT_TRUE(ui.IsActive(button));
    ASSERT_TRUE(ui.Press(button));
    EXPECT_TRUE(box->toggle);
    EXPECT_TRUE(box->inputObject.Get()->ActiveSelf());
    EXPECT_EQ(world.clock().TimeScale(), 0.0f);
    ASSERT_TRUE(ui.Press(button));
    EXPECT_FALSE(box->toggle);
    EXPECT_EQ(world.clock().TimeScale(), 1.0f);
}

TEST(ConsoleScenes, InBattleKillAllHitsEveryEnemyAndTooltipOpensTheTooltip) {
    testsupport::ComposedClient client("console-battle");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    AppMgr::Instance()->ConfigData()->CheatButton = true;
    StageRun run(client.app(), 1);
    ASSERT_TRUE(run.Begin(&error)) << error;
    engine::World& world = client.app().world();
    // Until the first wave stands.
    auto enemies = [&] {
        // Counts by HP and not by presence, so an enemy that is dead but still in the world is not
        // counted.
        int alive = 0;
        for (engine::Object* e : world.FindAllWithTag("Enemy"))
            if (auto* s = e->GetComponent<CharacterStatus>(); s && s->HP() > 0) ++alive;
        return alive;
    };
    // Gives the wave at most 30 * 20 = 600 steps; the assertion after the loop reports one that
    // never came.
    for (int i = 0; i < 30 * 20 && enemies() == 0; ++i) run.Step();
    ASSERT_GT(enemies(), 0);
    ASSERT_NE(world.Find("UI Root/InputTest"), nullptr);
    auto* commands = world.FindComponent<CommandTest>();
    ASSERT_NE(commands, nullptr);
    const auto* generator = world.FindComponent<CharacterGeneratorCtrl>();
    ASSERT_NE(generator, nullptr);
    // The player's character, found at the console's start.
    EXPECT_EQ(commands->controlObject_.Get(), generator->SelfCtrl.Get());

    // The words after the keyword are ignored. No step is run before the count below, so the hits
    // must land while the box closes.
    Type(world, "/killall them now");
    EXPECT_EQ(enemies(), 0);

    Type(world, "/tooltip 17 2");
    testsupport::UiDriver ui(world);
    EXPECT_TRUE(ui.IsActive("UI Root/GameUIManager/ToolTip"));

    ConsoleButtonOpensTheBox(world, "UI Root/GameUIManager/GameMainPanel/RT/Root/CommandInputBtn");
}

TEST(ConsoleScenes, TheLobbyHasTheBoxAndTheItemPreview) {
    testsupport::ComposedClient client("console-lobby");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    AppMgr::Instance()->ConfigData()->CheatButton = true;
    ASSERT_TRUE(AppMgr::Instance()->LoadScene("Lobby", SCENETYPE::LOBBY, 0.0f));
    engine::World& world = client.app().world();
    // Waits up to 300 frames for the lobby's manager and leaves the loop as soon as it is there.
    for (int i = 0; i < 300 && !LobbyUIManager::Instance(); ++i) client.RunFrames(1);
    client.RunFrames(5);
    testsupport::UiDriver ui(world);
    EXPECT_TRUE(ui.Exists("UI Root/InputTest/Input"));
    LobbyUIManager::Instance()->ShowUI("LobbyMainPanel", 0.0f);
    client.RunFrames(15);
    ConsoleButtonOpensTheBox(world, "UI Root/LobbyUIManager/LobbyMainPanel/RB/Root/CommandInput");
    // Exists asks only whether the object is in the scene; whether the popup is shown is asked
    // with IsActive at the end, after ShowUI.
    EXPECT_TRUE(ui.Exists("UI Root/LobbyUIManager/CC/CharPopup/Main/UpBtn"));
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->GetUI("CharPopup"), nullptr);  // registered by the manager
    EXPECT_NE(lobby->ShowUI("CharPopup", 0.0f), nullptr);
    client.RunFrames(10);
    EXPECT_TRUE(ui.IsActive("UI Root/LobbyUIManager/CC/CharPopup"));
}

}  // namespace
}  // namespace quor
