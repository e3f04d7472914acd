#pragma once

// The input steps of `quor --input FILE` (or `-` for the standard input); the grammar is at the
// top of input_steps.cpp.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/expected.h"
#include "engine/input/input_event.h"

namespace quor {

// One step of an input text.
struct InputStep {
    enum class Kind {
        kEvent,    // a timed input event: `micros` after the end of the step before it
        kPress,    // press and click the widget at `path`
        kType,     // `value` into the focused text input
        kWait,     // `micros` of the run's clock
        kWaitFor,  // until `path` is active, at most `micros`
        kCheck,    // the label at `path` shows `value`
        kHolds,    // the label at `path` holds `value`
        kLabels,   // print the active labels at and under `path`
        kDrag,     // finger 0 from `from` to `to` over `micros` (played as touch events)
    };
    static constexpr std::int64_t kDefaultBoundMicros = 30'000'000;
    static constexpr std::int64_t kDefaultDragMicros = 200'000;
    // A drag's finger moves once each this long (at least once).
    static constexpr std::int64_t kDragMoveMicros = 40'000;

    Kind kind = Kind::kWait;
    int line = 0;      // 1-based line of the text
    std::string text;  // the line as written (without surrounding blanks), named in messages
    std::string path;
    std::string value;
    std::int64_t micros = 0;
    engine::InputEvent event;
    glm::vec2 from{0.0f}, to{0.0f};  // a drag's screen points
};

class InputSteps {
public:
    // The step of one line; nullopt for a blank line or a comment. The error gives the reason
    // alone (no line number).
    static engine::Expected<std::optional<InputStep>> ParseLine(std::string_view line, int lineNumber);
    // Every step of a text; the first bad line fails it as "SOURCE:LINE: reason".
    static engine::Expected<std::vector<InputStep>> Parse(std::string_view text, std::string_view source);
    // The file's steps ("cannot open FILE" when it cannot be read).
    static engine::Expected<std::vector<InputStep>> Load(const std::filesystem::path& file);
};

}  // namespace quor
