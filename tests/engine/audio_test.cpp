/*
 * Checks audio as bookkeeping: mixer groups form a tree whose volumes multiply, and the recorder
 * keeps an entry for each playback with its id, start time and optional stop time. Callers pass
 * the time in, so nothing waits on a clock, and what is playing at a moment follows from the
 * start, the clip's length, the loop flag and a stop. An AudioSource holds settings and the id of
 * its current playback, and works through the recorder given to each call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/asset_data.h"
#include "engine/audio.h"
#include "engine/bundle_writer.h"
#include "support/test_paths.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioPlayback;
using engine::AudioRecorder;
using engine::AudioSourceSettings;

namespace {
// Sets just the name and the length, the parts of a clip these tests use; the settings that take
// it share ownership.
std::shared_ptr<const AudioClip> Clip(const char* name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}
}  // namespace

TEST(AudioMixer, ParsesGroupsAndRoutesByPath) {
    auto mixer = AudioMixer::FromJson("MasterMixer", nlohmann::json::parse(R"({"groups": [
        {"name": "Master", "volume": 0.5},
        {"name": "BGM"},
        {"name": "SFX", "volume": 0.8},
        {"name": "SFX_UI", "parent": "SFX", "volume": 2.0}
    ]})"));
    ASSERT_TRUE(mixer) << mixer.error();
    // The search returns the group and its child, parent first. SFX names no parent, yet the
    // child's path begins with Master, so such groups hang below Master.
    auto sfx = mixer->FindMatchingGroups("SFX");
    ASSERT_EQ(sfx.size(), 2u);
    EXPECT_EQ(sfx[0]->name, "SFX");
    EXPECT_EQ(sfx[1]->path, "Master/SFX/SFX_UI");
    EXPECT_TRUE(mixer->FindMatchingGroups("Voice").empty());
    EXPECT_FLOAT_EQ(mixer->Group("SFX_UI")->volume, 1.0f);  // clamped
    // Volumes multiply along the path: Master 0.5 * SFX 0.8 * SFX_UI 1.0 = 0.4, using the clamped
    // value for the last.
    EXPECT_FLOAT_EQ(mixer->EffectiveVolume("SFX_UI"), 0.4f);
    ASSERT_TRUE(mixer->SetVolume("BGM", 0.25f));
    // 0.5 * 0.25 = 0.125, so a changed volume takes effect in the product at once.
    EXPECT_FLOAT_EQ(mixer->EffectiveVolume("BGM"), 0.125f);
    EXPECT_FALSE(mixer->SetVolume("Nope", 1.0f));

    // In order: not an object, no groups, a group without a name, a repeated name, and a parent
    // that is not in the list.
    for (const char* bad : {R"([])", R"({"groups": []})", R"({"groups": [{"volume": 1}]})",
                            R"({"groups": [{"name": "A"}, {"name": "A"}]})",
                            R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})"}) {
        EXPECT_FALSE(AudioMixer::FromJson("m", nlohmann::json::parse(bad))) << bad;
    }
}

TEST(AudioMixer, TheBuiltInMasterMixerHasMusicAndEffectGroups) {
    // Read from the source tree, so an edit that drops either group from the shipped mixer fails
    // here.
    auto bytes = engine::ReadWholeFile(testsupport::SourceDir() / "assets/resources/Audio/MasterMixer.mixer");
    ASSERT_TRUE(bytes) << bytes.error();
    auto mixer = engine::ParseMixer("Audio/MasterMixer.mixer", *bytes);
    ASSERT_TRUE(mixer) << mixer.error();
    EXPECT_FALSE(mixer->FindMatchingGroups("BGM").empty());
    EXPECT_FALSE(mixer->FindMatchingGroups("SFX").empty());
}

TEST(AudioClip, MetadataNeedsALength) {
    EXPECT_TRUE(AudioClip::FromJson("a", nlohmann::json::parse(R"({"length": 1.5, "channels": 2})")));
    // The length must be a number that is not negative, and the string "1" does not count as one.
    // Channels may be left out, but 0 is refused.
    for (const char* bad :
         {R"({})", R"({"length": -1})", R"({"length": "1"})", R"({"length": 1, "channels": 0})", "3"})
        EXPECT_FALSE(AudioClip::FromJson("a", nlohmann::json::parse(bad))) << bad;
}

TEST(AudioRecorder, FindsAndStopsEachPlaybackOfALongHistoryByItsId) {
    AudioRecorder rec;
    AudioSourceSettings loop;
    loop.clip = Clip("BGM_FIELD", 5.0f);
    loop.loop = true;
    std::vector<std::uint64_t> cleared, kept;
    for (int i = 0; i < 40; ++i) cleared.push_back(rec.Play(loop, i));
    rec.Clear();  // the ids go on after a clear
    for (int i = 0; i < 25; ++i) kept.push_back(rec.Play(loop, 100.0 + i));
    // Ids go on after a clear, so an id held from before it matches nothing instead of some newer
    // playback.
    for (const std::uint64_t id : cleared) {
        EXPECT_EQ(rec.Find(id), nullptr) << id;
        EXPECT_FALSE(rec.Stop(id, 200.0)) << id;
    }
    // 0 is what Play returns when it records nothing, so it must not match an entry; the next line
    // tries the id just past the newest.
    EXPECT_EQ(rec.Find(0), nullptr);
    EXPECT_EQ(rec.Find(kept.back() + 1), nullptr);
    // The clips loop and so do not end by themselves; only the entry at index 7, started at 107,
    // gets a stop time.
    EXPECT_TRUE(rec.Stop(kept[7], 130.0));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const AudioPlayback* p = rec.Find(kept[i]);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->id, kept[i]);
        EXPECT_DOUBLE_EQ(p->startTime, 100.0 + static_cast<double>(i));
        EXPECT_EQ(p->stopTime.has_value(), i == 7) << i;
    }
}

TEST(AudioRecorder, RecordsWhatPlaysAndWhenItEnds) {
    AudioRecorder rec;
    AudioSourceSettings hit;
    hit.clip = Clip("SFX_HIT", 0.5f);
    hit.volume = 0.6f;
    hit.spatialBlend = 1.0f;
    hit.minDistance = 25;
    hit.maxDistance = 35;
    hit.rolloff = engine::AudioRolloff::Linear;
    hit.outputGroup = "SFX";
    hit.position = {1, 2, 3};
    hit.sourceName = "SFX SFX_HIT[SFX_HIT]";
    const auto oneShot = rec.Play(hit, 10.0);
    ASSERT_NE(oneShot, 0u);

    AudioSourceSettings music;
    music.clip = Clip("BGM_LOBBY", 30.0f);
    music.loop = true;
    music.volume = 0.3f;
    music.outputGroup = "BGM";
    const auto loop = rec.Play(music, 10.2);

    const auto* p = rec.Find(oneShot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->clipName, "SFX_HIT");
    EXPECT_EQ(p->group, "SFX");
    EXPECT_FLOAT_EQ(p->volume, 0.6f);
    EXPECT_FLOAT_EQ(p->spatialBlend, 1.0f);
    EXPECT_EQ(p->rolloff, engine::AudioRolloff::Linear);
    EXPECT_EQ(p->position.z, 3.0f);
    EXPECT_DOUBLE_EQ(p->startTime, 10.0);

    // The one-shot runs from 10.0 to 10.0 + 0.5 = 10.5 and the loop starts at 10.2, so both play
    // at 10.3. The end is exclusive: at exactly 10.5 only the loop is left.
    EXPECT_EQ(rec.PlayingAt(10.3).size(), 2u);
    EXPECT_EQ(rec.PlayingAt(10.5).size(), 1u);   // the one-shot ended with its clip
    EXPECT_EQ(rec.PlayingAt(100.0).size(), 1u);  // the loop plays on
    EXPECT_TRUE(rec.Stop(loop, 100.0));
    // A second stop is refused and leaves the first stop time of 100 in place. The stop moment is
    // exclusive too, so nothing plays at 100.
    EXPECT_FALSE(rec.Stop(loop, 101.0));
    EXPECT_TRUE(rec.PlayingAt(100.0).empty());
    EXPECT_DOUBLE_EQ(*rec.Find(loop)->stopTime, 100.0);
    EXPECT_FALSE(rec.Stop(oneShot, 20.0));  // already over

    EXPECT_EQ(rec.Play(AudioSourceSettings{}, 0.0), 0u);  // no clip, nothing recorded
    // Ended playbacks stay in the history, so both remain after they finish.
    EXPECT_EQ(rec.history().size(), 2u);
    EXPECT_EQ(rec.OfClip("SFX_HIT").size(), 1u);
}

TEST(AudioSource, PlaysOneClipAtATime) {
    AudioRecorder rec;
    engine::AudioSource src;
    src.settings.clip = Clip("AMB", 5.0f);
    src.settings.loop = true;
    src.Play(rec, 1.0);
    // Kept aside because the next Play replaces the source's id, and the old one is needed to look
    // up its stop time.
    const auto first = src.playbackId();
    EXPECT_TRUE(src.IsPlaying(rec, 2.0));
    src.Play(rec, 3.0);  // restarting stops the first playback
    EXPECT_NE(src.playbackId(), first);
    EXPECT_DOUBLE_EQ(*rec.Find(first)->stopTime, 3.0);
    src.Stop(rec, 4.0);
    EXPECT_FALSE(src.IsPlaying(rec, 4.0));
    rec.StopAll(5.0);
    // Stopping adds no entries: the count of two comes from the two Play calls.
    EXPECT_EQ(rec.history().size(), 2u);
}
