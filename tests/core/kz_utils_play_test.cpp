/*
 * Plays clips through KzUtilsExtention::Play and counts completion callbacks. The clip player
 * belongs to a test world whose time scale is changed between the cases.
 */
#include <gtest/gtest.h>

#include "core/kz_utils_extention.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "support/test_world.h"

namespace quor {
namespace {

TEST(KzUtilsExtentionPlayTest, RealTimePlayCompletesAtTimeScaleZeroAndScaledPlayNeverCallsBack) {
    testsupport::TestWorld tw;
    engine::Object* o = tw->CreateObject("Popup");
    auto* ani = o->AddComponent<engine::ClipPlayer>();
    ani->AddClip({"Open", 0.3f, engine::AnimationClip::Wrap::Once, {}});
    ani->AddClip({"Loop", 0.2f, engine::AnimationClip::Wrap::Loop, {}});
    // Game time stands still from here, so a clip can only end if it runs on real time.
    tw->clock().SetTimeScale(0.0f);

    int done = 0;
    ani->StartRoutine(KzUtilsExtention::Play(ani, "Open", false, [&] { ++done; }));
    // The third argument false selects real time. This holds before any step, so Play has already
    // started the clip when StartRoutine returns.
    EXPECT_TRUE(ani->IsRealtime());
    tw.StepSeconds(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ani->IsPlaying());

    ani->StartRoutine(KzUtilsExtention::Play(ani, "Loop", false, [&] { ++done; }));
    tw.StepSeconds(1.0);
    EXPECT_EQ(done, 1);  // a looping clip never completes
    EXPECT_TRUE(ani->IsPlaying("Loop"));

    tw->clock().SetTimeScale(1.0f);
    ani->StartRoutine(KzUtilsExtention::Play(ani, "Open", true, [&] { ++done; }));
    EXPECT_FALSE(ani->IsRealtime());
    // Half a second outlasts the 0.3 s clip, yet a scaled play does not report its end, so the
    // count stays at 1.
    tw.StepSeconds(0.5);
    EXPECT_EQ(done, 1);
    // A missing player or clip name ends quietly, again without a callback.
    ani->StartRoutine(KzUtilsExtention::Play(nullptr, "Open", false, [&] { ++done; }));
    ani->StartRoutine(KzUtilsExtention::Play(ani, "Missing", false, [&] { ++done; }));
    tw.StepSeconds(0.5);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace quor
