// Arbitrary text as an input script. A script that parses has times that start at 0 or later and
// never go back, finite positions and values; written out again one event a line, it parses to
// the same events.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/input/input_script.h"

namespace {

using engine::InputEvent;
using engine::TouchPhase;

// Whole-number arithmetic keeps every microsecond: 1500000 becomes "1.500000". The sign is written
// apart because -500000 / 1000000 is 0, which would lose the minus of "-0.500000".
std::string Seconds(std::int64_t us) {
    return fmt::format("{}{}.{:06}", us < 0 ? "-" : "", std::llabs(us / 1000000), std::llabs(us % 1000000));
}

// A stationary touch has no word here, so a parsed event with that phase ends in the abort.
const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::kBegan:
            return "began";
        case TouchPhase::kMoved:
            return "moved";
        case TouchPhase::kEnded:
            return "ended";
        case TouchPhase::kCanceled:
            return "canceled";
        case TouchPhase::kStationary:
            break;
    }
    std::abort();
}

// Writes only the fields that the kind needs; a pointer button carries its number in id. By
// default fmt prints the shortest digits that read back to the same floating-point value, which
// the exact comparison in Same relies on.
std::string Line(std::int64_t us, const InputEvent& e) {
    const std::string t = Seconds(us);
    switch (e.kind) {
        case InputEvent::Kind::kTouch:
            return fmt::format("{} touch {} {} {} {}", t, PhaseName(e.phase), e.id, e.position.x,
                               e.position.y);
        case InputEvent::Kind::kPointerMove:
            return fmt::format("{} pointer move {} {}", t, e.position.x, e.position.y);
        case InputEvent::Kind::kPointerButton:
            return fmt::format("{} pointer {} {}", t, e.down ? "down" : "up", e.id);
        case InputEvent::Kind::kKey:
            return fmt::format("{} key {} {}", t, e.down ? "down" : "up", e.name);
        case InputEvent::Kind::kButton:
            return fmt::format("{} button {} {}", t, e.down ? "down" : "up", e.name);
        case InputEvent::Kind::kVirtualButton:
            return fmt::format("{} vbutton {} {}", t, e.down ? "down" : "up", e.name);
        case InputEvent::Kind::kAxis:
            return fmt::format("{} axis {} {}", t, e.value, e.name);
        case InputEvent::Kind::kVirtualAxis:
            return fmt::format("{} vaxis {} {}", t, e.value, e.name);
    }
    std::abort();
}

// Compares fields that the event's line may not contain as well, so parsing has to leave unused
// fields at the same values both times.
bool Same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.id == b.id && a.phase == b.phase && a.position == b.position &&
           a.down == b.down && a.value == b.value && a.name == b.name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = engine::InputScript::Parse(text);
    if (!script) return 0;
    std::string again;
    // Starting at 0 lets one test catch both a negative first time and a step back: 0, 5, 5
    // passes, while 5, 3 aborts.
    std::int64_t last = 0;
    for (const auto& [us, e] : script->events()) {
        if (us < last) std::abort();
        last = us;
        // Checked for every kind, even those that write no position or value. A NaN would also
        // make Same fail, as it never equals itself.
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || !std::isfinite(e.value))
            std::abort();
        again += Line(us, e);
        again += '\n';
    }
    auto reparsed = engine::InputScript::Parse(again);
    if (!reparsed || reparsed->events().size() != script->events().size()) std::abort();
    for (std::size_t i = 0; i < script->events().size(); ++i) {
        const auto& [us, e] = script->events()[i];
        const auto& [us2, e2] = reparsed->events()[i];
        // Events are matched by index, so those that share a time must also keep their order.
        if (us != us2 || !Same(e, e2)) std::abort();
    }
    return 0;
}
