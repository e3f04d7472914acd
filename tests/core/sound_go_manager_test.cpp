// The sound manager against the audio recorder: types, switches, the repeat guard, loops and the
// music stop, with the data set's Sound sheet and clips.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/audio_source_component.h"
#include "core/object_pool_mgr.h"
#include "core/resource_mgr.h"
#include "core/sound_go_manager.h"
#include "data/game_table.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "support/data_bundles.h"

namespace quor {
namespace {

using AT = SoundGOManager::AUDIOTYPE;

// The data set's "system" and "sound" bundles, read through the resource manager as the game
// reads them; the clip loads are counted on their way through.
class SoundTest : public coretest::BundleWorld {
protected:
    // The manager loads its clips when it is first made, so the recorder and the counting loader
    // must be in place before a test calls Sound().
    SoundTest() {
        AudioSourceComponent::SetOutput(&recorder);
        PackDataBundle("system");
        PackDataBundle("sound");
        auto& l = SoundGOManager::loaders();
        // Starting from default loaders leaves the clip loader as the one difference. The wrapper
        // below still calls the real LoadClip, so a test gets true clips and a count.
        l = {};
        l.clip = [this](const std::string& bundle, const std::string& path) {
            ++clipLoads;
            return SoundGOManager::LoadClip(bundle, path);
        };
    }
    // The output and the loaders are static and outlive the fixture, while the recorder and the
    // captured `this` do not. Both are reset here, before the members are destroyed.
    ~SoundTest() override {
        SoundGOManager::loaders() = {};
        AudioSourceComponent::SetOutput(nullptr);
    }

    // The bundles (unless a test wants a manager made before them), then the manager.
    SoundGOManager* Sound(bool withData = true) {
        // Bundles come first because the manager's preload runs once, when it is made. A manager
        // made before them keeps an empty dictionary even after they are loaded.
        if (withData) LoadBundles({"system", "sound"});
        EXPECT_NE(AppMgr::Instance(), nullptr);
        return SoundGOManager::Instance();
    }
    // Real time in seconds, so 200000 microseconds count as 0.2. It runs on at time scale 0, as
    // the one-shots do.
    double Now() { return static_cast<double>(world().clock().RealTimeMicros()) * 1e-6; }
    // Playing() is what sounds at this moment; Played() counts the starts in the history, so a
    // clip that has ended still counts there.
    std::vector<const engine::AudioPlayback*> Playing() { return recorder.PlayingAt(Now()); }
    size_t Played(const std::string& clip) const { return recorder.OfClip(clip).size(); }

