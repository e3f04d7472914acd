#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/expected.h"

namespace engine {

// Metadata of one audio clip; the headless engine plays nothing, so a clip is its name and length.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    int frequency = 44100;
    int channels = 1;

    // From a JSON object {"length": s, "frequency": hz, "channels": n}; "length" is required.
    static Expected<AudioClip> FromJson(std::string name, const nlohmann::json& j);
};

// One group of a mixer; `path` is the group's place in the tree ("Master/SFX").
struct AudioMixerGroup {
    std::string name;
    std::string path;
    float volume = 1.0f;  // linear, 0..1
};

// A mixer: a tree of named groups, the first one being the root ("Master").
class AudioMixer {
public:
    // From {"groups": [{"name": "Master"}, {"name": "BGM", "parent": "Master", "volume": 1.0}, ...]}.
    // Parents must be listed before their children; names are unique.
    static Expected<AudioMixer> FromJson(std::string name, const nlohmann::json& j);

    const std::string& name() const { return name_; }
    const std::vector<AudioMixerGroup>& groups() const { return groups_; }
    // Groups whose path contains `subPath` (case-insensitive), in tree order; the first match is
    // the one a source is routed to.
    std::vector<const AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;
    const AudioMixerGroup* Group(const std::string& name) const;
    // Sets a group's own volume (clamped to 0..1); false when there is no such group.
    bool SetVolume(const std::string& group, float volume);
    // A group's volume times the volumes of its ancestors; 1 for an unknown group.
    float EffectiveVolume(const std::string& group) const;

private:
    std::string name_;
    std::vector<AudioMixerGroup> groups_;
    std::vector<int> parent_;  // index of each group's parent, -1 for the root
};

// The scene's single listener: where the ears are and the master volume.
struct AudioListener {
    glm::vec3 position{0.0f};
    float volume = 1.0f;
    bool paused = false;
};

enum class AudioRolloff { Logarithmic, Linear, Custom };

// What an audio source plays and how. The component that carries it on an object copies its
// fields in here when it plays.
struct AudioSourceSettings {
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;          // plays, but silent
    float spatialBlend = 0.0f;  // 0 flat, 1 fully 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    std::string outputGroup;  // mixer group name; empty for the default output
    glm::vec3 position{0.0f};
    std::string sourceName;  // name of the object that plays, for tests and logs
};

// One recorded playback.
struct AudioPlayback {
    std::uint64_t id = 0;
    std::string clipName;
    float clipLength = 0.0f;
    std::string group;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    glm::vec3 position{0.0f};
    std::string sourceName;
    double startTime = 0.0;          // seconds, as given by the caller
    std::optional<double> stopTime;  // set by Stop; a one-shot also ends at start + length
    // Whether it is still sounding at `now`.
    bool PlayingAt(double now) const;
};

// The audio output of the headless engine: remembers what played, when and how loud.
class AudioRecorder {
public:
    // Records a playback starting at `now`; returns its id (never 0), or 0 when there is no clip.
    std::uint64_t Play(const AudioSourceSettings& source, double now);
    // Stops a playback at `now`; false when unknown or already ended.
    bool Stop(std::uint64_t id, double now);
    void StopAll(double now);

    const std::vector<AudioPlayback>& history() const { return history_; }
    const AudioPlayback* Find(std::uint64_t id) const;
    std::vector<const AudioPlayback*> PlayingAt(double now) const;
    // Playbacks of one clip, in start order.
    std::vector<const AudioPlayback*> OfClip(const std::string& clipName) const;
    void Clear();

private:
    std::vector<AudioPlayback> history_;
    std::uint64_t nextId_ = 1;
};

// An audio source that a component can hold: its settings plus the playback it started.
class AudioSource {
public:
    AudioSourceSettings settings;

    void Play(AudioRecorder& recorder, double now);
    void Stop(AudioRecorder& recorder, double now);
    bool IsPlaying(const AudioRecorder& recorder, double now) const;
    std::uint64_t playbackId() const { return playback_; }

private:
    std::uint64_t playback_ = 0;
};

}  // namespace engine
