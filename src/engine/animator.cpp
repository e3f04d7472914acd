/*
 * Plays an animator controller: each layer is a state machine whose time, blend and pending
 * request live in a LayerRun, while slots_ holds the motion, speed and behaviours of the states.
 * Update steps the layers in order; StepLayer applies a pending Play, takes transitions, advances
 * time and runs the state hooks, and the clip events gathered on the way are sent once the layers
 * are done. Hooks may change the controller or reset the animator in the middle of this, so
 * generation_ is compared after them and the step is dropped when it has moved on.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim_log.h"
#include "engine/anim_state_behaviour.h"
#include "engine/animation_system.h"
#include "engine/engine_log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr float kMinLength = 1e-3f;  // a clip shorter than this runs as if it were this long
constexpr int kMaxEventLoops = 64;   // loops of one clip whose events one step sends at most
constexpr double kEpsilon = 1e-9;
enum HookKind { kEnter, kUpdate, kExit };
}  // namespace

// Only the setup is copied, not the parameters, layers or behaviours. layers_ stays empty, which
// makes OnCreate install the controller afresh, so the copy starts in the default states with
// behaviours of its own.
Animator::Animator(const Animator& other)
    : Cloneable<Animator>(other),
      controller_(other.controller_),
      override_(other.override_),
      speed_(other.speed_),
      keep_state_on_disable_(other.keep_state_on_disable_),
      base_layer_always_plays_(other.base_layer_always_plays_) {}

Animator::~Animator() {
    // OnDestroyed clears system_, so this acts only for an animator that goes away without that
    // call.
    if (system_) system_->Remove(this);
}

// ------------------------------------------------------------------ controller

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    Install(std::move(controller), nullptr);
}

void Animator::SetController(std::shared_ptr<const AnimatorOverrideController> controller) {
    if (!controller) {
        Install(nullptr, nullptr);
        return;
    }
    // Fetched before the call: the order in which arguments are built is not fixed, so the move
    // could otherwise empty the pointer before base() is read.
    auto base = controller->base();
    Install(std::move(base), std::move(controller));
}

const std::string& Animator::ControllerName() const {
    static const std::string kNone;
    if (override_) return override_->name();
    return controller_ ? controller_->name() : kNone;
}

// Flattens the states of the layers into slots_, with layer_base_ holding where each layer begins.
// With layers of 3 and 2 states the bases are 0 and 3, and state 1 of layer 1 is slot 4. The old
// slots go, and with them behaviours added through AddBehaviour.
void Animator::Install(std::shared_ptr<const AnimatorController> base,
                       std::shared_ptr<const AnimatorOverrideController> over) {
    controller_ = std::move(base);
    override_ = controller_ ? std::move(over) : nullptr;
    slots_.clear();
    layer_base_.clear();
    clips_.clear();
    if (controller_) {
        AnimationSystem& sys = Animation(world());
        for (const auto& layer : controller_->layers()) {
            layer_base_.push_back(slots_.size());
            for (const auto& st : layer.states) {
                StateSlot slot;
                slot.motion = st.motion;
                // Without a replacement for its clip the state keeps its own motion.
                if (override_)
                    if (auto r = override_->Replacement(st.clip)) slot.motion = std::move(r);
                if (slot.motion && std::find(clips_.begin(), clips_.end(), slot.motion) == clips_.end())
                    clips_.push_back(slot.motion);
                for (const auto& name : st.behaviours)
                    if (auto b = sys.MakeBehaviour(name)) slot.behaviours.push_back(std::move(b));
                // Assumes at first that some behaviour has an update; Hooks clears the flag once
                // it finds that none does.
                slot.updates = !slot.behaviours.empty();
                // The motion's length wins over the state's own, which serves only a state without
                // a motion.
                slot.length = slot.motion ? slot.motion->length : st.length;
                // A loop setting on the state overrides the clip's; with neither a setting nor a
                // motion the state does not loop.
                slot.loops = st.loop ? *st.loop : slot.motion && slot.motion->loop;
                slot.speed = st.speed;
                slot.speed_parameter = st.speed_parameter;
                slots_.push_back(std::move(slot));
            }
        }
    }
    Reset();
}

// Puts parameters and layers back to the controller's defaults without running exit hooks. The new
// generation ends a step or hook pass that is under way, and the new stamp voids what Quiet
// remembers. Behaviours survive, since they live in slots_.
void Animator::Reset() {
    ++generation_;
    ++params_stamp_;
    params_.clear();
    layers_.clear();
    queued_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters())
        params_.push_back(Param{p.default_float, p.default_int, p.default_bool});
    for (const auto& l : controller_->layers()) {
        LayerRun run;
        run.weight = l.weight;
        run.current = l.default_state;
        layers_.push_back(run);
    }
}

// The clip is owned through clips_, which the next Install clears, so don't keep the pointer
// across a controller change.
const AnimClip* Animator::FindClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c.get();
    Miss("clip \"" + std::string(name) + "\" not found");
    return nullptr;
}

void Animator::AddBehaviour(int layer, std::string_view state, std::shared_ptr<StateBehaviour> behaviour) {
    if (!behaviour) return;
    // ResolveState writes the layer it found here, so a negative layer becomes a real index before
    // Slot is called.
    int li = layer;
    const int s = ResolveState(state, AnimHash(state), li);
    if (s < 0) return;
    StateSlot& slot = Slot(li, s);
    slot.behaviours.push_back(std::move(behaviour));
    // Hooks may have cleared the flag already; without this the new behaviour's update would not
    // be called.
    slot.updates = true;
}

// ------------------------------------------------------------------ parameters

int Animator::ParamIndex(std::int32_t hash, AnimatorParameterType type, const char* op) const {
    const int i = controller_ ? controller_->ParameterIndex(hash) : -1;
    if (i >= 0) {
        const AnimatorParameterType t = controller_->parameters()[static_cast<std::size_t>(i)].type;
        // A trigger passes where a bool is asked for, but not the other way round: SetBool works
        // on a trigger, SetTrigger on a bool is a miss.
        const bool fits =
            t == type || (type == AnimatorParameterType::Bool && t == AnimatorParameterType::Trigger);
        if (fits) return i;
    }
    Miss(std::string(op) + ": no parameter of that type (id " + std::to_string(hash) + ")");
    return -1;
}

bool Animator::HasParameter(std::string_view name) const { return HasParameter(AnimHash(name)); }
bool Animator::HasParameter(std::int32_t hash) const {
    return controller_ && controller_->ParameterIndex(hash) >= 0;
}

// Looks up like ParamIndex, but a missing or wrongly typed parameter gives -1 without logging a
// miss.
int Animator::FloatSlot(std::int32_t hash) const {
    const int i = controller_ ? controller_->ParameterIndex(hash) : -1;
    if (i < 0 || controller_->parameters()[static_cast<std::size_t>(i)].type != AnimatorParameterType::Float)
        return -1;
    return i;
}

int Animator::BoolSlot(std::int32_t hash) const {
    const int i = controller_ ? controller_->ParameterIndex(hash) : -1;
    if (i < 0) return -1;
    const AnimatorParameterType t = controller_->parameters()[static_cast<std::size_t>(i)].type;
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger ? i : -1;
}

// Reset fills params_ in the order of the controller's parameters, so the index found there serves
// for both.
void Animator::SetBool(std::int32_t hash, bool value) {
    if (int i = ParamIndex(hash, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        Store(params_[static_cast<std::size_t>(i)].b, value);
}
bool Animator::GetBool(std::int32_t hash) const {
    const int i = ParamIndex(hash, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && params_[static_cast<std::size_t>(i)].b;
}
void Animator::SetFloat(std::int32_t hash, float value) {
    if (int i = ParamIndex(hash, AnimatorParameterType::Float, "SetFloat"); i >= 0) SetFloatAt(i, value);
}
float Animator::GetFloat(std::int32_t hash) const {
    const int i = ParamIndex(hash, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? params_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::int32_t hash, int value) {
    if (int i = ParamIndex(hash, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        Store(params_[static_cast<std::size_t>(i)].i, value);
}
int Animator::GetInteger(std::int32_t hash) const {
    const int i = ParamIndex(hash, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? params_[static_cast<std::size_t>(i)].i : 0;
}
// A trigger is a bool that stays set until a transition with a condition on it is taken, or until
// it is reset or set to false.
void Animator::SetTrigger(std::int32_t hash) {
    if (int i = ParamIndex(hash, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        Store(params_[static_cast<std::size_t>(i)].b, true);
}
void Animator::ResetTrigger(std::int32_t hash) {
    if (int i = ParamIndex(hash, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        Store(params_[static_cast<std::size_t>(i)].b, false);
}

// ------------------------------------------------------------------ layers and states

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->LayerIndex(name) : -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return controller_->layers()[static_cast<std::size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) {
        Miss("SetLayerWeight: no layer " + std::to_string(layer));
        return;
    }
    // Infinity gives 0 as NaN does, not 1: the check for a finite value comes before the clamp.
    layers_[static_cast<std::size_t>(layer)].weight =
        std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

const AnimatorStateDef& Animator::StateDef(int li, int state) const {
    return controller_->layers()[static_cast<std::size_t>(li)].states[static_cast<std::size_t>(state)];
}

float Animator::StateSpeed(const StateSlot& slot) const {
    float s = slot.speed;
    if (slot.speed_parameter >= 0) s *= params_[static_cast<std::size_t>(slot.speed_parameter)].f;
    // A state does not run backwards: speed 2 with a parameter of -1 gives 0, and so does NaN, as
    // it fails the comparison.
    return s > 0.0f ? s : 0.0f;
}

// Normalized time per second: a state of length 2 at speed 1 runs at 0.5. The lower bound on the
// length keeps a zero-length clip from dividing by zero.
double Animator::StateRate(const StateSlot& slot) const {
    return StateSpeed(slot) / std::max(slot.length, kMinLength);
}

AnimatorStateInfo Animator::Info(int li, int state, double time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const auto& def = StateDef(li, state);
    const StateSlot& slot = Slot(li, state);
    info.valid = true;
    info.name = def.name;
    info.name_hash = def.name_hash;
    info.full_path_hash = def.full_path_hash;
    info.tag = def.tag;
    info.tag_hash = def.tag_hash;
    info.length = slot.length;
    info.speed = def.speed;
    // Reported as it stands, without the cut at zero that StateSpeed applies, so it can be
    // negative.
    info.speed_multiplier =
        def.speed_parameter >= 0 ? params_[static_cast<std::size_t>(def.speed_parameter)].f : 1.0f;
    info.loop = slot.loops;
    // Not wrapped at the loop: 2.25 means a quarter into the third pass.
    info.normalized_time = static_cast<float>(time);
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const LayerRun& l = layers_[static_cast<std::size_t>(layer)];
    return Info(layer, l.current, l.time);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const LayerRun& l = layers_[static_cast<std::size_t>(layer)];
    return l.next >= 0 ? Info(layer, l.next, l.next_time) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

const AnimClip* Animator::CurrentClip(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return nullptr;
    // During a blend this is still the clip of the state being left.
    return Slot(layer, layers_[static_cast<std::size_t>(layer)].current).motion.get();
}

bool Animator::HasState(int layer, std::int32_t hash) const {
    return controller_ && controller_->StateIndex(layer, hash) >= 0;
}

// Finds the state by hash; the name only serves the miss message. A negative layer searches the
// layers in order, and the first match is written back to layer.
int Animator::ResolveState(std::string_view name, std::int32_t hash, int& layer) const {
    if (controller_) {
        if (layer >= 0) {
            const int s = controller_->StateIndex(layer, hash);
            if (s >= 0) return s;
        } else {
            for (int li = 0; li < LayerCount(); ++li) {
                const int s = controller_->StateIndex(li, hash);
                if (s >= 0) {
                    layer = li;
                    return s;
                }
            }
        }
    }
    Miss("no state " + (name.empty() ? "id " + std::to_string(hash) : "\"" + std::string(name) + "\"") +
         (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
    return -1;
}

bool Animator::Play(std::string_view state, int layer, std::optional<float> normalized_time) {
    int li = layer;
    const int s = ResolveState(state, AnimHash(state), li);
    if (s < 0) return false;
    // Only noted here and applied by the next StepLayer; a second request before that replaces the
    // first. A missing time means the state goes on if it is already playing, and starts at 0
    // otherwise.
    layers_[static_cast<std::size_t>(li)].pending = Pending{s, normalized_time, 0.0f};
    return true;
}

bool Animator::Play(std::int32_t state_hash, int layer, std::optional<float> normalized_time) {
    int li = layer;
    const int s = ResolveState({}, state_hash, li);
    if (s < 0) return false;
    layers_[static_cast<std::size_t>(li)].pending = Pending{s, normalized_time, 0.0f};
    return true;
}

bool Animator::CrossFade(std::string_view state, float seconds, int layer, float normalized_offset) {
    int li = layer;
    const int s = ResolveState(state, AnimHash(state), li);
    if (s < 0) return false;
    const float fade = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    const float offset =
        std::isfinite(normalized_offset) && normalized_offset > 0.0f ? normalized_offset : 0.0f;
    // The offset is always given, so a cross-fade to the state already playing restarts it, even
    // with a fade of 0, where Play without a time would let it go on.
    layers_[static_cast<std::size_t>(li)].pending = Pending{s, offset, fade};
    return true;
}

// ------------------------------------------------------------------ stepping

bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    const auto& defs = controller_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        const Param& p = params_[static_cast<std::size_t>(c.parameter)];
        // The value a greater or less compares: an int parameter's as a float.
        const auto v = [&] {
            const bool is_int =
                defs[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
            return is_int ? static_cast<float>(p.i) : p.f;
        };
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = v() > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v() < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number first: 2.7 matches the value 2.
                ok = p.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Returns the seconds until the transition's exit point, 0 if it is due now, or -1 if the state
// stands still and won't reach it. The point itself goes out in normalized time.
double Animator::SecondsToExit(int li, int state, double time, bool fresh, const AnimatorTransitionDef& t,
                               double& point) const {
    const double x = t.exit_time;
    if (x < 1.0) {
        // An exit time below 1 comes round in each pass, whether or not the state loops. With exit
        // time 0.75, time 2.0 gives the point 2.75. At exactly 2.75 a fresh state is due now,
        // while one that has already run waits for 3.75, so the same point is not taken twice.
        point = x + std::max(0.0, std::ceil(time - x - kEpsilon));
        if (!fresh && point <= time + kEpsilon) point += 1.0;
        if (fresh && std::abs(point - time) <= kEpsilon) return 0.0;
    } else {
        // From 1 upwards there is a single point: with 1.5 the transition is due at any time from
        // 1.5 on.
        point = x;
        if (time + kEpsilon >= x) return 0.0;
    }
    const double rate = StateRate(Slot(li, state));
    if (rate <= 0.0) return -1.0;
    return (point - time) / rate;
}

// Tells whether the search for a transition can be skipped, going by what StepLayer noted after
// its last fruitless search. The note holds only for the same state and unchanged parameters.
bool Animator::Quiet(int li, const LayerRun& l, float seconds) const {
    if (l.quiet_state != l.current || l.quiet_stamp != params_stamp_) return false;
    // Infinity means no transition had its conditions met, so time alone cannot make one due.
    if (std::isinf(l.quiet_point)) return true;
    // Past the state's first point an exit point only moves on with the state's time: each one
    // that held is still at or after quiet_point, and so neither due now nor within the step.
    if (l.fresh || l.time < l.quiet_time || !(l.time + kEpsilon < l.quiet_point)) return false;
    // With the point at 0.75, time 0.25 and rate 0.5 the exit is one second off, so a step of 0.02
    // is quiet.
    return (l.quiet_point - l.time) / StateRate(Slot(li, l.current)) > seconds + kEpsilon;
}

// Runs one kind of hook on a state's behaviours. The slot is kept as an index and looked up again
// for each behaviour, since a hook that adds one can move the list's storage.
void Animator::Hooks(int li, int state, double time, int which) {
    const std::size_t slot = layer_base_[static_cast<std::size_t>(li)] + static_cast<std::size_t>(state);
    // An update passes by the behaviours without one of their own before anything is built (a
    // state none of whose behaviours has one is not even asked: see StateSlot::updates).
    const std::size_t n = slots_[slot].behaviours.size();
    if (n == 0) return;
    const auto updates = [](const std::shared_ptr<StateBehaviour>& b) { return b->HasStateUpdate(); };
    const auto& list = slots_[slot].behaviours;
    if (which == kUpdate && std::none_of(list.begin(), list.end(), updates)) {
        // Remembered so that later steps don't call in here for this state at all.
        slots_[slot].updates = false;
        return;
    }
    const std::uint64_t gen = generation_;
    // Built for the first behaviour that is called (an update skips those without one). Its name
    // and tag view the controller's texts: the pass holds the controller, which a hook may drop.
    std::optional<AnimatorStateInfo> info;
    std::shared_ptr<const AnimatorController> held;
    // A hook may add behaviours to the list (they join at the next pass) or drop the controller
    // (the pass ends): the ones present at the start are called, each kept alive through its call.
    for (std::size_t i = 0; i < n; ++i) {
        if (which == kUpdate && !updates(slots_[slot].behaviours[i])) continue;
        const std::shared_ptr<StateBehaviour> b = slots_[slot].behaviours[i];
        if (!info) {
            held = controller_;
            // One snapshot serves the whole pass: parameters changed by an earlier hook do not
            // show in it.
            info = Info(li, state, time);
        }
        // A hook that throws is reported as the animator's and the others still run.
        if (which == kEnter)
            CallGuarded(*this, "OnStateEnter", [&] { b->OnStateEnter(*this, *info, li); });
        else if (which == kUpdate)
            CallGuarded(*this, "OnStateUpdate", [&] { b->OnStateUpdate(*this, *info, li); });
        else
            CallGuarded(*this, "OnStateExit", [&] { b->OnStateExit(*this, *info, li); });
        // The slots may have been rebuilt, so neither the index nor n can be relied on any more.
        if (generation_ != gen) return;
    }
}

void Animator::Enter(int li, int state, double time) { Hooks(li, state, time, kEnter); }
void Animator::Exit(int li, int state, double time) { Hooks(li, state, time, kExit); }

// Switches without a blend: the old state's exit, then the new state's enter. The layer already
// holds the new state when enter runs, so a hook that asks for the current state gets the new one.
void Animator::SwitchNow(int li, int state, double time) {
    const std::uint64_t gen = generation_;
    LayerRun& l = layers_[static_cast<std::size_t>(li)];
    if (l.entered && !l.exited) {
        // Set before the hook runs, so the exit cannot be sent a second time.
        l.exited = true;
        Exit(li, l.current, l.time);
        if (generation_ != gen) return;
    }
    LayerRun& m = layers_[static_cast<std::size_t>(li)];
    m.current = state;
    m.time = time;
    // A fresh state counts events and exit points that lie exactly at its start time; one that has
    // run has passed them.
    m.fresh = true;
    m.entered = true;
    m.exited = false;
    m.next = -1;
    Enter(li, state, time);
}

// Starts a blend with both hooks at its beginning. The old state stays current and keeps running
// until FinishBlend, but exited holds back its update hooks and a second exit.
void Animator::StartBlend(int li, int state, double time, float seconds) {
    const std::uint64_t gen = generation_;
    LayerRun& l = layers_[static_cast<std::size_t>(li)];
    if (l.entered && !l.exited) {
        l.exited = true;
        Exit(li, l.current, l.time);
        if (generation_ != gen) return;
    }
    LayerRun& m = layers_[static_cast<std::size_t>(li)];
    m.next = state;
    m.next_time = time;
    m.next_fresh = true;
    m.blend_elapsed = 0.0f;
    m.blend_duration = seconds;
    Enter(li, state, time);
}

// Makes the blend's target the current state, with its time as it stands. No hook runs, because
// StartBlend already sent the exit and the enter; clearing exited lets the state have its own exit
// later.
void Animator::FinishBlend(int li) {
    LayerRun& l = layers_[static_cast<std::size_t>(li)];
    if (l.next < 0) return;
    l.current = l.next;
    l.time = l.next_time;
    l.fresh = l.next_fresh;
    l.entered = true;
    l.exited = false;
    l.next = -1;
}

void Animator::Take(int li, const AnimatorTransitionDef& t) {
    // Triggers are used up before the hooks run, so one that a hook sets again stays set for a
    // later transition. Only those named in the taken transition's conditions are cleared.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            Store(params_[static_cast<std::size_t>(c.parameter)].b, false);
    if (t.duration > 0.0f)
        StartBlend(li, t.to, t.offset, t.duration);
    else
        SwitchNow(li, t.to, t.offset);
}

void Animator::QueueEvents(const StateSlot& slot, double from, double to, bool inclusive) {
    const auto& motion = slot.motion;
    auto due = [&](double p) {
        // The start is left out unless inclusive, and the end is counted, so an event on the
        // border of two steps is sent once. An event at 0.5 goes out in the step from 0.4 to 0.5
        // and not in the one from 0.5 to 0.6.
        return (inclusive ? p >= from - kEpsilon : p > from + kEpsilon) && p <= to + kEpsilon;
    };
    if (!slot.loops) {
        for (const AnimEvent& e : motion->events)
            if (due(e.normalized_time)) queued_.push_back({&e, motion});
    } else {
        // Goes through each pass the step touches: from 1.9 to 2.1 these are 1 and 2, so events at
        // 0.95 and 0.05 are sent as 1.95 and 2.05, in that order.
        double k0 = std::floor(from);
        const double k1 = std::floor(to + kEpsilon);
        // A very long step keeps the latest passes and drops the events of the earlier ones.
        if (k1 - k0 > kMaxEventLoops) k0 = k1 - kMaxEventLoops;
        for (double k = k0; k <= k1; k += 1.0)
            for (const AnimEvent& e : motion->events)
                if (due(k + e.normalized_time)) queued_.push_back({&e, motion});
    }
}

// Kept inline in the steps: most of them run a state without events to send.
inline void Animator::Advance(int li, int state, double& time, bool& fresh, float seconds, bool events) {
    const StateSlot& slot = Slot(li, state);
    const double from = time;
    // Time only grows and is not wrapped; a negative step counts as 0. A step of 0 on a fresh
    // state still queues the events at its start.
    const double to = from + std::max(0.0f, seconds) * StateRate(slot);
    if (events && slot.motion && !slot.motion->events.empty()) QueueEvents(slot, from, to, fresh);
    time = to;
    fresh = false;
}

// Steps one layer: first the pending request, then the first enter, then a loop that splits the
// seconds among the states passed through, and last the update hooks. After each call that can run
// a hook the generation is checked, as the layers and the controller may be gone.
void Animator::StepLayer(int li, float seconds) {
    const std::uint64_t gen = generation_;
    // The common step: nothing pending, no blend, and no transition to search for (see Quiet):
    // only the state's time runs, with its events and its update hooks.
    if (LayerRun& l = layers_[static_cast<std::size_t>(li)];
        !l.pending && l.entered && l.next < 0 && Quiet(li, l, seconds)) {
        Advance(li, l.current, l.time, l.fresh, seconds,
                l.weight > 0.0f || (li == 0 && base_layer_always_plays_));
        if (!l.exited && Slot(li, l.current).updates) {
            Hooks(li, l.current, l.time, kUpdate);
            if (generation_ != gen) return;
            const LayerRun& m = layers_[static_cast<std::size_t>(li)];
            if (m.next >= 0 && Slot(li, m.next).updates) Hooks(li, m.next, m.next_time, kUpdate);
        }
        return;
    }
    auto gone = [&] { return generation_ != gen; };
    // Looked up at each use, because a hook can lead to layers_ being rebuilt.
    auto L = [&]() -> LayerRun& { return layers_[static_cast<std::size_t>(li)]; };
    const auto& def = controller_->layers()[static_cast<std::size_t>(li)];

    if (L().pending) {
        const Pending p = *L().pending;
        // Cleared before any hook runs, so a Play called from a hook is kept for the next step.
        L().pending.reset();
        // A blend under way ends at its target at once, and the request then starts from that
        // state.
        if (L().next >= 0) FinishBlend(li);
        const bool same = p.state == L().current;
        const double t = p.time ? static_cast<double>(*p.time) : (same ? L().time : 0.0);
        if (!L().entered) {
            // The first step: the default state is never shown.
            L().current = p.state;
            L().time = t;
            L().fresh = true;
        } else if (same && !p.time && p.fade <= 0.0f) {
            // Already playing: it goes on.
        } else if (p.fade > 0.0f) {
            StartBlend(li, p.state, t, p.fade);
        } else {
            SwitchNow(li, p.state, t);
        }
        if (gone()) return;
    }
    if (!L().entered) {
        L().entered = true;
        Enter(li, L().current, L().time);
        if (gone()) return;
    }

    // What is left of the step; each blend or switch takes its share and the next state runs with
    // the rest.
    float remaining = seconds;
    // Bounds the loop: two states with unconditional transitions to each other would otherwise
    // switch for ever.
    int switches = 0;
    // Read once, so a layer weight changed by a hook affects the events from the next step on.
    const bool events = L().weight > 0.0f || (li == 0 && base_layer_always_plays_);
    while (true) {
        if (L().next >= 0) {
            if (switches < kMaxSwitchesPerStep) {
                const AnimatorTransitionDef* any = nullptr;
                double point = 0.0;
                // During a blend only any-state transitions can cut in, measured on the target
                // state. They must be due at this moment; an exit point later in the step is not
                // looked for.
                for (const auto& t : def.any_state)
                    if ((t.can_transition_to_self || t.to != L().next) && ConditionsHold(t) &&
                        (!t.has_exit_time ||
                         SecondsToExit(li, L().next, L().next_time, L().next_fresh, t, point) == 0.0)) {
                        any = &t;
                        break;
                    }
                if (any) {
                    // The target becomes current first, so that Take sends the exit to it and not
                    // to the state that already had one.
                    FinishBlend(li);
                    ++switches;
                    Take(li, *any);
                    if (gone()) return;
                    continue;
                }
            }
            // With a blend of 0.25 at 0.2 and 0.1 seconds left, both states run 0.05, the blend
            // ends, and the new state runs the other 0.05 alone.
            const float step = std::min(remaining, L().blend_duration - L().blend_elapsed);
            Advance(li, L().current, L().time, L().fresh, step, events);
            Advance(li, L().next, L().next_time, L().next_fresh, step, events);
            L().blend_elapsed += step;
            remaining -= step;
            // The margin keeps rounding from leaving a sliver of blend over. Going round again
            // lets the new state's transitions be considered in the same step.
            if (L().blend_elapsed + 1e-6f >= L().blend_duration) {
                FinishBlend(li);
                continue;
            }
            break;
        }

        if (switches < kMaxSwitchesPerStep && !Quiet(li, L(), remaining)) {
            const int cur = L().current;
            const auto& state = def.states[static_cast<std::size_t>(cur)];
            // One pass over the any-state transitions, then the state's own: the first that can be
            // taken now (its conditions hold and it has no exit time or is at its exit point) is
            // taken; without one, the one whose exit point comes first within the step (the earlier
            // in that order on a tie).
            const AnimatorTransitionDef* now = nullptr;
            const AnimatorTransitionDef* first = nullptr;
            double best = 0.0;
            // The earliest exit point of those whose conditions hold, unless one of them has
            // none to wait for.
            double lowest = std::numeric_limits<double>::infinity();
            bool waits = true;
            const auto consider = [&](const AnimatorTransitionDef& t) {
                if (!ConditionsHold(t)) return false;
                double point = 0.0;
                const double s =
                    t.has_exit_time ? SecondsToExit(li, cur, L().time, L().fresh, t, point) : 0.0;
                if (s == 0.0) {
                    now = &t;
                    return true;
                }
                // A negative result means the state stands still; then no note is left for Quiet
                // and the next step searches again.
                if (s > 0.0)
                    lowest = std::min(lowest, point);
                else
                    waits = false;
                // The strict comparison keeps the earlier transition when two exit points fall
                // together.
                if (s > 0.0 && s <= remaining + kEpsilon && (!first || s < best)) {
                    first = &t;
                    best = s;
                }
                return false;
            };
            for (const auto& t : def.any_state)
                if ((t.can_transition_to_self || t.to != cur) && consider(t)) break;
            if (!now)
                for (const auto& t : state.transitions)
                    if (consider(t)) break;
            if (now) {
                // Events at the start of a state that is left at once still count as passed.
                Advance(li, cur, L().time, L().fresh, 0.0f, events);
                ++switches;
                Take(li, *now);
                if (gone()) return;
                continue;
            }
            if (first) {
                // Runs the state just up to its exit point: with 0.1 left and the point 0.03 away,
                // the next state gets 0.07.
                Advance(li, cur, L().time, L().fresh, static_cast<float>(best), events);
                remaining = std::max(0.0f, remaining - static_cast<float>(best));
                ++switches;
                Take(li, *first);
                if (gone()) return;
                continue;
            }
            if (waits) {
                // Nothing was taken, so the result is noted for Quiet, with the time before the
                // advance below.
                L().quiet_state = cur;
                L().quiet_stamp = params_stamp_;
                L().quiet_time = L().time;
                L().quiet_point = lowest;
            }
        }
        Advance(li, L().current, L().time, L().fresh, remaining, events);
        break;
    }

    // During a blend the state being left has had its exit and gets no update; the target gets one
    // below.
    if (L().entered && !L().exited && Slot(li, L().current).updates) {
        Hooks(li, L().current, L().time, kUpdate);
        if (gone()) return;
    }
    if (L().next >= 0 && Slot(li, L().next).updates) Hooks(li, L().next, L().next_time, kUpdate);
}

void Animator::Update(float seconds) {
    if (!controller_) return;
    const std::uint64_t gen = generation_;
    // A step of 0 still goes through the layers, so pending requests, transitions and update hooks
    // are handled even when no time passes.
    const float s = std::isfinite(seconds) && seconds > 0.0f ? seconds * speed_ : 0.0f;
    for (int li = 0; li < LayerCount(); ++li) {
        StepLayer(li, s);
        if (generation_ != gen) break;
    }
    // Sent after the layers have stepped, so a receiver sees the finished state of this step.
    SendEvents();
}

void Animator::SendEvents() {
    if (queued_.empty()) return;
    std::vector<QueuedEvent> events;
    // Taken out first, since a receiver may reset the animator or queue new events while this list
    // is walked.
    events.swap(queued_);
    for (const QueuedEvent& q : events) {
        // Checked before each event: once a receiver switches the object off or destroys the
        // animator, the rest are dropped.
        if (!object().ActiveInHierarchy() || IsBeingDestroyed()) break;
        const AnimEvent& e = *q.event;
        MessageArg arg;
        switch (e.arg) {
            case AnimEvent::Arg::None:
                break;
            case AnimEvent::Arg::Int:
                arg = e.int_value;
                break;
            case AnimEvent::Arg::Float:
                arg = e.float_value;
                break;
            case AnimEvent::Arg::Text:
                arg = e.text;
                break;
            case AnimEvent::Arg::Clip:
                arg = AnimEventClip{e.text};
                break;
        }
        object().SendMessage(e.function, arg);
    }
    events.clear();
    // If something was queued meanwhile, it stays for the next sending and the old buffer is let
    // go.
    if (queued_.empty()) queued_.swap(events);  // keep the capacity
}

// ------------------------------------------------------------------ lifetime

AnimLog& Animator::Log() const { return Animation(world()).log(); }

void Animator::Miss(const std::string& line) const {
    Log().Miss("Animator " + object().Path() + ": " + line);
}

void Animator::OnCreate() {
    system_ = &Animation(world());
    system_->Add(this);
    // Empty layers with a controller set mark a copied animator, whose slots and behaviours are
    // still to be made.
    if (controller_ && layers_.empty()) Install(controller_, override_);
}

void Animator::OnActivated() {
    if (system_) system_->SwitchedOn(this);
    // The reset waits until the object is active again. It also drops a Play requested while the
    // object was inactive.
    if (restart_on_activate_) {
        restart_on_activate_ = false;
        Reset();
    }
}

void Animator::OnDeactivated() {
    if (system_) system_->SwitchedOff(this);
    // Only an inactive object leads to a restart; an animator that is merely disabled goes on
    // where it stopped.
    if (!object().ActiveInHierarchy() && !keep_state_on_disable_) {
        restart_on_activate_ = true;
        // Ends a step that is under way at its next check, without exit hooks.
        ++generation_;
    }
}

void Animator::OnDestroyed() {
    if (system_) system_->Remove(this);
    // Keeps the destructor from removing the animator a second time.
    system_ = nullptr;
}

}  // namespace engine