    engine::AudioRecorder recorder;
    int clipLoads = 0;
};

TEST_F(SoundTest, PreloadTakesEveryClipOfTheSoundSheetOnce) {
    SoundGOManager* s = Sound();
    ASSERT_NE(s, nullptr);
    auto table = ResourceMgr::LoadTable<GameTable>();
    ASSERT_TRUE(table) << table.error.Describe();
    EXPECT_TRUE(s->loaded());
    ASSERT_NE(s->mixer(), nullptr) << "the built-in master mixer";
    EXPECT_EQ(s->audioDictionary().size(), table.table->Sounds.size())
        << "every row's file is a clip of the bundle";
    // The wrapper counts calls and not successes, so equality with the row count shows that no row
    // is asked for twice.
    EXPECT_EQ(clipLoads, static_cast<int>(table.table->Sounds.size()));

    auto click = s->GetAudioClip("SFX_UI_CLICK");
    ASSERT_TRUE(click);
    EXPECT_FLOAT_EQ(click->length, 0.35f);
    EXPECT_EQ(s->GetAudioClip("SFX_NO_SUCH"), nullptr);
    EXPECT_EQ(s->GetAudioClip("sfx_ui_click"), nullptr) << "names are exact";

    s->Preload();
    EXPECT_EQ(clipLoads, static_cast<int>(table.table->Sounds.size())) << "a second preload does nothing";
    // The object has to outlast scene switches: the scene test below goes on using one manager
    // pointer through two of them.
    EXPECT_TRUE(s->object().IsKeptAlive());
}

TEST_F(SoundTest, EachTypeHasItsVolumeBlendAndGroup) {
    struct Case {
        AT type;
        const char* clip;
        float volume;
        float blend;
        const char* group;
        const char* parent;
    };
    // All rows play in the same frame with no time between them. That works because each row names
    // a different clip; a clip used twice would be dropped by the repeat guard and break the count
    // of one.
    const Case cases[] = {
        {AT::BGM, "BGM_LOBBY", 0.3f, 0.0f, "BGM", "BGM"},
        {AT::SFX, "SFX_ENCHANT", 1.0f, 1.0f, "SFX", "SFX"},
        {AT::SFX_PLAYER_ATTACK, "SFX_WARRIOR_SLASH", 1.0f, 1.0f, "SFX", "SFX"},
        {AT::SFX_PLAYER_HIT, "SFX_MON_CM_ATTACK4", 1.0f, 1.0f, "SFX", "SFX"},
        {AT::SFX_PLAYER_DEATH, "SFX_MISSION_FAILURE", 1.0f, 1.0f, "SFX", "SFX"},
        {AT::SFX_OTHER_ATTACK, "SFX_SORCERER_FIRE", 0.6f, 1.0f, "SFX", "SFX"},
        {AT::SFX_OTHER_HIT, "SFX_MON_EXP1", 0.6f, 1.0f, "SFX", "SFX"},
        {AT::SFX_OTHER_DEATH, "SFX_MON_STONE_DEATH", 0.6f, 1.0f, "SFX", "SFX"},
        {AT::SFX_UI, "SFX_UI_CLICK", 1.0f, 0.0f, "SFX", "SFX"},
        {AT::SFX_ENV, "SFX_ENV_WIND", 0.1f, 0.0f, "SFX", "SFX"},
        {AT::SFX_ETC, "SFX_ROU_WHEELSPIN", 0.5f, 0.0f, "SFX", "SFX"},
    };
    SoundGOManager* s = Sound();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        s->PlayAudioClip(c.clip, c.type, false);
        auto played = recorder.OfClip(c.clip);
        ASSERT_EQ(played.size(), 1u);
        const engine::AudioPlayback& p = *played.front();
        EXPECT_FLOAT_EQ(p.volume, c.volume);
        EXPECT_FLOAT_EQ(p.spatialBlend, c.blend);
        EXPECT_EQ(p.group, c.group);
        EXPECT_FLOAT_EQ(p.minDistance, 25.0f);
        EXPECT_FLOAT_EQ(p.maxDistance, 35.0f);
        EXPECT_EQ(p.rolloff, engine::AudioRolloff::Linear);
        EXPECT_FALSE(p.loop);
        const std::string prefix = c.type == AT::BGM ? "BGM " : "SFX ";
        // The name is the parent's prefix, the clip's name, then the requested name in brackets,
        // as in "BGM BGM_LOBBY[BGM_LOBBY]". The two names agree here because the request is made
        // by name.
        EXPECT_EQ(p.sourceName, prefix + c.clip + "[" + c.clip + "]");
        engine::Object* parent = c.type == AT::BGM ? s->BGM() : s->SFX();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->name(), c.parent);
        // No time has passed since the start, so even a one-shot still has its object under the
        // parent.
        EXPECT_NE(parent->FindChild(p.sourceName), nullptr) << "under its parent";
    }
    // A value outside the enum must give null settings and not a neighbour's, and the play call
    // must cope with that. The one click counted below is the loop's own.
    EXPECT_EQ(SoundGOManager::SettingsOf(static_cast<AT>(11)), nullptr);
    s->PlayAudioClip("SFX_UI_CLICK", static_cast<AT>(11), false);
    EXPECT_EQ(Played("SFX_UI_CLICK"), 1u) << "a type outside the eleven plays nothing";
}

TEST_F(SoundTest, SwitchesDropWhatTheyForbid) {
    struct Case {
        const char* name;
        // The first pair are the switches as set in the config, the second pair whether each sound
        // is expected to start.
        bool bg, effect;
        bool music, click;
    };
    const Case cases[] = {
        {"both on", true, true, true, true},
        {"effects off", true, false, true, false},
        {"music off", false, true, false, true},
        {"both off", false, false, false, false},
    };
    SoundGOManager* s = Sound();
    Config* config = AppMgr::Instance()->ConfigData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the history makes the counts below those of this case alone.
        recorder.Clear();
        // The switches change while the manager already exists, so each request has to read the
        // config afresh; a value kept from creation would fail the second case.
        config->BGSound = c.bg;
        config->EffectSound = c.effect;
        s->PlayAudioClip("BGM_LOBBY", AT::BGM, true);
        s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
        EXPECT_EQ(Played("BGM_LOBBY"), c.music ? 1u : 0u);
        EXPECT_EQ(Played("SFX_UI_CLICK"), c.click ? 1u : 0u);
        Frame(200000);  // past the repeat guard
    }
    // Switching music on again does not bring back a dropped request.
    config->BGSound = true;
    Frame();
    // The last case cleared the history and had its music dropped, so a start counted here could
    // only be a late one.
    EXPECT_EQ(Played("BGM_LOBBY"), 0u);
}

