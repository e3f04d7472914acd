// The tower stage banner: its sequence of clips, labels and slot textures for a move from one
// stage to another, the player's lock until the battle starts, and a tower floor loaded on the
// real client.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_area_manager.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/ui/ui_parameter.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_stage_popup.h"
#include "support/app_fixture.h"
#include "support/composed_client.h"

namespace {

using P = quor::UIParameter::EParamType;

// Plays the tower stage banner and records what it shows. The fixture sets the tower game type and
// a camera rig with its own clip; Run builds the battle screens, steps frame by frame until the
// banner hides and returns a Seen with clips, labels and slot textures. The banner takes its two
// stages from the UIParameter singleton, so a test sets them before the first frame. The player
// lock is shared through the AppMgr's config. The last test leaves the fixture and loads a tower
// floor on the composed client, where the banner's end starts the battle.
struct Seen {
    std::vector<int> clips;           // the banner's clips in the order they played
    std::vector<std::string> labels;  // the stage label when each clip started
    std::vector<std::string> slots;   // Tex_00..Tex_05 at the end
    // Holds the slot root's state from the last frame in which the banner was still visible.
    bool slotsShown = false;
    // Starts true and is cleared by a single visible frame without the lock, so a short gap in the
    // middle is caught as well.
    bool lockedUntilTheEnd = true;
};

class BannerTest : public testsupport::AppFixture {
protected:
    BannerTest() {
        config.GameType = quor::eGameType::DivazudeDevud;
        // The main camera hangs below the floor's rig, as in the tower scenes.
        engine::Object* rig = world().CreateObject("CameraRig");
        rig->AddComponent<engine::ClipPlayer>()->AddClip(
            {"Rig", 1.0f, engine::AnimationClip::Wrap::Once, {}});
        engine::Object* camera = world().CreateObject("Main Camera", rig);
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
    }

    // Gives null while the effect manager does not exist, so callers check the result before they
    // use it.
    quor::UIGameStagePopup* Banner() {
        auto* fx = quor::DivazudeDevudGameEffectUIManager::Instance();
        return fx ? fx->GetUI<quor::UIGameStagePopup>("GameStagePopup") : nullptr;
    }

