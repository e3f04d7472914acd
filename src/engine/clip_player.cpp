/*
 * Keeps a list of named clips and plays one at a time, sending its events to the owning object as
 * playback passes their times. Start sets up the playback state; OnLateFrame then picks the clock
 * and hands the elapsed time to AdvanceQuietly or Advance, which move time_ and call End when the
 * clip is over. playing_ is an index into clips_, negative when nothing plays. Event handlers run
 * in the middle of an advance and may call back in, so Start, Stop and End raise play_serial_, and
 * an advance that sees the number changed gives up.
 */
#include "engine/clip_player.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

void ClipPlayer::AddClip(AnimationClip clip) {
    clip.length = std::max(clip.length, 0.0f);
    // SendEvents walks the list in order, so it must be sorted by time; the stable sort keeps
    // events of equal time in the order they were given.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (auto& c : clips_) {
        if (c.name == clip.name) {
            // Replacing in the same slot keeps the other clips' indexes, and so playing_, pointing
            // at the same names.
            c = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

namespace {

bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// On failure `out` keeps its value; a missing key, a non-number and a non-finite number all count
// as failure.
bool ReadNumber(const nlohmann::json& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    double v = it->get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

bool ClipPlayer::LoadClips(const nlohmann::json& data, std::string* error) {
    if (!data.is_object()) return Fail(error, "clip data is not an object");
    auto clips = data.find("clips");
    if (clips == data.end() || !clips->is_array()) return Fail(error, "clip data has no \"clips\" list");
    // Clips are collected here first, so an error in a later clip leaves the player's own list
    // untouched.
    std::vector<AnimationClip> parsed;
    for (std::size_t i = 0; i < clips->size(); ++i) {
        const nlohmann::json& c = (*clips)[i];
        const std::string where = "clip " + std::to_string(i);
        if (!c.is_object()) return Fail(error, where + " is not an object");
        AnimationClip clip;
        auto name = c.find("name");
        if (name == c.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return Fail(error, where + " has no name");
        clip.name = name->get<std::string>();
        if (!ReadNumber(c, "length", clip.length) || clip.length < 0.0f)
            return Fail(error, "clip \"" + clip.name + "\" has no valid length");
        if (auto wrap = c.find("wrap"); wrap != c.end()) {
            if (*wrap == "loop")
                clip.wrap = AnimationClip::Wrap::Loop;
            else if (*wrap == "once")
                clip.wrap = AnimationClip::Wrap::Once;
            else
                return Fail(error, "clip \"" + clip.name + "\" has an unknown wrap");
        }
        if (auto events = c.find("events"); events != c.end()) {
            if (!events->is_array()) return Fail(error, "clip \"" + clip.name + "\" has a bad event list");
            for (const auto& e : *events) {
                AnimationEvent ev;
                // For a non-object `fn` is only a placeholder; the check below tests is_object
                // first and so never looks into it.
                auto fn = e.is_object() ? e.find("function") : e.end();
                if (!e.is_object() || fn == e.end() || !fn->is_string() || !ReadNumber(e, "time", ev.time))
                    return Fail(error, "clip \"" + clip.name + "\" has a bad event");
                ev.function = fn->get<std::string>();
                if (auto arg = e.find("argument"); arg != e.end()) {
                    if (!arg->is_string())
                        return Fail(error, "clip \"" + clip.name + "\" has a bad event argument");
                    ev.argument = arg->get<std::string>();
                }
                clip.events.push_back(std::move(ev));
            }
        }
        parsed.push_back(std::move(clip));
    }
    // A name that occurs twice in the data ends up as one clip, the later one, in the earlier
    // one's place.
    for (auto& clip : parsed) AddClip(std::move(clip));
    return true;
}

std::vector<std::string> ClipPlayer::ClipNames() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& c : clips_) names.push_back(c.name);
    return names;
}

// The pointer leads into clips_ itself, so a later AddClip of the same name changes what it shows.
const AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

float ClipPlayer::ClipLength(std::string_view name) const {
    const AnimationClip* c = GetClip(name);
    return c ? c->length : 0.0f;
}

std::vector<AnimationEvent> ClipPlayer::EventsOf(std::string_view clip, std::string_view function) const {
    std::vector<AnimationEvent> out;
    if (const AnimationClip* c = GetClip(clip)) {
        for (const auto& e : c->events)
            if (e.function == function) out.push_back(e);
    }
    return out;
}

// Playing the clip that already plays restarts it from time 0.
bool ClipPlayer::Play(std::string_view name) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) {
            Start(static_cast<int>(i), false, {});
            return true;
        }
    }
    return false;
}

