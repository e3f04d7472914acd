/*
 * Reads clip data from JSON into a library of shared, constant clips. Load parses the whole list
 * into a local vector, with ParseEvent and Number checking the details, and calls Add only once
 * every clip has passed, so a fault leaves the library as it was. Add sorts the events and
 * replaces a clip of the same name. Find hands out shared ownership, so a clip in use outlives its
 * replacement.
 */
#include "engine/anim_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

// Bytes are read as unsigned, so names outside ASCII hash alike whether char is signed or not, and
// the multiplication wraps modulo 2^32. "a" gives 0xE40C292C, which is -468965076 as a signed
// number.
std::int32_t AnimHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

namespace {

// Writes to out only on success, so after a false return the caller's value is unchanged.
bool Number(const nlohmann::json& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    // Finite and within a float's range (a larger double would become an infinity).
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

Status ParseEvent(const nlohmann::json& e, const AnimClip& clip, AnimEvent& ev) {
    const std::string where = "clip \"" + clip.name + "\": ";
    if (!e.is_object()) return Status::Fail(where + "an event is not an object");
    auto fn = e.find("function");
    if (fn == e.end() || !fn->is_string() || fn->get_ref<const std::string&>().empty())
        return Status::Fail(where + "an event has no function");
    ev.function = fn->get<std::string>();
    float t = 0.0f;
    // A valid "normalized_time" wins over "time". Seconds are divided by the clip's length, so 0.4
    // in a clip of 0.8 s gives 0.5; in a clip of length 0 they become 0, which avoids a division
    // by zero. The length must therefore be read before the events.
    if (Number(e, "normalized_time", t)) {
        ev.normalized_time = t;
    } else if (Number(e, "time", t)) {
        ev.normalized_time = clip.length > 0.0f ? t / clip.length : 0.0f;
    } else {
        return Status::Fail(where + "event \"" + ev.function + "\" has no time");
    }
    // The small margin lets through a division that rounds to just above 1: 1.00005 passes and is
    // clamped to 1, while 1.001 fails.
    if (ev.normalized_time < 0.0f || ev.normalized_time > 1.0f + 1e-4f)
        return Status::Fail(where + "event \"" + ev.function + "\" lies outside the clip");
    ev.normalized_time = std::clamp(ev.normalized_time, 0.0f, 1.0f);
    // Each argument found overwrites ev.arg, so the count is what reveals a second one; "string"
    // and "argument" together also count as two.
    int given = 0;
    if (auto it = e.find("int"); it != e.end()) {
        if (!it->is_number_integer()) return Status::Fail(where + "bad int argument");
        // Read in a wider type first, so that 3000000000 is refused and not cut to 32 bits.
        const auto v = it->get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return Status::Fail(where + "int argument out of range");
        ev.arg = AnimEvent::Arg::Int;
        ev.int_value = static_cast<int>(v);
        ++given;
    }
    if (e.contains("float")) {
        if (!Number(e, "float", ev.float_value)) return Status::Fail(where + "bad float argument");
        ev.arg = AnimEvent::Arg::Float;
        ++given;
    }
    for (const char* key : {"string", "argument"}) {
        if (auto it = e.find(key); it != e.end()) {
            if (!it->is_string()) return Status::Fail(where + "bad text argument");
            ev.arg = AnimEvent::Arg::Text;
            ev.text = it->get<std::string>();
            ++given;
        }
    }
    if (auto it = e.find("clip"); it != e.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            return Status::Fail(where + "bad clip argument");
        ev.arg = AnimEvent::Arg::Clip;
        // Shares the field with plain text, so only Arg::Clip tells the two apart. Unlike a text,
        // a clip name may not be empty.
        ev.text = it->get<std::string>();
        ++given;
    }
    if (given > 1) return Status::Fail(where + "event \"" + ev.function + "\" has more than one argument");
    return Status::Ok();
}

}  // namespace

Status AnimClipLibrary::Load(const nlohmann::json& data) {
    if (!data.is_object()) return Status::Fail("clip data is not an object");
    auto list = data.find("clips");
    if (list == data.end() || !list->is_array()) return Status::Fail("clip data has no \"clips\" list");
    std::vector<AnimClip> parsed;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& c = (*list)[i];
        if (!c.is_object()) return Status::Fail("clip " + std::to_string(i) + " is not an object");
        AnimClip clip;
        auto name = c.find("name");
        if (name == c.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return Status::Fail("clip " + std::to_string(i) + " has no name");
        clip.name = name->get<std::string>();
        if (!Number(c, "length", clip.length) || clip.length < 0.0f)
            return Status::Fail("clip \"" + clip.name + "\" has no valid length");
        // Without "wrap" the clip plays once, as with "once".
        if (auto wrap = c.find("wrap"); wrap != c.end()) {
            if (*wrap == "loop")
                clip.loop = true;
            else if (*wrap != "once")
                return Status::Fail("clip \"" + clip.name + "\" has an unknown wrap");
        }
        if (auto events = c.find("events"); events != c.end()) {
            if (!events->is_array()) return Status::Fail("clip \"" + clip.name + "\" has a bad event list");
            for (const auto& e : *events) {
                AnimEvent ev;
                if (Status s = ParseEvent(e, clip, ev); !s) return s;
                clip.events.push_back(std::move(ev));
            }
        }
        parsed.push_back(std::move(clip));
    }
    // Goes in list order, so of two clips with the same name in one load the later one stays.
    for (auto& clip : parsed) Add(std::move(clip));
    return Status::Ok();
}

void AnimClipLibrary::Add(AnimClip clip) {
    // A stable sort keeps events with equal times in the order they were given. It has to come
    // before the clip is moved into a pointer to const.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](const AnimEvent& a, const AnimEvent& b) {
        return a.normalized_time < b.normalized_time;
    });
    auto ptr = std::make_shared<const AnimClip>(std::move(clip));
    for (auto& c : clips_)
        if (c->name == ptr->name) {
            // Replaces in place, so Size() doesn't grow, and holders of the old pointer keep the
            // old clip.
            c = std::move(ptr);
            return;
        }
    clips_.push_back(std::move(ptr));
}

std::shared_ptr<const AnimClip> AnimClipLibrary::Find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

}  // namespace engine
