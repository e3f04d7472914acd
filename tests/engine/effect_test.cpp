/*
 * Steps a test world through time and checks the state that particle systems, trails and lines
 * show after each step. World time passes only through the Step calls, so the expected times can
 * be added up by hand. The steps of a test build on each other: changing one length shifts the
 * values expected after it. Lines and lights need no steps, as their values are set and read back
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/light.h"
#include "engine/line_renderer.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/trail_renderer.h"
#include "support/test_world.h"

namespace {

using engine::ParticleSystem;

class ParticleTest : public ::testing::Test {
protected:
    // The object is switched off before the component is added, so nothing plays until the test
    // has set its fields and activates it. The times in the tests rest on the duration of 1 s and
    // the particle life of 0.5 s given here.
    ParticleSystem* Make(const char* name, engine::Object* parent = nullptr) {
        engine::Object* o = tw->CreateObject(name, parent);
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleSystem>();
        p->duration = 1.0f;
        p->start_lifetime = 0.5f;
        return p;
    }
    testsupport::TestWorld tw;
};

TEST_F(ParticleTest, AOnceSystemEndsAfterItsDurationAndItsLastParticles) {
    ParticleSystem* p = Make("Fx");
    p->loop = false;
    p->object().SetActive(true);  // plays on awake
    EXPECT_TRUE(p->IsPlaying());
    tw.Step(0.5);
    EXPECT_TRUE(p->IsEmitting());
    EXPECT_TRUE(p->IsAlive());
    EXPECT_FLOAT_EQ(p->time(), 0.5f);
    tw.Step(0.6);  // past the duration: no emission, the last particles still live
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_TRUE(p->IsAlive());
    // The system has run for 1.1 s, but without looping time() stops at the duration.
    EXPECT_FLOAT_EQ(p->time(), 1.0f);
    // The total of 0.5 + 0.6 + 0.45 = 1.55 s lies just past the 1.5 s at which the last particle
    // can still live.
    tw.Step(0.45);  // 0.5 s of particle life after the end
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_FALSE(p->IsAlive());
    EXPECT_TRUE(p->IsStopped());
}

TEST_F(ParticleTest, ALoopingSystemWrapsUntilStopped) {
    ParticleSystem* p = Make("Fx");
    p->object().SetActive(true);
    tw.StepFrames(25, 0.1);  // 2.5 durations
    EXPECT_TRUE(p->IsEmitting());
    // Two whole rounds of 1 s are taken off the 2.5 s. The tolerance allows for rounding summed
    // over 25 steps.
    EXPECT_NEAR(p->time(), 0.5f, 1e-4f);
    p->Stop();
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying());  // its particles live out
    tw.Step(0.6);
    EXPECT_FALSE(p->IsPlaying());
    // StopAndClear ends at once; Clear removes what is shown but keeps emitting.
    p->Play();
    tw.Step(0.1);
    p->Clear();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_FALSE(p->IsAlive());
    tw.Step(0.1);
    EXPECT_TRUE(p->IsAlive());
    p->StopAndClear();
    EXPECT_TRUE(p->IsStopped());
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleTest, StartDelaySimulationSpeedAndPause) {
    ParticleSystem* p = Make("Fx");
    p->play_on_awake = false;
    p->start_delay = 0.3f;
    // Each step counts double, for the start delay as well as for the play time.
    p->simulation_speed = 2.0f;
    p->object().SetActive(true);
    EXPECT_TRUE(p->IsStopped());
    p->Play();
    tw.Step(0.1);  // 0.2 s of the delay
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_FALSE(p->IsEmitting());
    tw.Step(0.1);  // the delay ends, then 0.1 s of emission
    EXPECT_TRUE(p->IsEmitting());
    // What a step has left after the delay counts as play time: 0.4 - 0.3 = 0.1.
    EXPECT_NEAR(p->time(), 0.1f, 1e-5f);
    p->Pause();
    tw.Step(0.2);
    EXPECT_TRUE(p->IsPaused());
    EXPECT_NEAR(p->time(), 0.1f, 1e-5f);
    // Going on from a pause keeps the time reached and does not run the delay again: 0.1 + 0.2 =
    // 0.3.
    p->Play();  // resumes
    tw.Step(0.1);
    EXPECT_NEAR(p->time(), 0.3f, 1e-5f);
    // At time scale 0 game-time systems stand still; an unscaled one moves on real time, and a
    // simulation moves one by hand.
    tw->clock().SetTimeScale(0.0f);
    tw.Step(0.1);
    EXPECT_NEAR(p->time(), 0.3f, 1e-5f);
    p->use_unscaled_time = true;
    tw.Step(0.1);
    EXPECT_NEAR(p->time(), 0.5f, 1e-5f);
    p->use_unscaled_time = false;
    // Simulated time is scaled by the speed too: 0.5 + 0.1 * 2 = 0.7. The false keeps the present
    // state, where the call below starts over.
    p->Simulate(0.1f, true, false);
    EXPECT_NEAR(p->time(), 0.7f, 1e-5f);
    p->Simulate(0.1f);                    // restart
    EXPECT_NEAR(p->time(), 0.0f, 1e-5f);  // still inside the start delay (0.2 s of 0.3)
}

TEST_F(ParticleTest, ChildrenFollowTheWithChildrenForms) {
    ParticleSystem* root = Make("Fx");
    ParticleSystem* child = Make("Sparks", &root->object());
    ParticleSystem* off = Make("Off", &root->object());
    root->play_on_awake = child->play_on_awake = off->play_on_awake = false;
    // The parent is still inactive, so the child becomes active only with the root on the next
    // line. The third object is left switched off.
    child->object().SetActive(true);
    root->object().SetActive(true);
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_FALSE(off->IsPlaying());  // inactive objects are left out
    // False limits the stop to the root, whereas Play and StopAndClear without an argument also
    // reach the child.
    root->Stop(false);
    EXPECT_FALSE(root->IsEmitting());
    EXPECT_TRUE(child->IsEmitting());
    root->StopAndClear();
    EXPECT_TRUE(child->IsStopped());
    // Deactivating stops and clears; activating plays again on awake.
    child->play_on_awake = true;
    root->object().SetActive(false);
    EXPECT_TRUE(child->IsStopped());
    root->object().SetActive(true);
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_FALSE(root->IsPlaying());
}

// Hierarchy multiplies the scales down the tree, 2 * 3 = 6; Local takes the object's own 3; Shape
// leaves both out and gives 1.
TEST_F(ParticleTest, TheScaleModeChoosesTheScaleShown) {
    ParticleSystem* root = Make("Fx");
    ParticleSystem* child = Make("Sparks", &root->object());
    root->object().SetLocalScale(glm::vec3(2.0f));
    child->object().SetLocalScale(glm::vec3(3.0f));
    child->scaling_mode = ParticleSystem::ScaleMode::Hierarchy;
    EXPECT_NEAR(child->EffectiveScale().x, 6.0f, 1e-5f);
    child->scaling_mode = ParticleSystem::ScaleMode::Local;
    EXPECT_NEAR(child->EffectiveScale().x, 3.0f, 1e-5f);
    child->scaling_mode = ParticleSystem::ScaleMode::Shape;
    EXPECT_NEAR(child->EffectiveScale().x, 1.0f, 1e-5f);
}

TEST(TrailTest, KeepsThePointsOfItsTimeAndClears) {
    testsupport::TestWorld tw;
    engine::Object* o = tw->CreateObject("Arrow");
    auto* trail = o->AddComponent<engine::TrailRenderer>();
    trail->time = 0.25f;
    // One point per frame, at x = 0 to 4. After the loop their ages are 0.4, 0.3, 0.2, 0.1 and 0
    // s, and index 0 is the oldest one kept.
    for (int i = 0; i < 5; ++i) {
        o->SetPosition({static_cast<float>(i), 0, 0});
        tw.Step(0.1);
    }
    // Points younger than 0.25 s: those of the last three frames.
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(2, 0, 0));
    EXPECT_EQ(trail->GetPosition(2), glm::vec3(4, 0, 0));
    tw.Step(0.1);  // standing still adds nothing
    // The three ages are now 0.3, 0.2 and 0.1 s, so the oldest point drops out.
    EXPECT_EQ(trail->positionCount(), 2);
    trail->emitting = false;
    o->SetPosition({9, 0, 0});
    tw.Step(0.1);
    // The jump to 9 leaves no point while emitting is off, but the old ones go on ageing, and only
    // the one now at 0.2 s remains.
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // An index outside the points gives the zero vector.
    EXPECT_EQ(trail->GetPosition(0), glm::vec3(0.0f));
}

TEST(LineTest, HoldsPositionsWidthsAndColours) {
    testsupport::TestWorld tw;
    auto* line = tw->CreateObject("Bolt")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 2, 3});
    line->SetPosition(7, {9, 9, 9});  // outside: ignored
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0.0f));
    line->start_width = 1.0f;
    line->end_width = 0.0f;
    line->start_color = {1, 1, 1, 1};
    line->end_color = {1, 0, 0, 0};
    // The width runs evenly from start to end: 1 + (0 - 1) * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 0.75f);
    EXPECT_EQ(line->ColorAt(1.0f), glm::vec4(1, 0, 0, 0));
    line->material().SetMainTextureOffset({0.5f, 0});
    line->material().Slot("_MainTex").wrap = engine::TextureSlot::Wrap::Repeat;
    EXPECT_EQ(line->material().mainTextureOffset(), glm::vec2(0.5f, 0));
    line->SetPositionCount(0);
    EXPECT_TRUE(line->positions().empty());
    auto* light = tw->CreateObject("Glow")->AddComponent<engine::Light>();
    light->intensity = 2.0f;
    light->range = 4.0f;
    EXPECT_FLOAT_EQ(light->range, 4.0f);
}

}  // namespace