bool ClipPlayer::Play(int index) {
    if (index < 0 || index >= ClipCount()) return false;
    Start(index, false, {});
    return true;
}

bool ClipPlayer::PlayRealtime(std::string_view name, std::function<void()> on_complete, bool send_events) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) {
            Start(static_cast<int>(i), true, std::move(on_complete), send_events);
            return true;
        }
    }
    return false;
}

bool ClipPlayer::SetClipWrap(std::string_view name, AnimationClip::Wrap wrap) {
    for (auto& c : clips_)
        if (c.name == name) {
            c.wrap = wrap;
            return true;
        }
    return false;
}

bool ClipPlayer::SetClipSpeed(std::string_view name, float speed) {
    for (auto& c : clips_)
        if (c.name == name) {
            // Negative and non-finite speeds become 0, so time never runs backwards; at 0 a clip
            // with a positive length stands still and does not end.
            c.speed = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
            return true;
        }
    return false;
}

// Replaces whatever was playing, dropping its completion callback uncalled. fresh_ makes the first
// advance include events at time 0, and start_frame_ lets OnLateFrame hold the clip at 0 for the
// rest of this frame.
void ClipPlayer::Start(int index, bool realtime, std::function<void()> on_complete, bool send_events) {
    playing_ = index;
    realtime_ = realtime;
    send_events_ = send_events;
    fresh_ = true;
    time_ = 0.0f;
    ++play_serial_;
    on_complete_ = std::move(on_complete);
    start_frame_ = world().clock().FrameCount();
}

// The current clip's callback is dropped, but one that End has already queued in
// complete_next_frame_ still runs.
void ClipPlayer::Stop() {
    playing_ = -1;
    realtime_ = false;
    fresh_ = false;
    time_ = 0.0f;
    ++play_serial_;
    on_complete_ = nullptr;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

std::string_view ClipPlayer::CurrentClip() const {
    return playing_ >= 0 ? std::string_view(clips_[static_cast<std::size_t>(playing_)].name)
                         : std::string_view();
}

float ClipPlayer::NormalizedTime() const {
    if (playing_ < 0) return 0.0f;
    float len = clips_[static_cast<std::size_t>(playing_)].length;
    // A playing clip of zero length counts as complete, which also avoids dividing by zero.
    return len > 0.0f ? time_ / len : 1.0f;
}

void ClipPlayer::SendEvents(float from, float to, bool include_from) {
    if (!send_events_ || playing_ < 0) return;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(playing_)];
    const auto due = [&](const AnimationEvent& e) {
        const bool after_from = include_from ? e.time >= from : e.time > from;
        return after_from && e.time <= to;
    };
    // Skips copying the event list when nothing is due.
    if (std::none_of(clip.events.begin(), clip.events.end(), due)) return;
    const std::uint64_t serial = play_serial_;
    // Copy: a handler may replace the clip list.
    const std::vector<AnimationEvent> events = clip.events;
    for (const auto& e : events) {
        bool after_from = include_from ? e.time >= from : e.time > from;
        if (!after_from || e.time > to) continue;
        MessageArg arg;
        if (!e.argument.empty()) arg = e.argument;
        object().SendMessage(e.function, arg);
        // A handler that started, stopped or replaced a clip ends this advance.
        if (serial != play_serial_) return;
    }
}

// A clip that plays once and has no events only moves on (the common case: a widget's one clip,
// every frame): `seconds` of the clip's own time pass and it may end. False for any other clip.
inline bool ClipPlayer::AdvanceQuietly(const AnimationClip& entry, float seconds) {
    if (entry.wrap != AnimationClip::Wrap::Once || !entry.events.empty()) return false;
    fresh_ = false;
    const float to = time_ + seconds;
    if (to < entry.length) {
        time_ = to;
        return true;
    }
    End();
    return true;
}

