/*
 * Collects input events in a queue and turns them, once per frame, into the state that game code
 * reads back. Queue, PressKey and a played script only add to the queue; OnInput clears what lasts
 * one frame, adds the script events that are due, then passes the queue through Apply, which
 * updates keys, pointer, touches, axes and fed buttons. The readers never look at the queue, so a
 * queued event shows only after the next OnInput. Named buttons and axes combine fed values with
 * the key and pointer maps, while the virtual ones keep separate storage.
 */
#include "engine/input/input.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/clock.h"
#include "engine/world.h"

namespace engine {

namespace {
// Mask of one pointer button: button 2 gives 4. Outside 0..7 the mask is 0, so the setter ignores
// such a button and the readers report false.
unsigned Bit(int button) { return button >= 0 && button < 8 ? (1u << static_cast<unsigned>(button)) : 0u; }
}  // namespace

Input::Input(World& world) : WorldSystem(world) {
    MapAxis("Horizontal", {"left", "a"}, {"right", "d"});
    MapAxis("Vertical", {"down", "s"}, {"up", "w"});
    MapButton("Fire1", {"left ctrl"}, 0);
    MapButton("Fire2", {"left alt"}, 1);
    MapButton("Fire3", {"left shift"}, 2);
    MapButton("Jump", {"space"});
    MapButton("Submit", {"return"});
    MapButton("Cancel", {"escape"});
}

void Input::Queue(InputEvent e) { queue_.push_back(std::move(e)); }

// Both events are normally applied in the same frame: the key then counts as pressed and as
// released in that frame, but is no longer in the held set when callers read it.
void Input::PressKey(const std::string& name) {
    Queue(InputEvent::Key(name, true));
    Queue(InputEvent::Key(name, false));
}

void Input::Play(InputScript script) {
    script_ = std::move(script);
    script_pos_ = 0;
    // -1 means not started: OnInput takes the start time on the first frame that finds script
    // events, so offsets count from that frame and not from this call.
    script_start_us_ = -1;
}

// Mapping a name again replaces its former keys and pointer button. A negative pointer button
// means none.
void Input::MapButton(std::string name, std::vector<std::string> keys, int pointer_button) {
    button_map_[std::move(name)] = ButtonMap{std::move(keys), pointer_button};
}

void Input::MapAxis(std::string name, std::vector<std::string> negative, std::vector<std::string> positive) {
    axis_map_[std::move(name)] = AxisMap{std::move(negative), std::move(positive)};
}

// ---------------------------------------------------------------- the frame

void Input::OnInput() {
    // What lasts one frame (pressed, released, the pointer's movement) is set only by applied
    // events: it is cleared after a frame that applied some.
    if (edges_) {
        edges_ = false;
        keys_down_.clear();
        keys_up_.clear();
        mouse_down_ = mouse_up_ = 0;
        mouse_delta_ = glm::vec2(0.0f);
        for (auto* m : {&buttons_, &vbuttons_})
            for (auto& [name, f] : *m) f.down = f.up = false;
    }
    // Must run before this frame's events are applied. A finger that ended last frame has to be
    // gone by then, or a new touch with the same id would be ignored as already down.
    if (!touches_.empty()) {
        touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                      [](const Touch& t) {
                                          return t.phase == TouchPhase::kEnded ||
                                                 t.phase == TouchPhase::kCanceled;
                                      }),
                       touches_.end());
        for (Touch& t : touches_) {
            t.phase = TouchPhase::kStationary;
            t.delta_position = glm::vec2(0.0f);
        }
    }

    if (script_pos_ < script_.events().size()) {
        const std::int64_t now = world().clock().RealTimeMicros();
        if (script_start_us_ < 0) script_start_us_ = now;
        const auto& ev = script_.events();
        // Takes every event that has come due, so a slow frame catches up at once. With a start of
        // 5,000,000 and an offset of 200,000, the event is queued by the first frame at 5,200,000
        // or later. The events are read in list order, so one that is not yet due holds back those
        // behind it.
        while (script_pos_ < ev.size() && script_start_us_ + ev[script_pos_].first <= now)
            queue_.push_back(ev[script_pos_++].second);
    }
    if (queue_.empty()) return;
    edges_ = true;
    // The batch is moved out so that queue_ is free to take new events; the clear gives the
    // moved-from vector a known empty state.
    std::vector<InputEvent> events = std::move(queue_);
    queue_.clear();
    std::vector<InputEvent> later;
    std::set<int> changed;  // fingers whose phase changed this frame
    for (const InputEvent& e : events) Apply(e, later, changed);
    // What waits goes before anything queued during this frame's callbacks.
    later.insert(later.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_ = std::move(later);
}

