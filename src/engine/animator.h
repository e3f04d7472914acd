#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim_clip.h"
#include "engine/animator_controller.h"
#include "engine/animator_state_info.h"
#include "engine/component.h"

namespace engine {

class AnimLog;
class AnimationSystem;
class StateBehaviour;

// The animation state machine of an object: a controller (or an override controller) with its
// parameters and layers, stepped by the AnimationSystem at the animation stage of every frame with
// the frame's game delta times the animator's speed.
//
// Each step, per layer in order: a pending Play or CrossFade is applied, then the layer's time runs
// in pieces: a transition whose conditions hold is taken at once, one with an exit time at the
// exact point its exit time is reached, and the rest of the step goes on in the new state (at most
// kMaxSwitchesPerStep switches per layer and step). So a long frame can pass several states, each
// entered and left in order, and each animation event of the clips that run is sent once per pass
// (once per loop on a looping clip), also when the frame jumps over several of them or wraps a loop.
// Events are sent after all layers have stepped, in time order, only from layers with a weight above
// 0, as named messages to the object's components with the event's argument (int, float,
// std::string, or AnimEventClip).
//
// Switched off (SetEnabled(false)) the animator freezes: nothing moves, parameters may still be set.
// When its object is deactivated and activated again it starts over (default states, default
// parameters, controller layer weights) unless keep_state_on_disable is set.
class Animator : public Cloneable<Animator> {
public:
    static constexpr int kMaxSwitchesPerStep = 8;

    Animator() = default;
    // A copy takes the controller and the settings; it starts from the default states.
    Animator(const Animator& other);
    ~Animator() override;

    // --- controller (setting one starts over: default states, parameters and layer weights) ---
    void SetController(std::shared_ptr<const AnimatorController> controller);
    void SetController(std::shared_ptr<const AnimatorOverrideController> controller);
    bool HasController() const { return controller_ != nullptr; }
    // The name of the controller in use (the override controller's when one is set); empty if none.
    const std::string& ControllerName() const;
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    const std::shared_ptr<const AnimatorOverrideController>& OverrideController() const { return override_; }
    // The clips of the controller in use (overrides applied), each once, in order of first use.
    const std::vector<std::shared_ptr<const AnimClip>>& Clips() const { return clips_; }
    // The first clip of that name among Clips(); nullptr (and a logged miss) when none.
    const AnimClip* FindClip(std::string_view name) const;

    // --- parameters (an unknown name or a parameter of another type is a logged miss) ---
    static std::int32_t StringToHash(std::string_view name) { return AnimHash(name); }
    bool HasParameter(std::string_view name) const;
    bool HasParameter(std::int32_t hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(AnimHash(name), value); }
    void SetBool(std::int32_t hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(AnimHash(name)); }
    bool GetBool(std::int32_t hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(AnimHash(name), value); }
    void SetFloat(std::int32_t hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(AnimHash(name)); }
    float GetFloat(std::int32_t hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(AnimHash(name), value); }
    void SetInteger(std::int32_t hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(AnimHash(name)); }
    int GetInteger(std::int32_t hash) const;
    // The slot of the float parameter `hash` for SetFloatAt: -1 when there is none of that name or
    // it is not a float. A slot holds while Generation() reads the same.
    int FloatSlot(std::int32_t hash) const;
    // SetFloat of the parameter in `slot`, without its look-up.
    void SetFloatAt(int slot, float value) {
        Store(params_[static_cast<std::size_t>(slot)].f, std::isfinite(value) ? value : 0.0f);
    }
    // The slot of the bool or trigger parameter `hash` for SetBoolAt: -1 when there is none of
    // that name or it is of another type. A slot holds while Generation() reads the same.
    int BoolSlot(std::int32_t hash) const;
    // SetBool of the bool parameter in `slot` (of a trigger: SetTrigger for true, ResetTrigger for
    // false), without its look-up.
    void SetBoolAt(int slot, bool value) { Store(params_[static_cast<std::size_t>(slot)].b, value); }
    // Moves on with every change of controller and every start-over.
    std::uint64_t Generation() const { return generation_; }
    // A trigger stays set until a transition that tests it is taken (or it is reset).
    void SetTrigger(std::string_view name) { SetTrigger(AnimHash(name)); }
    void SetTrigger(std::int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimHash(name)); }
    void ResetTrigger(std::int32_t hash);

    // --- layers ---
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // -1 for an unknown name.
    int GetLayerIndex(std::string_view name) const;
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // clamped to [0, 1]

    // --- states ---
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The state being blended in, or an empty info when the layer is not in a transition.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The clip of the layer's current state (nullptr without clip data).
    const AnimClip* CurrentClip(int layer) const;
    bool HasState(int layer, std::int32_t hash) const;
    // Switches to the state at the next step. layer -1: the first layer that has it. Without a time
    // a state that is already current goes on, another starts at 0. False (and a logged miss) for
    // an unknown state.
    bool Play(std::string_view state, int layer = -1, std::optional<float> normalized_time = std::nullopt);
    bool Play(std::int32_t state_hash, int layer = -1, std::optional<float> normalized_time = std::nullopt);
    // Blends into the state over `seconds` from the next step, starting it at `normalized_offset`.
    bool CrossFade(std::string_view state, float seconds, int layer = -1, float normalized_offset = 0.0f);

    // --- stepping ---
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
    bool keep_state_on_disable() const { return keep_state_on_disable_; }
    void SetKeepStateOnDisable(bool keep) { keep_state_on_disable_ = keep; }
    // With this set the first layer sends its events whatever its weight reads (as in engines whose
    // base layer always plays at full weight); its weight still reads as set. Off by default.
    bool base_layer_always_plays() const { return base_layer_always_plays_; }
    void SetBaseLayerAlwaysPlays(bool on) { base_layer_always_plays_ = on; }
    // One step of `seconds` (times the animator's speed) now, also while switched off (a zero step
    // applies a pending Play: the pose of a frozen copy).
    void Update(float seconds);

