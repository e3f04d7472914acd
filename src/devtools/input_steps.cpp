// The input steps, one a line. Blank lines and lines whose first character (after blanks) is '#'
// are skipped; a line's leading and trailing blanks (spaces, tabs, a carriage return) are not
// part of it. A PATH names an object as the widget driver finds it: a root object's name, then
// the names of its descendants, joined by '/' ("UI Root/LobbyUIManager/LobbyMainPanel"); names
// may hold blanks, so a path runs to the end of the line or to the word that follows it.
//
//   SECONDS EVENT ...       an input event as engine::InputScript reads one, SECONDS (0 or more)
//                           after the end of the step before it:
//                             touch began|moved|ended|canceled FINGER X Y
//                             pointer move X Y | pointer down|up BUTTON
//                             key down|up KEY            (the rest of the line, e.g. "return")
//                             axis VALUE NAME | button down|up NAME
//                             vaxis VALUE NAME | vbutton down|up NAME   (the input-mapping layer)
//   press PATH              presses and clicks the widget at the path, as a tap on it; the
//                           object must be there, active, with an enabled button
//   type TEXT               appends TEXT (the rest of the line after "type ") to the focused
//                           text input
//   wait SECONDS            lets SECONDS of the run's clock pass (the unscaled clock: it runs while
//                           the game's time scale is 0)
//   wait for PATH           waits until the object at the path is active in the hierarchy, at
//   wait for PATH within SECONDS   most 30 s of the run's clock, or SECONDS
//   check PATH = TEXT       the label at the path shows TEXT (its plain text, without markup)
//   check PATH ~ TEXT       the label's plain text holds TEXT
//   labels PATH             prints each active label at and under the path: "quor: label PATH = TEXT"
//   drag X1 Y1 X2 Y2        finger 0 goes down at screen point (X1, Y1), moves in a straight line
//   drag X1 Y1 X2 Y2 SECONDS  to (X2, Y2) over SECONDS (0.2 when not given, at most 60), once each 0.04 s and
//                           at least once, and is lifted there 0.04 s after its last move: the
//                           touch events "touch began|moved|ended 0 X Y" (a list under it scrolls)
//
// SECONDS is a decimal number with '.' (no exponent needed), at most 1000000; a point's X and Y are
// decimal numbers from -1000000 to 1000000.

#include "devtools/input_steps.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/number_parse.h"

namespace quor {

namespace {

constexpr double kMaxSeconds = 1e6;
constexpr std::int64_t kMaxDragMicros = 60'000'000;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view FirstWord(std::string_view s) { return s.substr(0, s.find_first_of(" \t")); }

// The text after the first word, without its leading blanks.
std::string_view Rest(std::string_view s) {
    const auto end = s.find_first_of(" \t");
    return end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
}

std::optional<std::int64_t> Micros(std::string_view text) {
    const auto v = engine::TryParseDouble(text);
    if (!v || *v < 0.0 || *v > kMaxSeconds) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(*v * 1e6));
}

std::optional<float> Coordinate(std::string_view text) {
    const auto v = engine::TryParseDouble(text);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > kMaxSeconds) return std::nullopt;
    return static_cast<float>(*v);
}

// The blank-separated words of a text.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    for (s = Trim(s); !s.empty(); s = Rest(s)) words.push_back(FirstWord(s));
    return words;
}

bool StartsWithNumber(std::string_view s) {
    return !s.empty() && ((s.front() >= '0' && s.front() <= '9') || s.front() == '.' || s.front() == '-' ||
                          s.front() == '+');
}

}  // namespace