// Edges are recorded only on a real change, so a repeated press gives no second down. A press and
// release in one frame set both the down and up bits and leave the button not held.
void Input::SetPointerButton(int button, bool down) {
    const unsigned b = Bit(button);
    if (!b) return;
    if (down) {
        if (!(mouse_held_ & b)) mouse_down_ |= b;
        mouse_held_ |= b;
    } else {
        if (mouse_held_ & b) mouse_up_ |= b;
        mouse_held_ &= ~b;
    }
}

void Input::SetFed(std::map<std::string, Fed, std::less<>>& m, const std::string& name, bool down) {
    Fed& f = m[name];
    if (down && !f.held) f.down = true;
    if (!down && f.held) f.up = true;
    f.held = down;
}

void Input::Apply(const InputEvent& e, std::vector<InputEvent>& later, std::set<int>& changed) {
    switch (e.kind) {
        case InputEvent::Kind::kTouch: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.finger_id == e.id; });
            // Began, ended and canceled count as changes. If began, moved and ended arrive
            // together, this frame applies only began; the next applies moved and ended, so
            // readers get to see the touch begin before it ends.
            const bool is_change = e.phase != TouchPhase::kMoved && e.phase != TouchPhase::kStationary;
            // Later events of a finger that changed phase in this frame wait for the next frame.
            if (changed.count(e.id)) {
                later.push_back(e);
                return;
            }
            if (e.phase == TouchPhase::kBegan) {
                if (it != touches_.end()) return;  // already down: ignored
                Touch t;
                t.finger_id = e.id;
                t.position = e.position;
                t.phase = TouchPhase::kBegan;
                const std::int64_t now = world().clock().RealTimeMicros();
                // The gap runs from the last finger lift to this touch, both timed when applied. A
                // canceled touch is not recorded as a tap.
                const bool again =
                    last_tap_.time_us >= 0 &&
                    now - last_tap_.time_us <= static_cast<std::int64_t>(kMultiTapSeconds * 1e6f) &&
                    glm::distance(last_tap_.position, e.position) <= kMultiTapPixels;
                // A count supplied by the event wins. Otherwise a touch soon after and close to a
                // tap of count 2 gets 3, and any other starts again at 1.
                t.tap_count = e.tap_count > 0 ? e.tap_count : (again ? last_tap_.count + 1 : 1);
                touches_.push_back(t);
                // The first finger to land while none drives the pointer takes it over; later
                // fingers leave the pointer alone. The jump to the touch position counts as
                // pointer movement.
                if (simulate_mouse_ && mouse_finger_ < 0) {
                    mouse_finger_ = e.id;
                    mouse_delta_ += e.position - mouse_;
                    mouse_ = e.position;
                    SetPointerButton(0, true);
                }
            } else {
                if (it == touches_.end()) return;  // not on the screen: ignored
                Touch& t = *it;
                // Added before the position is overwritten, so several moves in a frame sum up:
                // from x 10 to 13 to 18 gives 3 + 5 = 8.
                t.delta_position += e.position - t.position;
                t.position = e.position;
                if (e.phase == TouchPhase::kMoved) {
                    if (t.phase == TouchPhase::kStationary) t.phase = TouchPhase::kMoved;
                } else {
                    t.phase = e.phase;
                    if (e.phase == TouchPhase::kEnded) {
                        last_tap_.time_us = world().clock().RealTimeMicros();
                        last_tap_.position = e.position;
                        last_tap_.count = t.tap_count;
                    }
                }
                if (simulate_mouse_ && mouse_finger_ == e.id) {
                    mouse_delta_ += e.position - mouse_;
                    mouse_ = e.position;
                    if (e.phase == TouchPhase::kEnded || e.phase == TouchPhase::kCanceled) {
                        SetPointerButton(0, false);
                        // Fingers still down do not inherit the pointer, since it is claimed only
                        // when a touch begins.
                        mouse_finger_ = -1;
                    }
                }
            }
            // Ignored events have returned above, so they do not hold back later events of the
            // finger.
            if (is_change) changed.insert(e.id);
            return;
        }
        case InputEvent::Kind::kPointerMove:
            mouse_delta_ += e.position - mouse_;
            mouse_ = e.position;
            return;
        case InputEvent::Kind::kPointerButton:
            SetPointerButton(e.id, e.down);
            return;
        case InputEvent::Kind::kKey:
            if (e.down) {
                // insert reports whether the key was new, so key repeats while it is held give no
                // further down edge.
                if (keys_held_.insert(e.name).second) keys_down_.insert(e.name);
            } else if (keys_held_.erase(e.name)) {
                keys_up_.insert(e.name);
            }
            return;
        case InputEvent::Kind::kAxis:
            // Kept until the next event for this name, and stored as given; GetAxisRaw clamps it
            // on reading.
            axes_[e.name] = e.value;
            return;
        case InputEvent::Kind::kVirtualAxis:
            vaxes_[e.name] = e.value;
            return;
        case InputEvent::Kind::kButton:
            SetFed(buttons_, e.name, e.down);
            return;
        case InputEvent::Kind::kVirtualButton:
            SetFed(vbuttons_, e.name, e.down);
            return;
    }
}

