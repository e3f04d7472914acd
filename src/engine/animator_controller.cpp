/*
 * Turns a JSON description into an immutable animator controller or override controller. Small
 * readers check one key each and leave the target untouched when an optional key is absent, so
 * defaults come from the definition types. The controller is built in a fixed order: parameters,
 * then layers with their states, then transitions, because each stage turns names into indexes of
 * what came before. A malformed description ends the load with an error that names the place,
 * while a clip that can't be found is only logged and the load goes on. An override controller is
 * read against a finished base and keeps replacements by clip name.
 */
#include "engine/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/anim_log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// False means the value can't be used: present but not a string, or, for a required key, absent or
// empty. An optional key may be absent, and then `out` keeps what it held.
bool Text(const Json& obj, const char* key, std::string& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return !required || !out.empty();
}

// True with `out` unchanged when the key is absent, so the caller's initial value serves as the
// default. Whole numbers are accepted too; null or a string is refused.
bool Number(const Json& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return false;
    const double v = it->get<double>();
    // Finite and within a float's range (a larger double would become an infinity).
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

// Only a real true or false passes; 0 and 1 are refused. An absent key leaves `out` as it was.
bool Flag(const Json& obj, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

using ControllerResult = Expected<std::shared_ptr<const AnimatorController>>;

// The match is exact and case-sensitive; the caller reports an empty result as an error.
std::optional<AnimatorConditionMode> ModeOf(const std::string& s) {
    if (s == "if") return AnimatorConditionMode::If;
    if (s == "if_not") return AnimatorConditionMode::IfNot;
    if (s == "greater") return AnimatorConditionMode::Greater;
    if (s == "less") return AnimatorConditionMode::Less;
    if (s == "equals") return AnimatorConditionMode::Equals;
    if (s == "not_equal") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

// Keeps a condition from testing a field its parameter type doesn't use. Equality is for ints
// only: a float has just greater and less.
bool ModeFits(AnimatorConditionMode m, AnimatorParameterType t) {
    switch (m) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return t == AnimatorParameterType::Float || t == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return t == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

int AnimatorController::ParameterIndex(std::string_view name) const { return ParameterIndex(AnimHash(name)); }

// A linear search. FromJson refuses a second parameter with the same hash, so at most one entry
// can match.
int AnimatorController::ParameterIndex(std::int32_t hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Accepts the hash of the bare name or of "layer.state". A layer out of range gives -1, so the -1
// of a failed LayerIndex can be passed straight in. The first match in state order wins.
int AnimatorController::StateIndex(int layer, std::int32_t hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name_hash == hash || states[i].full_path_hash == hash) return static_cast<int>(i);
    return -1;
}

// Works on a controller of its own and returns it only at the very end, so a failure at any point
// drops the half-built object and the caller sees just the message.
ControllerResult AnimatorController::FromJson(const Json& data, const AnimClipLibrary* clips, AnimLog* log) {
    // Used until the name is known; after that `bad` puts the controller's name in front of each
    // message.
    auto fail = [](std::string why) { return ControllerResult::Fail("animator controller: " + why); };
    if (!data.is_object()) return fail("not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    if (!Text(data, "name", c->name_, true)) return fail("no name");
    const std::string where = "animator controller \"" + c->name_ + "\": ";
    auto bad = [&](std::string why) { return ControllerResult::Fail(where + why); };

    // Clips given inside the description itself. This library lasts only for the call; the states
    // hold their own pointers to the clips they use.
    AnimClipLibrary inline_clips;
    if (data.contains("clips"))
        if (Status s = inline_clips.Load(data); !s) return bad(s.error());

    if (auto params = data.find("parameters"); params != data.end()) {
        if (!params->is_array()) return bad("\"parameters\" is not a list");
        for (const auto& p : *params) {
            AnimatorParameterDef def;
            std::string type;
            if (!p.is_object() || !Text(p, "name", def.name, true) || !Text(p, "type", type, true))
                return bad("a parameter needs a name and a type");
            def.hash = AnimHash(def.name);
            auto dflt = p.find("default");
            if (type == "float") {
                def.type = AnimatorParameterType::Float;
                if (!Number(p, "default", def.default_float)) return bad("bad default of " + def.name);
            } else if (type == "int") {
                def.type = AnimatorParameterType::Int;
                // The unsigned test must come before the read as a signed 64-bit value:
                // 18446744073709551615 would read as -1 there and pass the range test below.
                // 2147483648 is refused as one above int's maximum, and 3.0 because it isn't
                // stored as an integer.
                if (dflt != p.end()) {
                    // An integer beyond int's range is refused rather than cut to its low bits.
                    if (!dflt->is_number_integer() ||
                        (dflt->is_number_unsigned() &&
                         dflt->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()}))
                        return bad("bad default of " + def.name);
                    const auto v = dflt->get<std::int64_t>();
                    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                        return bad("bad default of " + def.name);
                    def.default_int = static_cast<int>(v);
                }
            } else if (type == "bool") {
                def.type = AnimatorParameterType::Bool;
                if (!Flag(p, "default", def.default_bool)) return bad("bad default of " + def.name);
            } else if (type == "trigger") {
                // No default is read for a trigger.
                def.type = AnimatorParameterType::Trigger;
            } else {
                return bad("parameter " + def.name + " has an unknown type");
            }
            // Compared by hash, so two different names with the same hash are refused as well.
            // Look-ups by hash depend on this.
            if (c->ParameterIndex(def.hash) >= 0) return bad("parameter " + def.name + " is given twice");
            c->parameters_.push_back(std::move(def));
        }
    }

    auto layers = data.find("layers");
    if (layers == data.end() || !layers->is_array() || layers->empty()) return bad("no layers");
    // A transition may lead to a state further down the list, so transitions are set aside until
    // the states exist. The layer is kept as an index because c->layers_ can move its elements
    // while it grows; `json` points into `data`, which stays unchanged during the call.
    struct PendingTransition {
        std::size_t layer;
        int from;  // -1: any state
        const Json* json;
    };
    std::vector<PendingTransition> pending;
    for (std::size_t li = 0; li < layers->size(); ++li) {
        const Json& l = (*layers)[li];
        AnimatorLayerDef layer;
        // Without a "weight" the first layer counts fully and later ones not at all until their
        // weight is raised.
        layer.weight = li == 0 ? 1.0f : 0.0f;
        if (!l.is_object() || !Text(l, "name", layer.name, true)) return bad("a layer has no name");
        if (!Number(l, "weight", layer.weight)) return bad("layer " + layer.name + " has a bad weight");
        // A weight out of range is pulled in rather than refused: 1.5 becomes 1, -0.2 becomes 0.
        layer.weight = std::clamp(layer.weight, 0.0f, 1.0f);
        auto states = l.find("states");
        if (states == l.end() || !states->is_array() || states->empty())
            return bad("layer " + layer.name + " has no states");
        for (const auto& s : *states) {
            AnimatorStateDef st;
            if (!s.is_object() || !Text(s, "name", st.name, true))
                return bad("a state of layer " + layer.name + " has no name");
            const std::string sw = "state " + layer.name + "." + st.name + ": ";
            st.name_hash = AnimHash(st.name);
            // States of the same name in two layers share name_hash; the layer prefix tells them
            // apart, as in "Base.Idle" and "Arms.Idle".
            st.full_path_hash = AnimHash(layer.name + "." + st.name);
            // Default states and transition targets are found by name within the layer, so a name
            // must be unique there. Another layer may use it again.
            for (const auto& other : layer.states)
                if (other.name == st.name) return bad(sw + "given twice");
            if (!Text(s, "tag", st.tag, false) || !Text(s, "clip", st.clip, false))
                return bad(sw + "bad tag or clip");
            st.tag_hash = st.tag.empty() ? 0 : AnimHash(st.tag);
            // Zero is allowed for both length and speed; only negative values are refused.
            if (!Number(s, "length", st.length) || st.length < 0.0f) return bad(sw + "bad length");
            if (!Number(s, "speed", st.speed) || st.speed < 0.0f) return bad(sw + "bad speed");
            // Written only when the key is present, so a state that says nothing about looping
            // keeps the initial value of its definition.
            if (s.contains("loop")) {
                bool loop = false;
                if (!Flag(s, "loop", loop)) return bad(sw + "bad loop");
                st.loop = loop;
            }
            std::string speed_param;
            if (!Text(s, "speed_parameter", speed_param, false)) return bad(sw + "bad speed parameter");
            if (!speed_param.empty()) {
                // Resolved to an index now, which works because the parameter list is complete and
                // no longer changes its order.
                st.speed_parameter = c->ParameterIndex(speed_param);
                if (st.speed_parameter < 0 ||
                    c->parameters_[static_cast<std::size_t>(st.speed_parameter)].type !=
                        AnimatorParameterType::Float)
                    return bad(sw + "speed parameter " + speed_param + " is not a float parameter");
            }
            if (auto b = s.find("behaviours"); b != s.end()) {
                if (!b->is_array()) return bad(sw + "bad behaviours");
                for (const auto& name : *b) {
                    if (!name.is_string() || name.get_ref<const std::string&>().empty())
                        return bad(sw + "bad behaviour name");
                    st.behaviours.push_back(name.get<std::string>());
                }
            }
            // An inline clip hides one of the same name in the shared library. When neither has it
            // the state stays without motion but keeps the clip name, by which an override can
            // still supply one.
            if (!st.clip.empty()) {
                st.motion = inline_clips.Find(st.clip);
                if (!st.motion && clips) st.motion = clips->Find(st.clip);
                if (!st.motion && log)
                    log->Miss(where + "clip \"" + st.clip + "\" of state " + st.name + " not found");
            }
            if (auto t = s.find("transitions"); t != s.end()) {
                if (!t->is_array()) return bad(sw + "bad transitions");
                // The state isn't in the list yet, so the current size is the index it is about to
                // get: with two states stored, this one becomes 2.
                for (const auto& tj : *t) pending.push_back({li, static_cast<int>(layer.states.size()), &tj});
            }
            layer.states.push_back(std::move(st));
        }
        std::string dflt;
        if (!Text(l, "default_state", dflt, false))
            return bad("layer " + layer.name + " has a bad default state");
        // Looked up after the layer's states are read, so any of them can be named, whatever its
        // position. Without the key, default_state keeps its initial value.
        if (!dflt.empty()) {
            auto it = std::find_if(layer.states.begin(), layer.states.end(),
                                   [&](const AnimatorStateDef& st) { return st.name == dflt; });
            if (it == layer.states.end()) return bad("layer " + layer.name + " has no state " + dflt);
            layer.default_state = static_cast<int>(it - layer.states.begin());
        }
        if (auto any = l.find("any_state"); any != l.end()) {
            if (!any->is_array()) return bad("layer " + layer.name + " has a bad any-state list");
            for (const auto& tj : *any) pending.push_back({li, -1, &tj});
        }
        for (const auto& other : c->layers_)
            if (other.name == layer.name) return bad("layer " + layer.name + " is given twice");
        // Each pass of the loop either returns or appends exactly one layer, so `li` is also the
        // layer's index in c->layers_, which the pending transitions rely on.
        c->layers_.push_back(std::move(layer));
    }

    // Entries are handled in the order they were collected, so each state's transitions and each
    // any-state list keep the order of the description.
    for (const PendingTransition& p : pending) {
        // The reference stays valid: no layer or state is added any more, only transitions inside
        // them.
        AnimatorLayerDef& layer = c->layers_[p.layer];
        const Json& t = *p.json;
        const std::string from =
            p.from < 0 ? "any state" : layer.states[static_cast<std::size_t>(p.from)].name;
        const std::string tw = "transition of " + layer.name + "." + from + ": ";
        AnimatorTransitionDef def;
        std::string to;
        if (!t.is_object() || !Text(t, "to", to, true)) return bad(tw + "no destination");
        // Only this layer's states are searched, so a transition can't lead into another layer.
        auto it = std::find_if(layer.states.begin(), layer.states.end(),
                               [&](const AnimatorStateDef& st) { return st.name == to; });
        if (it == layer.states.end()) return bad(tw + "no state " + to);
        def.to = static_cast<int>(it - layer.states.begin());
        if (!Flag(t, "has_exit_time", def.has_exit_time) || !Number(t, "exit_time", def.exit_time) ||
            !Number(t, "duration", def.duration) || !Number(t, "offset", def.offset) ||
            !Flag(t, "can_transition_to_self", def.can_transition_to_self))
            return bad(tw + "bad timing");
        // An exit time above 1 is accepted.
        if (def.exit_time < 0.0f || def.duration < 0.0f || def.offset < 0.0f)
            return bad(tw + "negative timing");
        if (auto conds = t.find("conditions"); conds != t.end()) {
            if (!conds->is_array()) return bad(tw + "bad conditions");
            for (const auto& cj : *conds) {
                AnimatorCondition cond;
                std::string param, mode;
                if (!cj.is_object() || !Text(cj, "parameter", param, true) || !Text(cj, "mode", mode, true) ||
                    !Number(cj, "threshold", cond.threshold))
                    return bad(tw + "a condition needs a parameter and a mode");
                cond.parameter = c->ParameterIndex(param);
                if (cond.parameter < 0) return bad(tw + "no parameter " + param);
                auto m = ModeOf(mode);
                // `m` is tested first because an unknown mode word leaves it empty and it must not
                // be dereferenced then.
                if (!m || !ModeFits(*m, c->parameters_[static_cast<std::size_t>(cond.parameter)].type))
                    return bad(tw + "mode " + mode + " does not fit parameter " + param);
                cond.mode = *m;
                def.conditions.push_back(cond);
            }
        }
        // With neither, nothing would hold the transition back from being taken.
        if (def.conditions.empty() && !def.has_exit_time)
            return bad(tw + "needs a condition or an exit time");
        if (p.from < 0)
            layer.any_state.push_back(std::move(def));
        else
            layer.states[static_cast<std::size_t>(p.from)].transitions.push_back(std::move(def));
    }

    // Collects the clips in order of first use, layer by layer, compared by pointer: states
    // playing A, B, A, C give A, B, C. Inline clips that no state plays are left out.
    for (const auto& layer : c->layers_)
        for (const auto& st : layer.states)
            if (st.motion && std::find(c->clips_.begin(), c->clips_.end(), st.motion) == c->clips_.end())
                c->clips_.push_back(st.motion);
    // Handed out as pointer to const, so several animators can share one controller without
    // changing it.
    return std::shared_ptr<const AnimatorController>(std::move(c));
}

AnimatorOverrideController::AnimatorOverrideController(std::string name,
                                                       std::shared_ptr<const AnimatorController> base)
    : name_(std::move(name)), base_(std::move(base)) {}

// Keeps one entry per original name; a second call for the same name replaces the clip in place.
void AnimatorOverrideController::Override(std::string original, std::shared_ptr<const AnimClip> clip) {
    for (auto& o : overrides_)
        if (o.first == original) {
            o.second = std::move(clip);
            return;
        }
    overrides_.emplace_back(std::move(original), std::move(clip));
}

// nullptr means there is no replacement under exactly this name.
std::shared_ptr<const AnimClip> AnimatorOverrideController::Replacement(std::string_view original) const {
    for (const auto& o : overrides_)
        if (o.first == original) return o.second;
    return nullptr;
}

// Structural errors fail the load, but an entry whose names lead nowhere is logged and skipped, so
// the other overrides still take effect. When an original is listed twice, the later usable entry
// wins.
Expected<std::shared_ptr<const AnimatorOverrideController>> AnimatorOverrideController::FromJson(
    const Json& data, std::shared_ptr<const AnimatorController> base, const AnimClipLibrary* clips,
    AnimLog* log) {
    using R = Expected<std::shared_ptr<const AnimatorOverrideController>>;
    if (!base) return R::Fail("override controller: no base controller");
    if (!data.is_object()) return R::Fail("override controller: not a JSON object");
    std::string name;
    if (!Text(data, "name", name, true)) return R::Fail("override controller: no name");
    const std::string where = "override controller \"" + name + "\": ";
    // `base` is copied, not moved, because the loop below still reads its layers.
    auto oc = std::make_shared<AnimatorOverrideController>(name, base);
    auto list = data.find("overrides");
    if (list == data.end() || !list->is_array()) return R::Fail(where + "no \"overrides\" list");
    for (const auto& o : *list) {
        std::string original, replacement;
        if (!o.is_object() || !Text(o, "original", original, true) || !Text(o, "override", replacement, true))
            return R::Fail(where + "an entry needs \"original\" and \"override\"");
        // Compared with the clip name written in the state, not with a loaded clip, so a base
        // state whose own clip was not found can still be overridden.
        bool used = false;
        for (const auto& layer : base->layers())
            for (const auto& st : layer.states) used = used || st.clip == original;
        // Without a library there is no clip to find, and each entry for a used original ends as a
        // logged miss.
        auto clip = clips ? clips->Find(replacement) : nullptr;
        // Tested before the missing clip, so an entry with both problems is logged once, for its
        // original.
        if (!used) {
            if (log) log->Miss(where + "clip \"" + original + "\" is not used by " + base->name());
            continue;
        }
        if (!clip) {
            if (log) log->Miss(where + "clip \"" + replacement + "\" not found");
            continue;
        }
        // The strings are moved only here, after the messages above have had their use of them.
        oc->Override(std::move(original), std::move(clip));
    }
    return std::shared_ptr<const AnimatorOverrideController>(std::move(oc));
}

}  // namespace engine
