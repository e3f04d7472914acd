#include <gtest/gtest.h>

#include "battle/input_manager.h"
#include "engine/input/input.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::InputManager;
using Code = InputManager::eInputCode;

class InputFrontTest : public BattleFixture {
protected:
    InputFrontTest() {
        input = &world().AddSystem<engine::Input>();
        front = world().CreateObject("InputManager")->AddComponent<InputManager>();
        Step();
    }
    engine::Input* input = nullptr;
    InputManager* front = nullptr;
};

TEST_F(InputFrontTest, ATapIsOneFingerOrThePointerGoingDown) {
    EXPECT_FALSE(front->Clicked());
    input->TouchBegan(0, {100.0f, 100.0f});
    Step();
    EXPECT_TRUE(front->Clicked());
    Step();  // still down: no new tap
    EXPECT_FALSE(front->Clicked());
    input->TouchEnded(0, {100.0f, 100.0f});
    Step();
    // Two fingers down in one frame: a pinch, never a tap.
    input->TouchBegan(0, {100.0f, 100.0f});
    input->TouchBegan(1, {300.0f, 100.0f});
    Step();
    EXPECT_FALSE(front->Clicked());
    input->TouchEnded(0, {100.0f, 100.0f});
    input->TouchEnded(1, {300.0f, 100.0f});
    Step();
    input->Queue(engine::InputEvent::PointerButton(0, true));
    Step();
    EXPECT_TRUE(front->Clicked());
}

TEST_F(InputFrontTest, ButtonTestsTakeTheirOwnPendingCodeOnly) {
    // A pending Skill2 code is not the normal skill's: it stays.
    front->InputCode(Code::Skill2);
    EXPECT_FALSE(front->AttackClicked());
    EXPECT_EQ(front->InputCode(), Code::Skill2);
    EXPECT_FALSE(front->Skill1Clicked());
    EXPECT_TRUE(front->Skill2Clicked());
    EXPECT_EQ(front->InputCode(), Code::None);
    EXPECT_FALSE(front->Skill2Clicked());

    // The normal-skill input going down in the same frame answers and drops the pending code.
    front->InputCode(Code::Skill2);
    input->Queue(engine::InputEvent::VirtualButton("NormalSkill", true));
    Step();
    EXPECT_TRUE(front->AttackClicked());
    EXPECT_EQ(front->InputCode(), Code::None);
    Step();
    EXPECT_FALSE(front->AttackClicked());  // held, not down again

    // The game-pad names work the same inputs.
    input->Queue(engine::InputEvent::VirtualButton("k", true));
    input->Queue(engine::InputEvent::VirtualButton(";", true));
    Step();
    EXPECT_TRUE(front->Skill1Clicked());
    EXPECT_TRUE(front->Skill3Clicked());
    EXPECT_FALSE(front->Skill2Clicked());
    input->Queue(engine::InputEvent::VirtualButton("AIConvert", true));
    Step();
    EXPECT_TRUE(front->ConvertAI());
}

TEST_F(InputFrontTest, TheEnginesAxisWinsOverTheJoystickWhenNotZero) {
    input->Queue(engine::InputEvent::Axis("Vertical", 0.5f));
    input->Queue(engine::InputEvent::VirtualAxis("Vertical", -1.0f));
    input->Queue(engine::InputEvent::VirtualAxis("Horizontal", 0.25f));
    Step();
    EXPECT_FLOAT_EQ(front->GetMoveForward(), 0.5f);
    EXPECT_FLOAT_EQ(front->GetMoveRight(), 0.25f);
    input->Queue(engine::InputEvent::Axis("Vertical", 0.0f));
    input->Queue(engine::InputEvent::VirtualAxis("Horizontal", 0.0f));
    input->Queue(engine::InputEvent::VirtualAxis("LeftAnalogHorizontal", -0.75f));
    Step();
    EXPECT_FLOAT_EQ(front->GetMoveForward(), -1.0f);
    EXPECT_FLOAT_EQ(front->GetMoveRight(), -0.75f);
    input->KeyDown("d");  // the keyboard's axis is the engine's own
    Step();
    EXPECT_FLOAT_EQ(front->GetMoveRight(), 1.0f);
    input->Queue(engine::InputEvent::PointerMove({640.0f, 200.0f}));
    Step();
    EXPECT_EQ(front->GetCursorPosition(), glm::vec2(640.0f, 200.0f));
}

}  // namespace
}  // namespace battletest