// ---------------------------------------------------------------- reading

bool Input::GetMouseButton(int button) const { return (mouse_held_ & Bit(button)) != 0; }
bool Input::GetMouseButtonDown(int button) const { return (mouse_down_ & Bit(button)) != 0; }
bool Input::GetMouseButtonUp(int button) const { return (mouse_up_ & Bit(button)) != 0; }

// Fed state is checked first and needs no mapping; after it, the mapped pointer button or any one
// mapped key is enough.
bool Input::GetButton(std::string_view name) const {
    if (auto f = buttons_.find(name); f != buttons_.end() && f->second.held) return true;
    auto m = button_map_.find(name);
    if (m == button_map_.end()) return false;
    if (m->second.pointer >= 0 && GetMouseButton(m->second.pointer)) return true;
    return std::any_of(m->second.keys.begin(), m->second.keys.end(),
                       [&](const std::string& k) { return GetKey(k); });
}

// Each source counts by itself: with "Fire1" held by its key, pressing pointer button 0 reports
// down again.
bool Input::GetButtonDown(std::string_view name) const {
    if (auto f = buttons_.find(name); f != buttons_.end() && f->second.down) return true;
    auto m = button_map_.find(name);
    if (m == button_map_.end()) return false;
    if (m->second.pointer >= 0 && GetMouseButtonDown(m->second.pointer)) return true;
    return std::any_of(m->second.keys.begin(), m->second.keys.end(),
                       [&](const std::string& k) { return GetKeyDown(k); });
}

// Releasing one source reports up even while another still holds the button, so this and GetButton
// can both be true in one frame.
bool Input::GetButtonUp(std::string_view name) const {
    if (auto f = buttons_.find(name); f != buttons_.end() && f->second.up) return true;
    auto m = button_map_.find(name);
    if (m == button_map_.end()) return false;
    if (m->second.pointer >= 0 && GetMouseButtonUp(m->second.pointer)) return true;
    return std::any_of(m->second.keys.begin(), m->second.keys.end(),
                       [&](const std::string& k) { return GetKeyUp(k); });
}

float Input::GetAxisRaw(std::string_view name) const {
    // Pointer movement of this frame, scaled and not clamped: 25 units give 2.5.
    if (name == "Mouse X") return mouse_delta_.x * 0.1f;
    if (name == "Mouse Y") return mouse_delta_.y * 0.1f;
    float v = 0.0f;
    if (auto m = axis_map_.find(name); m != axis_map_.end()) {
        const auto held = [&](const std::vector<std::string>& keys) {
            return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return GetKey(k); });
        };
        if (held(m->second.positive)) v += 1.0f;
        if (held(m->second.negative)) v -= 1.0f;
    }
    // Keys take precedence over the fed value. Opposite keys held together cancel to 0 and so fall
    // through to it, as when no key is held.
    if (v != 0.0f) return v;
    auto f = axes_.find(name);
    return f == axes_.end() ? 0.0f : std::clamp(f->second, -1.0f, 1.0f);
}

float Input::VirtualAxis(std::string_view name) const {
    auto f = vaxes_.find(name);
    return f == vaxes_.end() ? 0.0f : f->second;
}

// Takes effect at once, without passing through the queue. The value is not clamped, here or in
// VirtualAxis.
void Input::SetVirtualAxis(std::string_view name, float value) {
    if (auto f = vaxes_.find(name); f != vaxes_.end())
        f->second = value;
    else
        vaxes_.emplace(std::string(name), value);
}

// Virtual buttons are changed only by their own events; mapped keys and the pointer do not affect
// them, and an unknown name reads as not held.
bool Input::VirtualButton(std::string_view name) const {
    auto f = vbuttons_.find(name);
    return f != vbuttons_.end() && f->second.held;
}
bool Input::VirtualButtonDown(std::string_view name) const {
    auto f = vbuttons_.find(name);
    return f != vbuttons_.end() && f->second.down;
}
bool Input::VirtualButtonUp(std::string_view name) const {
    auto f = vbuttons_.find(name);
    return f != vbuttons_.end() && f->second.up;
}

}  // namespace engine
