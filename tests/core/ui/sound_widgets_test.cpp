// The widgets that reach the sound manager: the toggle's click and the sound presenter, against
// the audio recorder and the data set's Sound sheet.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/audio_source_component.h"
#include "core/config.h"
#include "core/sound_go_manager.h"
#include "core/ui/f_toggle.h"
#include "core/ui/ui_audio_presenter.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/world.h"
#include "support/app_fixture.h"
#include "support/data_bundles.h"

namespace quor {
namespace {

// The data set's "system" and "sound" bundles, read through the resource manager.
class SoundWidgetsTest : public coretest::BundleWorld {
protected:
    // Packing comes before loading, because LoadBundles names the two bundles packed just above
    // it. The loaders and the audio output are static, so they are set afresh for each test and
    // not inherited from the one before.
    SoundWidgetsTest() {
        AudioSourceComponent::SetOutput(&recorder);
        SoundGOManager::loaders() = {};
        PackDataBundle("system");
        PackDataBundle("sound");
        LoadBundles({"system", "sound"});
    }
    // The static output points at this fixture's recorder. The destructor body runs before members
    // are destroyed, so the pointer is cleared while the recorder still exists.
    ~SoundWidgetsTest() override { AudioSourceComponent::SetOutput(nullptr); }
    Config& Cfg() { return *AppMgr::Instance()->ConfigData(); }

    engine::AudioRecorder recorder;
};

TEST_F(SoundWidgetsTest, ToggleClickPlaysTheClickSound) {
    engine::Object* group = world().CreateObject("Toggle");
    // The object stays inactive until both buttons are in kBtnList, so the toggle first becomes
    // active with its list complete.
    group->SetActive(false);
    auto* toggle = group->AddComponent<FToggle>();
    for (const char* n : {"Off", "On"}) toggle->kBtnList.push_back(world().CreateObject(n, group));
    group->SetActive(true);
    EXPECT_TRUE(recorder.OfClip("SFX_UI_CLICK").empty()) << "showing the state makes no sound";
    toggle->OnClickToggle(0);
    EXPECT_EQ(recorder.OfClip("SFX_UI_CLICK").size(), 1u);
    // The recorder keeps its whole history, so silence here shows as a count that stays at 1.
    toggle->SetToggle(0, SelectEvent::Code);
    EXPECT_EQ(recorder.OfClip("SFX_UI_CLICK").size(), 1u) << "a screen's own choice is silent";
}

TEST_F(SoundWidgetsTest, AudioPresenterTakesTheClipAndFollowsTheEffectSwitch) {
    engine::Object* o = world().CreateObject("Chime");
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSourceComponent>();
    auto* presenter = o->AddComponent<UIAudioPresenter>();
    presenter->soundId = "SFX_UI_CLICK";
    o->SetActive(true);
    ASSERT_TRUE(source->source.settings.clip);
    EXPECT_EQ(source->source.settings.clip, SoundGOManager::Instance()->GetAudioClip("SFX_UI_CLICK"));
    EXPECT_FALSE(source->source.settings.mute);

    struct Case {
        bool effect, muted;
    };
    // The source starts unmuted, so the first case has to change it, and the next two cross the
    // switch in both directions. Changing the config is followed by an off and on of the object,
    // since activation is when the presenter is expected to read the switch.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.effect);
        Cfg().EffectSound = c.effect;
        o->SetActive(false);
        o->SetActive(true);
        EXPECT_EQ(source->source.settings.mute, c.muted);
    }
    // The last case left the source muted. A muted play is still recorded, with its mute flag set,
    // and the assertion keeps back() off an empty history.
    source->Play();
    ASSERT_FALSE(recorder.history().empty());
    EXPECT_TRUE(recorder.history().back().mute);

    // An unknown sound leaves the source's clip alone; without a source nothing happens.
    engine::Object* other = world().CreateObject("Other");
    other->SetActive(false);
    auto* otherSource = other->AddComponent<AudioSourceComponent>();
    other->AddComponent<UIAudioPresenter>()->soundId = "SFX_NO_SUCH";
    other->SetActive(true);
    EXPECT_FALSE(otherSource->source.settings.clip);
    engine::Object* bare = world().CreateObject("Bare");
    bare->AddComponent<UIAudioPresenter>()->soundId = "SFX_UI_CLICK";
}

}  // namespace
}  // namespace quor
