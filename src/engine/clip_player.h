#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"

namespace engine {

// One event on a clip: at `time` seconds into it, the named message `function` (with `argument`
// as its text argument when not empty) is sent to the player's object.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    std::string argument;
};

// A named legacy clip. Nothing is drawn, so a clip is its length, its wrap and its events.
struct AnimationClip {
    enum class Wrap { Once, Loop };
    std::string name;
    float length = 0.0f;  // seconds; negative lengths are stored as 0
    Wrap wrap = Wrap::Once;
    std::vector<AnimationEvent> events;  // kept sorted by time
    float speed = 1.0f;                  // clip seconds per second of play; 0 stands still
};

// The legacy clip player: named clips in stored order, one clip playing at a time.
//
// Play() runs the clip in game time (it follows the time scale and stands still at scale 0).
// PlayRealtime() runs it in real time, so that it moves while the game is paused; its completion
// handler runs in the frame after the clip's last sample (the same frame delay the screens expect
// from their real-time play routine). Either way the player advances after the frame callbacks
// (OnLateFrame) and sends each event whose time the clip passes; an event at time 0 is sent on
// the first advance, an event at the clip's length when the clip ends. A clip started during a
// frame does not move in that frame (only its time-0 events are sent), so a clip of length L
// ends in the first frame at which L seconds have passed since the frame it started in. A looping clip never
// ends and sends its events once per cycle.
class ClipPlayer : public Cloneable<ClipPlayer> {
public:
    // Adds a clip, or replaces the clip of that name in its place.
    void AddClip(AnimationClip clip);
    // Adds the clips of a clip data asset:
    //   {"clips": [{"name": "PopupOpen", "length": 0.3, "wrap": "once" | "loop",
    //               "events": [{"time": 0.3, "function": "OnClose", "argument": "..."}]}]}
    // ("wrap", "events" and "argument" may be left out). On any fault nothing is added, false is
    // returned and `error` (when given) says what is wrong.
    bool LoadClips(const nlohmann::json& data, std::string* error = nullptr);
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    std::vector<std::string> ClipNames() const;
    int ClipCount() const { return static_cast<int>(clips_.size()); }
    const AnimationClip* GetClip(std::string_view name) const;
    // Length in seconds; 0 for an unknown clip.
    float ClipLength(std::string_view name) const;
    // The wrap and the speed a clip plays with (a clip's state), also while it plays. False, and
    // nothing changes, for an unknown name; a negative speed is stored as 0.
    bool SetClipWrap(std::string_view name, AnimationClip::Wrap wrap);
    bool SetClipSpeed(std::string_view name, float speed);
    // The events of a clip whose function is `function`.
    std::vector<AnimationEvent> EventsOf(std::string_view clip, std::string_view function) const;

    // Start a clip from its beginning (a clip already playing restarts). False, and nothing
    // changes, for an unknown name or an index outside the list.
    bool Play(std::string_view name);
    bool Play(int index);
    // Real-time play; `on_complete` (may be empty) runs one frame after the clip ends. It is not
    // called for a looping clip, nor when the clip is stopped or replaced before it ends. With
    // send_events false the clip's events stay silent (for callers whose completion handler does
    // what a closing event would).
    bool PlayRealtime(std::string_view name, std::function<void()> on_complete = {}, bool send_events = true);
    void Stop();

    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Name of the playing clip; empty when none plays.
    std::string_view CurrentClip() const;
    bool IsRealtime() const { return realtime_; }
    // Seconds into the playing clip (within the cycle for a looping clip); 0 when none plays.
    float Time() const { return time_; }
    float NormalizedTime() const;

    // Moves the player by `seconds` now, sending the events passed (OnLateFrame calls this with the
    // frame's game or real delta).
    void Advance(float seconds);

    void OnLateFrame() override;

private:
    void Start(int index, bool realtime, std::function<void()> on_complete, bool send_events = true);
    // The playing clip reached its end: none plays; a real-time clip's completion is due next frame.
    void End();
    bool AdvanceQuietly(const AnimationClip& entry, float seconds);
    void SendEvents(float from, float to, bool include_from);

    std::vector<AnimationClip> clips_;
    int playing_ = -1;
    bool realtime_ = false;
    bool send_events_ = true;
    bool fresh_ = false;  // no advance yet since the clip started
    float time_ = 0.0f;
    std::uint64_t play_serial_ = 0;  // bumped by every start and stop
    std::uint64_t start_frame_ = 0;
    std::function<void()> on_complete_;
    std::function<void()> complete_next_frame_;
};

}  // namespace engine