TEST_F(SoundTest, TheSameClipStartsOnceWithinATenthOfASecond) {
    SoundGOManager* s = Sound();
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    Frame(50000);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    EXPECT_EQ(Played("SFX_UI_CLICK"), 1u) << "0.05 s apart: one sound";
    // This makes 0.05 + 0.15 = 0.2 s since the first start and 0.15 s since the dropped request,
    // so both are more than a tenth of a second back.
    Frame(150000);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    EXPECT_EQ(Played("SFX_UI_CLICK"), 2u) << "0.2 s after the first: two";

    // Many hits in one frame make one sound, whatever the type; another clip is not held back.
    Frame(200000);
    // A null parent is accepted for a spatial sound. The second call differs in type alone, which
    // shows that the guard goes by the clip.
    s->PlayAudioClip3D("SFX_MON_EXP1", nullptr, AT::SFX_OTHER_HIT, false);
    s->PlayAudioClip3D("SFX_MON_EXP1", nullptr, AT::SFX_PLAYER_HIT, false);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    EXPECT_EQ(Played("SFX_MON_EXP1"), 1u);
    EXPECT_EQ(Played("SFX_UI_CLICK"), 3u);
    EXPECT_EQ(s->lastAudio(), "SFX_UI_CLICK");
}

TEST_F(SoundTest, GuardAndOneShotsCountRealTimeWhileTheGameIsPaused) {
    SoundGOManager* s = Sound();
    // Game time stands still from here on. A guard measured in game time would see both clicks at
    // the same moment and drop the second.
    world().clock().SetTimeScale(0.0f);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    Frame(200000);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    EXPECT_EQ(Played("SFX_UI_CLICK"), 2u) << "clicks in a paused game still sound";
    ASSERT_NE(s->SFX(), nullptr);
    // The first click is 0.2 s old and has 0.15 s left, so both objects are still there.
    EXPECT_EQ(s->SFX()->ChildCount(), 2u);

    // The clip is 0.35 s long: its object goes once that much real time has passed.
    RunSeconds(0.2);
    // The first click is now 0.4 s old, past its 0.35 s; the second is 0.2 s old and stays. After
    // another 0.3 s it is 0.5 s old and goes too.
    EXPECT_EQ(s->SFX()->ChildCount(), 1u) << "the first click ended";
    RunSeconds(0.3);
    EXPECT_EQ(s->SFX()->ChildCount(), 0u);
    EXPECT_TRUE(s->SoundPlayList().empty());
}

TEST_F(SoundTest, MusicStopsTheOldMusicAndEveryLoop) {
    SoundGOManager* s = Sound();
    s->PlayAudioClip("BGM_FIELD_CINDRAL", AT::BGM, true);
    s->PlayAudioClip("SFX_ENV_WIND", AT::SFX_ENV, true);  // the stage ambience after its music
    EXPECT_EQ(Playing().size(), 2u);
    // The play list holds looping sounds, music and effects alike. One-shots are not in it, as the
    // loop stop test shows.
    EXPECT_EQ(s->SoundPlayList().size(), 2u);

    Frame();
    s->PlayAudioClip("BGM_LOBBY", AT::BGM, true);
    // Checked with no frame in between: the old sounds must fall silent within the call that
    // starts the new music.
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing.front()->clipName, "BGM_LOBBY");
    ASSERT_EQ(s->SoundPlayList().size(), 1u);
    // The silenced objects leave their parents later than the sound stops, so the children are
    // counted after a frame.
    Frame();
    EXPECT_EQ(s->BGM()->ChildCount(), 1u);
    EXPECT_EQ(s->SFX()->ChildCount(), 0u);

    // A looping effect and the music, stopped together.
    s->PlayAudioClip("SFX_ROU_WHEELSPIN", AT::SFX_ETC, true);
    // Despite its name this stops the looping effect under the SFX parent as well as the music.
    s->StopBGM();
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(s->SoundPlayList().empty());
}

TEST_F(SoundTest, LoopAudioStopLeavesOneShots) {
    SoundGOManager* s = Sound();
    s->PlayAudioClip("SFX_ENV_WIND", AT::SFX_ENV, true);
    s->PlayAudioClip("SFX_MISSION_SUCCESS", AT::SFX_UI, false);
    s->LoopAudioStop();
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing.front()->clipName, "SFX_MISSION_SUCCESS");
    // Empty although the one-shot still sounds, since it was never listed.
    EXPECT_TRUE(s->SoundPlayList().empty());
}

