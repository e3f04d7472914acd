// Arbitrary text as an animator controller and as an override controller over a fixed base. A
// controller that loads only points at its own states, parameters and clips, and its numbers are
// finite; an override replaces only clips the base uses, with clips the library holds.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim_clip.h"
#include "engine/anim_log.h"
#include "engine/animator_controller.h"

namespace {

using namespace engine;

// Tries each parsed input both as a controller and as an override, and aborts when an accepted one
// breaks a rule; a refused one is a normal outcome. LLVMFuzzerInitialize is called once before the
// first input and fills g_clips and then g_base, which the inputs are loaded against. Check walks
// an accepted controller from its parameters through the layers to their states and transitions.
// kBase is the controller the overrides apply to, with two clips, two states and a transition each
// way.
constexpr std::string_view kBase = R"({"name": "Base",
  "clips": [{"name": "Idle01", "length": 1, "wrap": "loop"}, {"name": "Attack01", "length": 0.8}],
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Attack", "type": "trigger"}],
  "layers": [{"name": "Base", "default_state": "Idle",
              "states": [{"name": "Idle", "clip": "Idle01",
                          "transitions": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]}]},
                         {"name": "Attack", "clip": "Attack01", "transitions": [{"to": "Idle", "has_exit_time": true}]}]}]})";

bool Finite(float v) { return std::isfinite(v); }

void Check(const AnimatorController& c) {
    const int params = static_cast<int>(c.parameters().size());
    for (const auto& p : c.parameters())
        if (p.name.empty() || !Finite(p.default_float) || c.ParameterIndex(p.name) < 0) std::abort();
    if (c.layers().empty()) std::abort();
    auto transition = [&](const AnimatorTransitionDef& t, int states) {
        // The target is an index into the states of the same layer, which is why the caller passes
        // that layer's count.
        if (t.to < 0 || t.to >= states) std::abort();
        if (!Finite(t.exit_time) || !Finite(t.duration) || !Finite(t.offset)) std::abort();
        if (t.exit_time < 0.0f || t.duration < 0.0f || t.offset < 0.0f) std::abort();
        // A transition has to wait for something, either a condition or its exit time.
        if (t.conditions.empty() && !t.has_exit_time) std::abort();
        for (const auto& cond : t.conditions)
            if (cond.parameter < 0 || cond.parameter >= params || !Finite(cond.threshold)) std::abort();
    };
    for (std::size_t li = 0; li < c.layers().size(); ++li) {
        const auto& layer = c.layers()[li];
        const int states = static_cast<int>(layer.states.size());
        if (states == 0 || layer.default_state < 0 || layer.default_state >= states) std::abort();
        // Written as a negated range so that NaN, which fails both comparisons, aborts too.
        if (!(layer.weight >= 0.0f && layer.weight <= 1.0f)) std::abort();
        // Looking the layer up by name must lead back to the same index, so two layers sharing a
        // name abort here.
        if (c.LayerIndex(layer.name) != static_cast<int>(li)) std::abort();
        for (const auto& t : layer.any_state) transition(t, states);
        for (const auto& st : layer.states) {
            if (!Finite(st.length) || !Finite(st.speed) || st.length < 0.0f || st.speed < 0.0f) std::abort();
            // -1 is allowed besides the parameter indices; with two parameters the valid values
            // are -1, 0 and 1.
            if (st.speed_parameter < -1 || st.speed_parameter >= params) std::abort();
            if (c.StateIndex(static_cast<int>(li), st.full_path_hash) < 0) std::abort();
            for (const auto& t : st.transitions) transition(t, states);
        }
    }
}

std::shared_ptr<const AnimatorController> g_base;
AnimClipLibrary g_clips;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const nlohmann::json base = nlohmann::json::parse(kBase);
    if (!g_clips.Load(base)) std::abort();
    // A clip the base does not use, so that an override can name a replacement beyond the base's
    // own clips.
    g_clips.Add(AnimClip{"BowAttack01", 0.5f, false, {}});
    auto c = AnimatorController::FromJson(base, &g_clips);
    if (!c) std::abort();
    g_base = *c;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;
    AnimLog log;
    if (auto c = AnimatorController::FromJson(j, &g_clips, &log)) Check(**c);
    if (auto o = AnimatorOverrideController::FromJson(j, g_base, &g_clips, &log)) {
        // j is const, so these lookups cannot add a missing key; they rely on FromJson having
        // accepted the document.
        for (const auto& e : j["overrides"]) {
            const auto r = (*o)->Replacement(e["original"].get<std::string>());
            if (r && !g_clips.Find(r->name)) std::abort();
        }
        // kBase uses no clip of this name, so a replacement for it would be wrong whatever the
        // input says.
        if ((*o)->Replacement("NotUsed")) std::abort();
    }
    return 0;
}
