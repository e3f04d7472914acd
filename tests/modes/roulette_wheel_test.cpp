// The roulette wheel on its own: stopping spins, the free loop, flicks, the slot icons, the
// arrow's keys and coins.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "modes/roulette_screen_templates.h"
#include "modes/ui_input_slot_number.h"
#include "roulette_fixture.h"

namespace roulettetest {
namespace {

using quor::GWheel;
using quor::WheelArrow;
using MODE = GWheel::MODE;

constexpr int64_t kQuarter = 250000;  // a quarter second in microseconds

class RouletteWheelTest : public RouletteFixture {
protected:
    void SetUp() override {
        Character();
        Build();
        root = quor::RouletteScreenTemplates::BuildWheel(world());
        root->SetActive(true);
        Frame();
        rw = root->GetComponent<quor::RouletteWheel>();
        g = rw->wheel_.Get();
        arrow = rw->arrow_.Get();
        ASSERT_NE(g, nullptr);
        ASSERT_NE(arrow, nullptr);
    }
    // Frames of `micros` until the wheel is idle again; false after 200 frames.
    bool UntilIdle(int64_t micros = 33333) {
        for (int i = 0; i < 200; ++i) {
            if (g->WHEEL_MODE() == MODE::IDLE) return true;
            Frame(micros);
        }
        return false;
    }
    engine::Input& In() { return world().AddSystem<engine::Input>(); }
    glm::vec2 Centre() {
        const engine::Camera* cam = engine::Camera::Main(world());
        return {cam->pixel_width() / 2.0f, cam->pixel_height() / 2.0f};
    }