// The two parents are made by the first sound that plays. Until then both accessors give null, and
// the stop calls must cope with that.
TEST_F(SoundTest, StopBGMBeforeAnySoundDoesNothing) {
    SoundGOManager* s = Sound();
    s->StopBGM();
    s->LoopAudioStop();
    EXPECT_EQ(s->BGM(), nullptr);
    EXPECT_EQ(s->SFX(), nullptr);
    EXPECT_TRUE(recorder.history().empty());
}

TEST_F(SoundTest, PlacesSpatialSoundsAtTheirParent) {
    SoundGOManager* s = Sound();
    engine::Object* hero = world().CreateObject("Hero");
    hero->SetPosition({3.0f, 0.0f, 4.0f});
    s->PlayAudioClip3D("SFX_MON_CM_ATTACK4", hero, AT::SFX_PLAYER_HIT, false);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    // The vector is a temporary, but its pointers lead into the recorder, so the reference stays
    // good after it. Using at() makes a missing playback throw instead of reading past the end.
    const auto& hit = *recorder.OfClip("SFX_MON_CM_ATTACK4").at(0);
    EXPECT_EQ(hit.position, glm::vec3(3.0f, 0.0f, 4.0f));
    EXPECT_FLOAT_EQ(hit.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(hit.volume, 1.0f);
    const auto& click = *recorder.OfClip("SFX_UI_CLICK").at(0);
    // The form without a parent places the sound at the origin, wherever the hero stands.
    EXPECT_EQ(click.position, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(click.spatialBlend, 0.0f);
}

TEST_F(SoundTest, NothingPlaysWithoutANameAClipAMixerOrWhileBlocked) {
    SoundGOManager* s = Sound();
    s->PlayAudioClip("", AT::SFX_UI, false);
    s->PlayAudioClip("SFX_NO_SUCH", AT::SFX_UI, false);
    // The typed empty pointer picks the overload that takes a clip; it must drop a null clip as
    // the name form drops an unknown name.
    s->PlayAudioClip(std::shared_ptr<const engine::AudioClip>(), AT::SFX_UI, false);
    s->SetBlockPlay(true);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    EXPECT_TRUE(recorder.history().empty());
    EXPECT_TRUE(s->lastAudio().empty()) << "a dropped request does not arm the guard";
    s->SetBlockPlay(false);
    // This comes in the same frame as the blocked request for the same clip, so it sounds only if
    // that request left the guard alone.
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    EXPECT_EQ(recorder.history().size(), 1u);
}

TEST_F(SoundTest, WithoutTheMixerNothingEverPlays) {
    // Replaced before Sound(), because the manager takes its mixer when it is made. The fixture's
    // destructor puts the default back.
    SoundGOManager::loaders().mixer = [] { return std::shared_ptr<const engine::AudioMixer>(); };
    SoundGOManager* s = Sound();
    EXPECT_EQ(s->mixer(), nullptr);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    s->PlayAudioClip(s->GetAudioClip("BGM_LOBBY"), AT::BGM, true);
    EXPECT_TRUE(recorder.history().empty());
}

TEST_F(SoundTest, TheClipFormNamesNoRequestAndKeepsTheGuards) {
    SoundGOManager* s = Sound();
    auto clip = s->GetAudioClip("SFX_WARRIOR_WHIRL");
    ASSERT_TRUE(clip);
    s->PlayAudioClip(clip, AT::SFX_PLAYER_ATTACK, false);
    // Same clip in the same frame: the guard works on the clip's own name, though no name was
    // requested.
    s->PlayAudioClip(clip, AT::SFX_PLAYER_ATTACK, false);
    auto played = recorder.OfClip("SFX_WARRIOR_WHIRL");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.front()->sourceName, "SFX SFX_WARRIOR_WHIRL[]");
    AppMgr::Instance()->ConfigData()->EffectSound = false;
    // Waits out the guard, so that the effect switch alone can be what drops the next request.
    Frame(200000);
    s->PlayAudioClip(clip, AT::SFX_PLAYER_ATTACK, false);
    EXPECT_EQ(recorder.OfClip("SFX_WARRIOR_WHIRL").size(), 1u);
}

TEST_F(SoundTest, ParentsSitUnderTheListenerAndComeBackAfterIt) {
    // The listener has to exist before the manager is made, as the manager is expected to hold it
    // right after creation.
    engine::Object* camera = world().CreateObject("Main Camera");
    camera->AddComponent<AudioListenerComponent>();
    SoundGOManager* s = Sound();
    ASSERT_NE(s->audioListener(), nullptr);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    ASSERT_NE(s->SFX(), nullptr);
    EXPECT_EQ(s->SFX()->Parent(), camera);
    // Only an effect was played, yet the music parent is there too: the first sound makes both.
    EXPECT_EQ(s->BGM()->Parent(), camera);

    // The listener goes with its scene, and its parents with it; the next sound makes new ones
    // under the manager.
    world().Destroy(camera);
    // One frame does two jobs: it completes the destruction and carries the time past the guard.
    // The accessor must then report null and not a dead object.
    Frame(200000);
    EXPECT_EQ(s->SFX(), nullptr);
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    ASSERT_NE(s->SFX(), nullptr);
    EXPECT_EQ(s->SFX()->Parent(), &s->object());
    EXPECT_EQ(Played("SFX_UI_CLICK"), 2u);
}

TEST_F(SoundTest, AManagerMadeBeforeTheDataPlaysNothing) {
    SoundGOManager* s = Sound(false);
    // The flag says that the preload ran, not that it found anything.
    EXPECT_TRUE(s->loaded());
    EXPECT_TRUE(s->audioDictionary().empty());
    s->PlayAudioClip("SFX_UI_CLICK", AT::SFX_UI, false);
    EXPECT_TRUE(recorder.history().empty());
    LoadBundles({"system", "sound"});
    s->Preload();
    EXPECT_TRUE(s->audioDictionary().empty()) << "the preload ran once, before the bundles";
}

TEST_F(SoundTest, SceneSwitchesStopTheMusicClearThePoolAndStartTheStageMusic) {
    // Each scene is one marker object. The builder runs later, at the switch, so it captures the
    // name by value.
    for (const char* name : {"Lobby", "stage01"})
        world().scenes().Register(name,
                                  [name](engine::World& w) { w.CreateObject(std::string("scene:") + name); });
    SoundGOManager::InstallAppHooks();
    ObjectPoolMgr::InstallAppHooks();
    SoundGOManager* s = Sound();
    auto table = ResourceMgr::LoadTable<GameTable>();
    ASSERT_TRUE(table);
    AppMgr::hooks().stageMusic =
        [&](const std::string& scene) -> std::optional<std::pair<std::string, std::string>> {
        // Looks the stage up by scene name. A row gives the music and ambience names; without one
        // the empty result means silence, which is the Lobby case below.
        const auto* row = table.table->FindStage([&](const auto& r) { return r.SceneName == scene; });
        if (!row) return std::nullopt;
        return std::make_pair(row->BackMusicName, row->BackEnvName);
    };
    // Plain objects stand in for pooled copies, so the pool can be filled without loading the
    // template. The maker is static and is therefore removed at the end.
    ObjectPoolMgr::SetCopyMaker(
        [this](const std::string&, const std::string&) { return world().CreateObject("Pooled"); });
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    pool->PushObjectTest("effect", eUnitType::HitEffect, 1, "Effect/Hit.tpl", 2);
    s->PlayAudioClip("BGM_LOBBY", AT::BGM, true);

    // Loads a scene and runs frames until it is done. The limit of 100 frames turns a load that
    // never ends into a failure instead of a hang. A failed ASSERT leaves only the lambda, so the
    // test itself runs on.
    const auto loadAndWait = [&](const char* scene, SCENETYPE type) {
        ASSERT_TRUE(AppMgr::Instance()->LoadScene(scene, type, 0.1f));
        EXPECT_TRUE(Playing().empty()) << "the music stops when the switch starts";
        for (int i = 0; i < 100 && AppMgr::Instance()->IsLoading(); ++i) Frame();
        ASSERT_FALSE(AppMgr::Instance()->IsLoading());
    };
    loadAndWait("stage01", SCENETYPE::GAME);
    EXPECT_EQ(pool->GetPushObjectNum("", eUnitType::HitEffect, 1), 0) << "cleared before the game scene";
    // The history is in start order, so the music must be requested before the ambience. The other
    // way round, starting the music would stop the ambience loop.
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0]->clipName, "BGM_FIELD_CINDRAL") << "the music first";
    EXPECT_TRUE(playing[0]->loop);
    EXPECT_EQ(playing[1]->clipName, "SFX_ENV_WIND");
    EXPECT_FLOAT_EQ(playing[1]->volume, 0.1f);
    EXPECT_TRUE(playing[1]->loop);

    loadAndWait("Lobby", SCENETYPE::LOBBY);
    EXPECT_TRUE(Playing().empty()) << "a scene without a stage row plays nothing";
    EXPECT_TRUE(s->SoundPlayList().empty());
    ObjectPoolMgr::SetCopyMaker(nullptr);
}

}  // namespace
}  // namespace quor
