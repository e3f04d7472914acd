/*
 * Reads clip and mixer descriptions from JSON and keeps a timeline of playbacks in place of real
 * sound. AudioSource hands its settings to AudioRecorder::Play, which copies them into a history
 * entry and returns an id; the source keeps that id to stop or query the playback later. Whether
 * something sounds is not stored but worked out from start time, stop time, clip length and the
 * time the caller passes. All calls on one recorder therefore need times from the same clock.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

Expected<AudioClip> AudioClip::FromJson(std::string name, const nlohmann::json& j) {
    if (!j.is_object()) return Expected<AudioClip>::Fail("audio clip " + name + ": not a JSON object");
    auto len = j.find("length");
    if (len == j.end() || !len->is_number() || len->get<double>() < 0.0)
        return Expected<AudioClip>::Fail("audio clip " + name + ": missing or negative \"length\"");
    AudioClip clip;
    clip.name = std::move(name);
    clip.length = len->get<float>();
    if (auto f = j.find("frequency"); f != j.end()) {
        if (!f->is_number_integer() || f->get<long long>() <= 0)
            return Expected<AudioClip>::Fail("audio clip " + clip.name + ": bad \"frequency\"");
        // Limited before the narrowing to int: 1 << 20 is 1048576, so a frequency of 2000000 is
        // stored as 1048576.
        clip.frequency = static_cast<int>(std::min<long long>(f->get<long long>(), 1 << 20));
    }
    if (auto c = j.find("channels"); c != j.end()) {
        if (!c->is_number_integer() || c->get<long long>() <= 0 || c->get<long long>() > 16)
            return Expected<AudioClip>::Fail("audio clip " + clip.name + ": bad \"channels\"");
        clip.channels = static_cast<int>(c->get<long long>());
    }
    return clip;
}

// Builds the tree in one pass. A parent must already be in groups_, so its index is lower than its
// child's; this rules out cycles and lets EffectiveVolume walk upwards without a check for them.
Expected<AudioMixer> AudioMixer::FromJson(std::string name, const nlohmann::json& j) {
    using R = Expected<AudioMixer>;
    if (!j.is_object()) return R::Fail("mixer " + name + ": not a JSON object");
    auto groups = j.find("groups");
    if (groups == j.end() || !groups->is_array() || groups->empty())
        return R::Fail("mixer " + name + ": \"groups\" must be a non-empty array");
    AudioMixer m;
    m.name_ = std::move(name);
    for (const auto& g : *groups) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string() ||
            g["name"].get<std::string>().empty())
            return R::Fail("mixer " + m.name_ + ": every group needs a \"name\"");
        AudioMixerGroup group;
        group.name = g["name"].get<std::string>();
        // Lookups go by bare name, so two groups of one name could not be told apart even under
        // different parents.
        if (m.Group(group.name)) return R::Fail("mixer " + m.name_ + ": duplicate group " + group.name);
        int parent = -1;
        // The first group has nothing before it, so a "parent" there is an error; it is the one
        // group that keeps -1.
        if (auto p = g.find("parent"); p != g.end()) {
            if (!p->is_string()) return R::Fail("mixer " + m.name_ + ": bad parent of " + group.name);
            for (size_t i = 0; i < m.groups_.size(); ++i)
                if (m.groups_[i].name == p->get<std::string>()) parent = static_cast<int>(i);
            if (parent < 0)
                return R::Fail("mixer " + m.name_ + ": parent of " + group.name + " is not listed before it");
        } else if (!m.groups_.empty()) {
            parent = 0;  // groups without a parent hang under the root
        }
        if (auto v = g.find("volume"); v != g.end()) {
            if (!v->is_number()) return R::Fail("mixer " + m.name_ + ": bad volume of " + group.name);
            group.volume = std::clamp(v->get<float>(), 0.0f, 1.0f);
        }
        // The parent's path is already complete: "SFX" under "Master" becomes "Master/SFX", and
        // "UI" under that "Master/SFX/UI".
        group.path = parent < 0 ? group.name : m.groups_[parent].path + "/" + group.name;
        m.groups_.push_back(std::move(group));
        m.parent_.push_back(parent);
    }
    return m;
}

// An empty subPath matches every group. The pointers refer to elements of groups_ and must not
// outlive the mixer.
std::vector<const AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<const AudioMixerGroup*> out;
    const std::string needle = Lower(subPath);
    for (const auto& g : groups_)
        if (Lower(g.path).find(needle) != std::string::npos) out.push_back(&g);
    return out;
}

const AudioMixerGroup* AudioMixer::Group(const std::string& name) const {
    for (const auto& g : groups_)
        if (g.name == name) return &g;
    return nullptr;
}

bool AudioMixer::SetVolume(const std::string& group, float volume) {
    for (auto& g : groups_)
        if (g.name == group) {
            g.volume = std::clamp(volume, 0.0f, 1.0f);
            return true;
        }
    return false;
}

float AudioMixer::EffectiveVolume(const std::string& group) const {
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name != group) continue;
        float v = 1.0f;
        // Climbs until the root's parent, -1: a group at 0.5 under a root at 0.8 gives 0.4.
        for (int k = static_cast<int>(i); k >= 0; k = parent_[k]) v *= groups_[k].volume;
        return v;
    }
    return 1.0f;
}

// The start counts as playing and the end does not: a one-shot of 2 seconds started at 10 plays at
// 10 and 11.5 but not at 12. A stop time ends loops too.
bool AudioPlayback::PlayingAt(double now) const {
    if (now < startTime) return false;
    if (stopTime && now >= *stopTime) return false;
    if (!loop && now >= startTime + clipLength) return false;
    return true;
}

// Copies the settings, so later changes to the source do not alter this record. Without a clip no
// id is used up.
std::uint64_t AudioRecorder::Play(const AudioSourceSettings& s, double now) {
    if (!s.clip) return 0;
    AudioPlayback p;
    p.id = nextId_++;
    p.clipName = s.clip->name;
    p.clipLength = s.clip->length;
    p.group = s.outputGroup;
    p.volume = s.volume;
    p.mute = s.mute;
    p.loop = s.loop;
    p.spatialBlend = s.spatialBlend;
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    p.rolloff = s.rolloff;
    p.position = s.position;
    p.sourceName = s.sourceName;
    p.startTime = now;
    // May reallocate the history, which invalidates pointers got earlier from Find, PlayingAt or
    // OfClip; keep the id instead.
    history_.push_back(std::move(p));
    return history_.back().id;
}

bool AudioRecorder::Stop(std::uint64_t id, double now) {
    // The history is not const in this method, so dropping the const that Find adds is allowed.
    AudioPlayback* p = const_cast<AudioPlayback*>(Find(id));
    if (!p || !p->PlayingAt(now)) return false;
    p->stopTime = now;
    return true;
}

void AudioRecorder::StopAll(double now) {
    for (auto& p : history_)
        if (p.PlayingAt(now)) p.stopTime = now;
}

const AudioPlayback* AudioRecorder::Find(std::uint64_t id) const {
    // The history is in start order, which is the order of the ids: found by halving (a long
    // battle's history holds every sound it played).
    const auto it = std::lower_bound(history_.begin(), history_.end(), id,
                                     [](const AudioPlayback& p, std::uint64_t key) { return p.id < key; });
    return it != history_.end() && it->id == id ? &*it : nullptr;
}

std::vector<const AudioPlayback*> AudioRecorder::PlayingAt(double now) const {
    std::vector<const AudioPlayback*> out;
    for (const auto& p : history_)
        if (p.PlayingAt(now)) out.push_back(&p);
    return out;
}

std::vector<const AudioPlayback*> AudioRecorder::OfClip(const std::string& clipName) const {
    std::vector<const AudioPlayback*> out;
    for (const auto& p : history_)
        if (p.clipName == clipName) out.push_back(&p);
    return out;
}

// nextId_ is not reset, so an id from before the call finds nothing instead of a newer playback.
void AudioRecorder::Clear() { history_.clear(); }

void AudioSource::Play(AudioRecorder& recorder, double now) {
    if (playback_) recorder.Stop(playback_, now);  // a source plays one clip at a time
    // Becomes 0 when the settings have no clip, and the source then counts as not playing.
    playback_ = recorder.Play(settings, now);
}

// The id is kept after the stop, so the ended playback can still be looked up through
// playbackId().
void AudioSource::Stop(AudioRecorder& recorder, double now) {
    if (playback_) recorder.Stop(playback_, now);
}

bool AudioSource::IsPlaying(const AudioRecorder& recorder, double now) const {
    const AudioPlayback* p = playback_ ? recorder.Find(playback_) : nullptr;
    return p && p->PlayingAt(now);
}

}  // namespace engine