// Takes clock time and applies the clip's speed itself. Zero seconds is meaningful: on a fresh
// clip it sends the events at time 0.
void ClipPlayer::Advance(float seconds) {
    if (playing_ < 0) return;
    seconds = std::max(seconds, 0.0f);
    // Only the length, the wrap and the speed are kept: the events are read from the clip's
    // entry as each sending starts (a handler may change the list).
    const AnimationClip& entry = clips_[static_cast<std::size_t>(playing_)];
    const float length = entry.length;
    const AnimationClip::Wrap wrap = entry.wrap;
    seconds *= entry.speed;
    if (AdvanceQuietly(entry, seconds)) return;
    const std::uint64_t serial = play_serial_;
    bool include_from = fresh_;
    // Cleared before any handler runs, because a handler that plays a clip sets it again for that
    // clip.
    fresh_ = false;
    float from = time_;
    float to = from + seconds;

    if (wrap == AnimationClip::Wrap::Loop && length > 0.0f) {
        // At most a bounded number of whole cycles per advance; a huge step cannot spin.
        int cycles = 0;
        // Each pass sends the rest of one cycle and wraps. With length 1, time 0.8 and a step of
        // 1.5, `to` is 2.3: events in (0.8, 1], then [0, 1], then [0, 0.3] are sent, and time_
        // becomes 0.3.
        while (to >= length && cycles < 64) {
            SendEvents(from, length, include_from);
            if (serial != play_serial_) return;
            to -= length;
            from = 0.0f;
            include_from = true;
            ++cycles;
        }
        // Past the limit, the remaining whole cycles are dropped with their events: length 1 and a
        // step of 100.25 from 0 leave 36.25 after 64 cycles, which becomes 0.25.
        if (to >= length) to = std::fmod(to, length);
        SendEvents(from, to, include_from);
        if (serial != play_serial_) return;
        // Events exactly at `to` were sent; the next advance starts after them.
        time_ = to;
        return;
    }

    // A looping clip of zero length also comes here and ends at once, as it has no cycle to
    // repeat.
    bool ends = to >= length;
    if (ends) to = length;
    if (!entry.events.empty()) {
        SendEvents(from, to, include_from);
        // time_ now belongs to the newer playback and must not be overwritten.
        if (serial != play_serial_) return;
    }
    time_ = to;
    if (ends) End();
}

// The callback is not called here but queued for the next OnLateFrame, and only for realtime
// playback. It is moved out before the state is reset.
void ClipPlayer::End() {
    bool realtime = realtime_;
    auto done = std::move(on_complete_);
    playing_ = -1;
    realtime_ = false;
    time_ = 0.0f;
    ++play_serial_;
    if (realtime && done) complete_next_frame_ = std::move(done);
}

void ClipPlayer::OnLateFrame() {
    if (complete_next_frame_) {
        auto done = std::move(complete_next_frame_);
        // Emptied before the call, since a moved-from std::function has no specified content and
        // would otherwise possibly run again. If the callback starts a clip, the code below
        // handles it as started in this frame.
        complete_next_frame_ = nullptr;
        done();
    }
    if (playing_ < 0) return;
    const Clock& clock = world().clock();
    // A clip started during this frame begins at its first frame: only its time-0 events are due.
    if (clock.FrameCount() == start_frame_) {
        Advance(0.0f);
        return;
    }
    const float seconds = std::max(realtime_ ? clock.UnscaledDeltaSeconds() : clock.DeltaSeconds(), 0.0f);
    const AnimationClip& entry = clips_[static_cast<std::size_t>(playing_)];
    // AdvanceQuietly expects time already multiplied by speed, while Advance multiplies it itself:
    // at speed 2, 0.1 s is passed as 0.2 to the first and 0.1 to the second. When AdvanceQuietly
    // returns false it has changed nothing, so Advance starts from the same state.
    if (!AdvanceQuietly(entry, seconds * entry.speed)) Advance(seconds);
}

}  // namespace engine