engine::Expected<std::optional<InputStep>> InputSteps::ParseLine(std::string_view raw, int lineNumber) {
    using R = engine::Expected<std::optional<InputStep>>;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') return std::optional<InputStep>();
    InputStep step;
    step.line = lineNumber;
    step.text = std::string(line);
    const std::string_view word = FirstWord(line);
    const std::string_view rest = Rest(line);
    if (StartsWithNumber(word)) {
        auto timed = engine::InputScript::ParseEvent(line);
        if (!timed) return R::Fail(timed.error());
        step.kind = InputStep::Kind::kEvent;
        step.micros = timed->first;
        step.event = std::move(timed->second);
    } else if (word == "press" || word == "labels") {
        if (rest.empty()) return R::Fail(std::string(word) + " needs a path");
        step.kind = word == "press" ? InputStep::Kind::kPress : InputStep::Kind::kLabels;
        step.path = std::string(rest);
    } else if (word == "type") {
        // The text is taken as written after the one blank that ends the word.
        const std::string_view text = line.size() > 5 ? line.substr(5) : std::string_view{};
        if (line.size() > 4 && line[4] != ' ') return R::Fail("type needs one blank before the text");
        if (text.empty()) return R::Fail("type needs a text");
        step.kind = InputStep::Kind::kType;
        step.value = std::string(text);
    } else if (word == "wait") {
        if (FirstWord(rest) == "for") {
            std::string_view path = Rest(rest);
            step.micros = InputStep::kDefaultBoundMicros;
            const auto within = path.rfind(" within ");
            if (within != std::string_view::npos) {
                const auto bound = Micros(Trim(path.substr(within + 8)));
                if (!bound) return R::Fail("within needs seconds from 0 to 1000000");
                step.micros = *bound;
                path = Trim(path.substr(0, within));
            }
            if (path.empty()) return R::Fail("wait for needs a path");
            step.kind = InputStep::Kind::kWaitFor;
            step.path = std::string(path);
        } else {
            const auto micros = Micros(rest);
            if (!micros) return R::Fail("wait needs seconds from 0 to 1000000, or \"for PATH\"");
            step.kind = InputStep::Kind::kWait;
            step.micros = *micros;
        }
    } else if (word == "drag") {
        const auto words = Words(rest);
        if (words.size() != 4 && words.size() != 5) return R::Fail("drag needs X1 Y1 X2 Y2 [SECONDS]");
        std::optional<float> c[4];
        for (int i = 0; i < 4; ++i)
            if (!(c[i] = Coordinate(words[static_cast<std::size_t>(i)])))
                return R::Fail("drag needs points of numbers from -1000000 to 1000000");
        step.micros = InputStep::kDefaultDragMicros;
        if (words.size() == 5) {
            const auto micros = Micros(words[4]);
            if (!micros || *micros > kMaxDragMicros) return R::Fail("drag needs seconds from 0 to 60");
            step.micros = *micros;
        }
        step.kind = InputStep::Kind::kDrag;
        step.from = {*c[0], *c[1]};
        step.to = {*c[2], *c[3]};
    } else if (word == "check") {
        // Blanks around the rest let the separator stand first (no path) or last (an empty text).
        const std::string padded = " " + std::string(rest) + " ";
        const auto equals = padded.find(" = ");
        const auto holds = padded.find(" ~ ");
        const auto at = std::min(equals, holds);
        if (at == std::string::npos) return R::Fail("check needs \"PATH = TEXT\" or \"PATH ~ TEXT\"");
        step.kind = at == equals ? InputStep::Kind::kCheck : InputStep::Kind::kHolds;
        step.path = std::string(Trim(std::string_view(padded).substr(0, at)));
        step.value = at + 3 < padded.size() ? padded.substr(at + 3, padded.size() - at - 4) : std::string();
        if (step.path.empty()) return R::Fail("check needs a path");
        if (step.kind == InputStep::Kind::kHolds && step.value.empty())
            return R::Fail("check ~ needs a text");
    } else {
        return R::Fail("unknown step \"" + std::string(word) + "\"");
    }
    return std::optional<InputStep>(std::move(step));
}

engine::Expected<std::vector<InputStep>> InputSteps::Parse(std::string_view text, std::string_view source) {
    using R = engine::Expected<std::vector<InputStep>>;
    std::vector<InputStep> steps;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNumber;
        auto step = ParseLine(line, lineNumber);
        if (!step)
            return R::Fail(std::string(source) + ":" + std::to_string(lineNumber) + ": " + step.error());
        if (*step) steps.push_back(std::move(**step));
    }
    return steps;
}

engine::Expected<std::vector<InputStep>> InputSteps::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Expected<std::vector<InputStep>>::Fail("cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace quor