    // A behaviour of code (not named in the controller) on a state; dropped with the controller.
    void AddBehaviour(int layer, std::string_view state, std::shared_ptr<StateBehaviour> behaviour);

    AnimLog& Log() const;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class AnimationSystem;

    struct Pending {
        int state = -1;
        std::optional<float> time;
        float fade = 0.0f;  // seconds; 0: switch at once
    };
    struct LayerRun {
        float weight = 0.0f;
        int current = -1;
        double time = 0.0;
        bool fresh = true;     // the current state's start point is still to be passed
        bool entered = false;  // its enter hooks ran
        bool exited = false;   // its exit hooks ran (it is being blended out)
        int next = -1;         // the state being blended in, or -1
        double next_time = 0.0;
        bool next_fresh = true;
        float blend_elapsed = 0.0f;
        float blend_duration = 0.0f;
        std::optional<Pending> pending;
        // A search of the transitions found none to take, in this state, at this params_stamp_
        // and at quiet_time: until the state or the stamp moves, the transitions whose conditions
        // held then are those that hold, and each of them waits for an exit point at or after
        // quiet_point (normalised time; infinite when none held) (-1: no such search).
        int quiet_state = -1;
        std::uint64_t quiet_stamp = 0;
        double quiet_time = 0.0;
        double quiet_point = 0.0;
    };
    struct Param {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct QueuedEvent {
        const AnimEvent* event;
        std::shared_ptr<const AnimClip> clip;  // keeps the event alive
    };
    // What a step asks of a state, taken from the controller (overrides applied) at Install.
    struct StateSlot {
        std::shared_ptr<const AnimClip> motion;  // nullptr without clip data
        std::vector<std::shared_ptr<StateBehaviour>> behaviours;
        float length = 1.0f;       // seconds: the motion's, else the state's own
        float speed = 1.0f;        // the state's speed, before its speed parameter
        int speed_parameter = -1;  // float parameter multiplying the speed, or -1
        bool loops = false;
        // Some behaviour may still have an update of its own (cleared once a pass finds none).
        bool updates = false;
    };

    // Sets a field of a parameter; a change of its value moves params_stamp_.
    template <class V>
    void Store(V& field, V value) {
        if (field != value) ++params_stamp_;
        field = value;  // -0 over 0 is kept too (the same value to every condition)
    }
    // Whether a search of the transitions would find none to take in a step of `seconds` now: an
    // earlier one found none, and no exit point it saw can be reached in the step.
    bool Quiet(int li, const LayerRun& l, float seconds) const;
    void Install(std::shared_ptr<const AnimatorController> base,
                 std::shared_ptr<const AnimatorOverrideController> over);
    void Reset();
    void StepLayer(int li, float seconds);
    void Advance(int li, int state, double& time, bool& fresh, float seconds, bool events);
    // Queues the slot's events due from `from` to `to` (normalised time; `from` itself counts
    // when `inclusive`).
    void QueueEvents(const StateSlot& slot, double from, double to, bool inclusive);
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    // Seconds until the transition's exit point from `time`, or a negative value when never; the
    // exit point itself (normalised time) goes to `point`.
    double SecondsToExit(int li, int state, double time, bool fresh, const AnimatorTransitionDef& t,
                         double& point) const;
    void Take(int li, const AnimatorTransitionDef& t);
    void SwitchNow(int li, int state, double time);
    void StartBlend(int li, int state, double time, float seconds);
    void FinishBlend(int li);
    void Enter(int li, int state, double time);
    void Exit(int li, int state, double time);
    void Hooks(int li, int state, double time, int which);
    StateSlot& Slot(int li, int state) {
        return slots_[layer_base_[static_cast<std::size_t>(li)] + static_cast<std::size_t>(state)];
    }
    const StateSlot& Slot(int li, int state) const {
        return slots_[layer_base_[static_cast<std::size_t>(li)] + static_cast<std::size_t>(state)];
    }
    float StateSpeed(const StateSlot& slot) const;
    // Normalised time a second of the state runs through.
    double StateRate(const StateSlot& slot) const;
    const AnimatorStateDef& StateDef(int li, int state) const;
    AnimatorStateInfo Info(int li, int state, double time) const;
    int ParamIndex(std::int32_t hash, AnimatorParameterType type, const char* op) const;
    int ResolveState(std::string_view name, std::int32_t hash, int& layer) const;
    void SendEvents();
    void Miss(const std::string& line) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorOverrideController> override_;
    std::vector<StateSlot> slots_;         // per state, all layers flattened
    std::vector<std::size_t> layer_base_;  // first slot of each layer
    std::vector<std::shared_ptr<const AnimClip>> clips_;
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    std::vector<QueuedEvent> queued_;
    float speed_ = 1.0f;
    bool keep_state_on_disable_ = false;
    bool base_layer_always_plays_ = false;
    bool restart_on_activate_ = false;
    std::uint64_t generation_ = 0;    // bumped by every controller change and start-over
    std::uint64_t params_stamp_ = 0;  // moved by every change of a parameter's value
    AnimationSystem* system_ = nullptr;
    // Kept by the system: the creation number (0: not made or destroyed), switched on
    // (OnActivated, not yet OnDeactivated), and held in its list of those switched on.
    std::uint64_t made_ = 0;
    bool on_ = false;
    bool listed_ = false;
};

}  // namespace engine