    engine::Object* root = nullptr;
    quor::RouletteWheel* rw = nullptr;
    GWheel* g = nullptr;
    WheelArrow* arrow = nullptr;
};

TEST_F(RouletteWheelTest, AStoppingSpinEndsOnItsSlotAfterItsTurnsAndIsNotReduced) {
    struct Case {
        float from;
        int slot;
        int turns;
        float rotation;  // the signed turn of the spin
    };
    const std::vector<Case> cases = {
        {0.0f, 0, 2, -911.25f},    // 168.75 less 360 less two turns
        {0.0f, 0, 1, -551.25f},    //
        {168.75f, 0, 1, -360.0f},  // already there: exactly the extra turns
        {168.75f, 0, 0, 0.0f},     // and with none it stands still
        {0.0f, -1, 0, -168.75f},   // -1 stops where slot 15 does (191.25)
        {200.0f, 15, 0, -8.75f},   // a little back, never forward
        {11.25f, 8, 0, -22.5f},    // across 0: 348.75 seen as -11.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " slot " << c.slot << " turns " << c.turns);
        g->m_fCurrentAngle = c.from;
        g->TargetNumber(c.slot);
        g->LASTSPINNUM(c.turns);
        g->LASTTIME(1.0f);
        g->Spin();
        EXPECT_FLOAT_EQ(g->m_zRotateAngle, c.rotation);
        EXPECT_EQ(g->WHEEL_MODE(), MODE::START);
        ASSERT_TRUE(UntilIdle());
        EXPECT_FLOAT_EQ(g->m_fCurrentAngle, GWheel::CorrectAngle(c.from) + c.rotation);
        EXPECT_NEAR(GWheel::CorrectAngle(g->m_fCurrentAngle), GWheel::TargetAngle(c.slot), 1e-3);
    }
    // The next spin starts from the reduced angle.
    g->m_fCurrentAngle = -911.25f;
    g->TargetNumber(3);
    g->Spin();
    EXPECT_FLOAT_EQ(g->m_fSpinStartAngle, 168.75f);
}

TEST_F(RouletteWheelTest, TheSpinEasesOutAndEndsOnTheFrameAfterItsTime) {
    g->m_fCurrentAngle = 0.0f;
    g->TargetNumber(0);
    g->LASTSPINNUM(1);
    g->LASTTIME(1.0f);
    g->Spin();
    Frame(250000);  // START: the spin's clock starts, the angle stays
    EXPECT_EQ(g->WHEEL_MODE(), MODE::SPIN);
    EXPECT_FLOAT_EQ(g->m_fCurrentAngle, 0.0f);
    // f = 1 - rest^2 / T^2 at 0.25 s steps: 7/16, 3/4, 15/16, 1.
    for (float f : {0.4375f, 0.75f, 0.9375f, 1.0f}) {
        Frame(250000);
        EXPECT_NEAR(g->m_fCurrentAngle, -551.25f * f, 1e-2) << f;
    }
    // Elapsed equals the spin's time: not over yet.
    EXPECT_EQ(g->WHEEL_MODE(), MODE::SPIN);
    Frame(250000);
    EXPECT_EQ(g->WHEEL_MODE(), MODE::IDLE);
    EXPECT_FLOAT_EQ(g->m_fCurrentAngle, -551.25f);

    // No time to ease in: the wheel is on its target at once, without dividing by zero.
    for (float t : {0.0f, -1.0f}) {
        g->m_fCurrentAngle = 0.0f;
        g->TargetNumber(2);
        g->LASTTIME(t);
        g->Spin();
        Frame();
        Frame();
        EXPECT_EQ(g->WHEEL_MODE(), MODE::IDLE) << t;
        EXPECT_FLOAT_EQ(g->m_fCurrentAngle, 123.75f - 360.0f - 360.0f) << t;
    }
}

TEST_F(RouletteWheelTest, TheLoopTurnsFifteenDegreesAFrameWhateverTheFrameTime) {
    g->m_fCurrentAngle = 20.0f;
    g->LoopSpin();
    Frame();  // LOOP_START
    EXPECT_EQ(g->WHEEL_MODE(), MODE::LOOP);
    EXPECT_FLOAT_EQ(g->m_fCurrentAngle, 20.0f);
    Frame(10000);
    EXPECT_FLOAT_EQ(g->m_fCurrentAngle, 5.0f);
    Frame(100000);
    EXPECT_FLOAT_EQ(g->m_fCurrentAngle, 350.0f);
}

TEST_F(RouletteWheelTest, AShortTouchOnTheWheelFlicksItToASectorCentre) {
    struct Case {
        float dx;
        int64_t heldMicros;
        bool flick;
        float target;
    };
    const std::vector<Case> cases = {
        {90.0f, 300000, true, 56.25f},      // half the swipe in degrees, snapped
        {0.0f, 300000, true, 11.25f},       // no swipe: the centre of the sector under the arrow
        {-100.0f, 300000, true, -33.75f},   // leftwards: truncated towards zero
        {-260.0f, 300000, true, -101.25f},  // a large leftward flick: a negative target
        {90.0f, 990000, true, 56.25f},      // just under a second
        {90.0f, 1000000, false, 0.0f},      // held exactly a second: no flick
        {90.0f, 1500000, false, 0.0f},      // held longer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " held " << c.heldMicros);
        g->m_fCurrentAngle = 0.0f;
        const glm::vec2 at = Centre();
        In().TouchBegan(0, at);
        // The touch begins on a quarter second, so that its length in seconds is exact.
        Frame(kQuarter - world().clock().GameTimeMicros() % kQuarter);
        Frame(c.heldMicros - 10000);
        In().TouchEnded(0, at + glm::vec2(c.dx, 0.0f));
        Frame(10000);
        if (!c.flick) {
            EXPECT_EQ(g->WHEEL_MODE(), MODE::IDLE);
            EXPECT_FLOAT_EQ(g->m_fCurrentAngle, 0.0f);
            continue;
        }
        EXPECT_NE(g->WHEEL_MODE(), MODE::IDLE);
        EXPECT_FLOAT_EQ(g->m_fTargetAngle, c.target);
        EXPECT_FLOAT_EQ(g->m_zRotateAngle, c.target);
        ASSERT_TRUE(UntilIdle());
        EXPECT_FLOAT_EQ(g->m_fCurrentAngle, c.target);
        // Only the wheel turns: the arrow keeps its state.
        EXPECT_EQ(arrow->STATE(), WheelArrow::State::Ready);
    }
}

// Rolling lasts the arrow's loopSpinTime: the frame at which exactly that time has passed ends it.
TEST_F(RouletteWheelTest, RollingEndsOnTheFrameItsTimeHasPassed) {
    arrow->LOOPSPINTIME(0.5f);
    for (int64_t before : {0, 1}) {
        SCOPED_TRACE(before);
        // Rolling starts on a quarter second (exact in seconds).
        Frame(kQuarter - world().clock().GameTimeMicros() % kQuarter);
        arrow->StartRolling();
        ASSERT_EQ(arrow->STATE(), WheelArrow::State::Rolling);
        Frame(kQuarter);
        Frame(kQuarter - before);
        EXPECT_EQ(arrow->STATE(), before ? WheelArrow::State::Rolling : WheelArrow::State::EndRoulette);
        Frame(before);
        EXPECT_EQ(arrow->STATE(), WheelArrow::State::EndRoulette);
        arrow->SetState(WheelArrow::State::Ready);
    }
}

TEST_F(RouletteWheelTest, SlotsShowTheirBoardsIconsWithCountDigitsAndNothingPastTheBoard) {
    g->SetSlotIcon(0);
    auto sprite = [&](int slot) {
        auto* r =
            g->childListObjs_[static_cast<std::size_t>(slot)].Get()->GetComponent<engine::SpriteRenderer>();
        return r->sprite() ? r->sprite()->texture : std::string("<none>");
    };
    EXPECT_EQ(sprite(0), "UI/Icon/Roulette/HealingPotion.png");
    // Num 1: no digits; Num 12: two, centred, below the icon.
    engine::Object* single = g->childListObjs_[2].Get();
    EXPECT_EQ(single->ChildCount(), 0u);
    engine::Object* twelve = g->childListObjs_[14].Get();
    ASSERT_EQ(twelve->ChildCount(), 2u);
    EXPECT_FLOAT_EQ(twelve->Child(0)->LocalPosition().x, -0.125f);
    EXPECT_FLOAT_EQ(twelve->Child(1)->LocalPosition().x, 0.125f);
    EXPECT_FLOAT_EQ(twelve->Child(0)->LocalPosition().y, -0.55f);
    EXPECT_EQ(twelve->Child(0)->GetComponent<engine::SpriteRenderer>()->sprite()->texture,
              "UI/Icon/Roulette/tem_num_01.png");
    EXPECT_EQ(twelve->Child(0)->name(), "12");

    // A missing icon keeps the slot's earlier icon and digits.
    quor::lobbyscreens::SetTextureProbe([](const std::string&, const std::string& path) {
        return path.find("SpiritDust") == std::string::npos;
    });
    g->SetSlotIcon(1);
    EXPECT_EQ(sprite(0), "UI/Icon/Roulette/ScrollofDamage.png");
    EXPECT_EQ(twelve->ChildCount(), 2u);

    // A board of fewer rows than slots: the slots past its end show nothing.
    auto table = std::make_shared<quor::GameTable>(*statetest::DataSet().game);
    table->RewardBoards.resize(3);
    info->SetTables(table, statetest::DataSet().zyr, statetest::DataSet().skill, statetest::DataSet().effect);
    g->SetSlotIcon(0);
    EXPECT_EQ(sprite(2), "UI/Icon/Roulette/ScrollofDamage.png");
    EXPECT_EQ(sprite(14), "<none>");
    EXPECT_EQ(twelve->ChildCount(), 0u);
}

TEST_F(RouletteWheelTest, KeyARestartsTheCycleAndTheHiddenBoardShowsNoCoin) {
    auto key = [&](const char* k) {
        In().KeyDown(k);
        Frame();
        In().KeyUp(k);
    };
    auto until = [&](WheelArrow::State s) {
        for (int i = 0; i < 200 && arrow->STATE() != s; ++i) Frame();
        return arrow->STATE() == s;
    };
    // From Ready, from Rolling, and from the stop's hold.
    key("a");
    EXPECT_EQ(arrow->STATE(), WheelArrow::State::InsertCoin);
    ASSERT_TRUE(until(WheelArrow::State::Rolling));
    key("a");
    EXPECT_EQ(arrow->STATE(), WheelArrow::State::InsertCoin);
    ASSERT_TRUE(until(WheelArrow::State::Rolling));
    key("s");
    EXPECT_EQ(arrow->STATE(), WheelArrow::State::EndRoulette);
    // The arrow's own stopping spin: 2 s, no extra turn.
    RunSeconds(2.5);
    EXPECT_EQ(g->WHEEL_MODE(), MODE::IDLE);
    EXPECT_EQ(g->m_iMinTurnCount, 0);
    key("a");
    EXPECT_EQ(arrow->STATE(), WheelArrow::State::InsertCoin);

    struct Case {
        int board;
        bool stage, other;
    };
    engine::Object* coin1 = arrow->Coin1_.Get();
    engine::Object* coin2 = arrow->Coin2_.Get();
    for (const Case& c : std::vector<Case>{{0, true, false}, {1, false, true}, {2, false, false}}) {
        rw->BOARDTYPE(c.board);
        rw->SetActiveCoin(1);
        EXPECT_EQ(coin1->ActiveSelf(), c.stage) << c.board;
        EXPECT_EQ(coin2->ActiveSelf(), c.other) << c.board;
    }
}

TEST_F(RouletteWheelTest, ATestersSlotNumberIsTheNextStop) {
    quor::UIInputSlotNumber* input = root->AddComponent<quor::UIInputSlotNumber>();
    input->GetInput("7");
    EXPECT_EQ(g->TargetNumber(), 7);
    input->GetInput("seven");
    EXPECT_EQ(g->TargetNumber(), 7);
}

}  // namespace
}  // namespace roulettetest