    // Builds the tower's screens; their first frame shows the banner. Runs until it hides.
    Seen Run(std::vector<std::string> plus, std::vector<std::string> minus) {
        quor::BattleUI::Build(world(), true);
        engine::Object* banner =
            world().Find("UI Root/DivazudeDevudGameEffectUIManager")->FindChild("GameStagePopup");
        auto* popup = banner->GetComponent<quor::UIGameStagePopup>();
        // The textures are swapped between the build and the first frame, because that frame
        // already starts the banner's sequence.
        popup->plusTextures = std::move(plus);
        popup->minusTextures = std::move(minus);
        const auto* clips = banner->GetComponent<engine::ClipPlayer>();
        const std::vector<std::string> names = clips->ClipNames();
        Seen seen;
        int playing = -1;
        // At most 150 frames, 5 seconds at 30 frames a second, so a banner that never hides ends
        // the loop instead of hanging the test.
        for (int frame = 0; frame < 30 * 5; ++frame) {
            Frame();
            // Leaves before the lock is read: the frame that hides the banner is not counted,
            // since the lock may be released at that moment.
            if (!banner->ActiveSelf()) break;
            if (!quor::AppMgr::Instance()->ConfigData()->PlayerLockMode) seen.lockedUntilTheEnd = false;
            int now = -1;
            for (int i = 0; i < static_cast<int>(names.size()); ++i)
                if (clips->IsPlaying(names[static_cast<std::size_t>(i)])) now = i;
            // Records a clip only when it starts, not in each frame it plays. Since playing also
            // takes the value -1 between clips, the same clip played again after a pause would be
            // recorded a second time.
            if (now != -1 && now != playing) {
                seen.clips.push_back(now);
                seen.labels.push_back(popup->kStageLabel.Get()->Text());
            }
            playing = now;
            if (engine::Object* slots = popup->slotRoot.Get()) seen.slotsShown = slots->ActiveSelf();
        }
        // The banner is hidden by now and the slots may be too, so the search has to include
        // inactive children to find them.
        for (const auto* tex : popup->slotRoot.Get()->GetComponentsInChildren<engine::ui::Texture>(true))
            seen.slots.push_back(tex->TextureName());
        return seen;
    }
};

const std::vector<std::string> kPlus = {"p0", "p1", "p2", "p3"};
// Eight names make two sets of four: m0 to m3 and m4 to m7. The shorter list below has only the
// first set.
const std::vector<std::string> kMinus8 = {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7"};
const std::vector<std::string> kMinus4 = {"m0", "m1", "m2", "m3"};

struct Case {
    const char* what;
    int before, cur;
    std::vector<std::string> minus;
    std::vector<int> clips;
    std::vector<std::string> labels;
    std::vector<std::string> slots;
};

// Labels show the stage value plus one, so a move from 3 to 5 reads "4" during the first clip and
// "6" during clip 8, which closes every sequence. Some moves skip the first clip and show only the
// new stage.
TEST_F(BannerTest, EachMoveItsClipsLabelsAndSlotTextures) {
    const std::vector<std::string> none(6);
    // The six slots repeat a short list of textures. Going down, its length follows the stage
    // left: 2 gives m0 and m1 three times, 3 gives m0 to m2 twice, and from 12 on four names are
    // used, with the first two repeated. Going up from 0 or 3 uses all four plus textures.
    const Case cases[] = {
        {"up 2", 3, 5, kMinus8, {5, 8}, {"4", "6"}, {"p0", "p1", "p2", "p3", "p0", "p1"}},
        {"up 5: no first clip", 0, 5, kMinus8, {8}, {"6"}, {"p0", "p1", "p2", "p3", "p0", "p1"}},
        {"down 3 from 3", 3, 0, kMinus8, {7, 8}, {"4", "1"}, {"m0", "m1", "m2", "m0", "m1", "m2"}},
        {"down 1 from 3", 3, 2, kMinus8, {5, 8}, {"4", "3"}, {"m0", "m1", "m2", "m0", "m1", "m2"}},
        {"down 1 from 2", 2, 1, kMinus4, {4, 8}, {"3", "2"}, {"m0", "m1", "m0", "m1", "m0", "m1"}},
        {"down 9 from 12", 12, 3, kMinus8, {8}, {"4"}, {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 10 from 12", 12, 2, kMinus8, {8}, {"3"}, {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 11 from 20", 20, 9, kMinus8, {4, 8}, {"21", "10"}, {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 15 from 40", 40, 25, kMinus8, {8}, {"26"}, {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 5 from 20", 20, 15, kMinus8, {4, 8}, {"21", "16"}, {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 6 from 20", 20, 14, kMinus8, {5, 8}, {"21", "15"}, {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 7 from 20", 20, 13, kMinus8, {6, 8}, {"21", "14"}, {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 8 from 20", 20, 12, kMinus8, {7, 8}, {"21", "13"}, {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 1 from 49: c + 1 = 50 takes the second set",
         49,
         48,
         kMinus8,
         {4, 8},
         {"50", "49"},
         {"m4", "m5", "m6", "m7", "m4", "m5"}},
        {"down 1 from 48: still the first set",
         48,
         47,
         kMinus8,
         {4, 8},
         {"49", "48"},
         {"m0", "m1", "m2", "m3", "m0", "m1"}},
        {"down 1 from 60: the second set",
         60,
         59,
         kMinus8,
         {4, 8},
         {"61", "60"},
         {"m4", "m5", "m6", "m7", "m4", "m5"}},
        {"down from 60 without a second set", 60, 59, kMinus4, {4, 8}, {"61", "60"}, none},
        {"same stage", 4, 4, kMinus8, {8}, {"5"}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& params = quor::UIParameter::Instance();
        // Both stages are set before Run, because the banner reads them when it is shown in the
        // first frame.
        params.SetParameter(P::Before_Select_StageLevel, std::int32_t{c.before});
        params.SetParameter(P::Select_StageLevel, std::int32_t{c.cur});
        const Seen seen = Run(kPlus, c.minus);
        EXPECT_EQ(seen.clips, c.clips);
        EXPECT_EQ(seen.labels, c.labels);
        EXPECT_EQ(seen.slots, c.slots);
        // Staying on the same stage shows no slots, and their texture names stay empty.
        EXPECT_EQ(seen.slotsShown, c.before != c.cur);
        EXPECT_TRUE(seen.lockedUntilTheEnd);
        // The next case builds a new UI under the same name. The old root is destroyed and a frame
        // is run to complete that, so Find cannot return the old banner.
        if (engine::Object* ui = world().Find("UI Root")) world().Destroy(ui);
        Frame();
    }
}

TEST_F(BannerTest, WithoutParametersItShowsTheSecondStageAndOnlyTheFinalClip) {
    // Before absent counts as 1 and the new stage keeps its start value 1.
    const Seen seen = Run(kPlus, kMinus8);
    // Equal stages count as no move: there is no first clip, and the label is 1 + 1 = 2.
    EXPECT_EQ(seen.clips, std::vector<int>{8});
    EXPECT_EQ(seen.labels, std::vector<std::string>{"2"});
}

TEST_F(BannerTest, ItPlaysTheHudsAndTheCameraRigsEntranceAndHidesAtTheEndWithoutABattle) {
    quor::BattleUI::Build(world(), true);
    Frame();
    auto* popup = Banner();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->object().ActiveSelf());
    EXPECT_TRUE(quor::AppMgr::Instance()->ConfigData()->PlayerLockMode);
    // The rig is an ancestor of the main camera, so this shows that the banner also reaches an
    // animation outside the UI.
    EXPECT_TRUE(world().Find("CameraRig")->GetComponent<engine::ClipPlayer>()->IsPlaying("Rig"));
    auto* panel = quor::GameUIManager::Instance()->GetUI(quor::GameUIManager::kMainPanel);
    EXPECT_TRUE(panel->object().GetComponent<engine::ClipPlayer>()->IsPlaying());
    RunSeconds(3.0);
    // No battle-area manager: the banner hides and nothing unlocks the player.
    EXPECT_FALSE(popup->object().ActiveSelf());
    EXPECT_TRUE(quor::AppMgr::Instance()->ConfigData()->PlayerLockMode);
    // One showing runs the sequence once; hiding does not start it again.
    EXPECT_EQ(popup->SequenceRuns(), 1);
}

TEST_F(BannerTest, OutsideTheTowerGameTypeTheBannerStaysHidden) {
    config.GameType = quor::eGameType::ZyrQira2;
    // The game type is set before the build, since the first frame decides whether the banner is
    // shown.
    quor::AppMgr::Instance()->ConfigData()->GameType = quor::eGameType::ZyrQira2;
    quor::BattleUI::Build(world(), true);
    Frame();
    // The banner object is still built in this game type; it is only never shown, and so the lock
    // is not set either.
    ASSERT_NE(Banner(), nullptr);
    EXPECT_FALSE(Banner()->object().ActiveSelf());
    EXPECT_FALSE(quor::AppMgr::Instance()->ConfigData()->PlayerLockMode);
}

// A tower floor on the real client in the tower game type: the manager's start and the battle
// area's selection both show the banner; its end starts the battle once.
TEST(TowerFloorBanner, BothShowingsThenOneBattleStartWithTheFirstWave) {
    testsupport::ComposedClient client("tower-banner");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    client.RunFrames(3);
    ASSERT_EQ(quor::AppMgr::Instance()->ConfigData()->GameType, quor::eGameType::DivazudeDevud);
    auto& params = quor::UIParameter::Instance();
    // Set before the scene is loaded, so that both showings during its start read a move from 0 to
    // 1.
    params.SetParameter(P::Before_Select_StageLevel, std::int32_t{0});
    params.SetParameter(P::Select_StageLevel, std::int32_t{1});
    ASSERT_TRUE(quor::AppMgr::Instance()->LoadScene("tower01", quor::SCENETYPE::GAME, 0.1f));
    quor::UIGameStagePopup* banner = nullptr;
    // The scene's objects do not exist right after LoadScene, so the test steps up to 30 frames
    // and stops as soon as the banner can be found.
    for (int i = 0; i < 30 && !banner; ++i) {
        client.RunFrames(1);
        if (auto* fx = quor::DivazudeDevudGameEffectUIManager::Instance())
            banner = fx->GetUI<quor::UIGameStagePopup>("GameStagePopup");
    }
    ASSERT_NE(banner, nullptr);
    client.RunFrames(2);
    // Two runs are expected here: the second showing restarts the sequence. The count of starts
    // below checks that this does not start the battle twice.
    EXPECT_EQ(banner->SequenceRuns(), 2);
    EXPECT_TRUE(quor::AppMgr::Instance()->ConfigData()->PlayerLockMode);
    auto* manager = quor::BattleAreaManager::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->area(), -1) << "the battle waits for the banner";
    // Four seconds at 30 frames a second, enough for the restarted sequence to end and the first
    // wave to come.
    client.RunFrames(30 * 4);
    EXPECT_FALSE(banner->object().ActiveSelf());
    EXPECT_FALSE(quor::AppMgr::Instance()->ConfigData()->PlayerLockMode);
    EXPECT_EQ(manager->area(), 0);
    int starts = 0;
    bool spawned = false;
    // Each event is "<game time> <what>".
    for (const std::string& e : manager->EventLog()) {
        // Cuts off the time up to the first space. For an entry without a space, find gives npos,
        // and npos + 1 wraps to 0, so the whole text would be compared.
        const std::string what = e.substr(e.find(' ') + 1);
        if (what == "start") ++starts;
        // A spawn event has more text after the word, so only its beginning is compared; searching
        // from position 0 backwards tests just the prefix.
        if (what.rfind("spawn ", 0) == 0) spawned = true;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(spawned);
}

}  // namespace
