/*
 * Turns input-script text into a list of events stamped in microseconds. Load reads a file whole
 * and hands it to Parse, which cuts it into lines and passes those with content to ParseEvent;
 * that takes words off the front of the line and checks each before building the event. Errors
 * travel back as a failed Expected, and Parse puts the line number in front. The first bad line
 * ends the parse, so a caller gets the whole script or none of it.
 */
#include "engine/input/input_script.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/number_parse.h"

namespace engine {

namespace {

// Dropping '\r' lets files with CRLF line ends parse: Load reads in binary and Parse cuts at '\n'
// alone, so the '\r' is still on the line.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Takes the next word off `s`.
std::string_view Word(std::string_view& s) {
    s = Trim(s);
    const auto end = s.find_first_of(" \t");
    const std::string_view w = s.substr(0, end);
    // The rest keeps its leading blank, which the next Word or Trim removes: "key up left ctrl"
    // gives "key" and leaves " up left ctrl". On an empty view both the word and the rest are
    // empty.
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    return w;
}

// Infinities and NaN count as failures, so callers can compare the result with plain < and >.
// `out` is written only on success.
bool Number(std::string_view w, double& out) {
    const auto v = TryParseDouble(w);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

// A position or a value: a number a float holds (a double beyond its range would turn infinite).
bool Float(std::string_view w, float& out) {
    double v = 0.0;
    // The range is tested on the double, before the cast, while the value is still exact enough to
    // judge.
    if (!Number(w, v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

// Times are kept in whole microseconds; beyond this (about 31 years) a double no longer holds
// them to the microsecond.
constexpr double kMaxSeconds = 1e9;

bool Int(std::string_view w, int& out) {
    const auto v = TryParseInt(w);
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace

// Appends without comparing against the last time, so callers add events in time order themselves.
void InputScript::Add(double seconds, InputEvent e) {
    events_.emplace_back(static_cast<std::int64_t>(std::llround(seconds * 1e6)), std::move(e));
}

Expected<InputScript::Timed> InputScript::ParseEvent(std::string_view line) {
    using R = Expected<Timed>;
    double t = 0.0;
    if (!Number(Word(line), t) || t < 0.0) return R::Fail("no time");
    // Must come before the conversion at the end: 1e9 seconds is 1e15 microseconds, which fits
    // both an int64 and a double's 53 exact bits.
    if (t > kMaxSeconds) return R::Fail("time out of range");
    const std::string_view kind = Word(line);
    InputEvent e;
    if (kind == "touch") {
        const std::string_view phase = Word(line);
        TouchPhase p;
        if (phase == "began")
            p = TouchPhase::kBegan;
        else if (phase == "moved")
            p = TouchPhase::kMoved;
        else if (phase == "ended")
            p = TouchPhase::kEnded;
        else if (phase == "canceled" || phase == "cancelled")
            p = TouchPhase::kCanceled;
        else
            return R::Fail("unknown touch phase");
        int finger = 0;
        float x = 0.0f, y = 0.0f;
        // The || chain runs left to right and each Word shortens the line, so the order of the
        // tests is the order of the fields: "0 100 200" is finger 0 at (100, 200).
        if (!Int(Word(line), finger) || !Float(Word(line), x) || !Float(Word(line), y))
            return R::Fail("a touch needs finger, x and y");
        e = InputEvent::Touch(finger, p, glm::vec2(x, y));
    } else if (kind == "pointer") {
        const std::string_view what = Word(line);
        if (what == "move") {
            float x = 0.0f, y = 0.0f;
            if (!Float(Word(line), x) || !Float(Word(line), y))
                return R::Fail("a pointer move needs x and y");
            e = InputEvent::PointerMove(glm::vec2(x, y));
        } else if (what == "down" || what == "up") {
            int button = 0;
            if (!Int(Word(line), button) || button < 0 || button > 7)
                return R::Fail("a pointer button is 0 to 7");
            e = InputEvent::PointerButton(button, what == "down");
        } else {
            return R::Fail("pointer move, down or up");
        }
    } else if (kind == "key" || kind == "button" || kind == "vbutton") {
        const std::string_view what = Word(line);
        if (what != "down" && what != "up") return R::Fail("down or up");
        // The name is all that remains, not one word, so "key up left ctrl" names "left ctrl" with
        // its inner space.
        const std::string_view name = Trim(line);
        if (name.empty()) return R::Fail("no name");
        const auto k = kind == "key"      ? InputEvent::Kind::kKey
                       : kind == "button" ? InputEvent::Kind::kButton
                                          : InputEvent::Kind::kVirtualButton;
        e = InputEvent::Named(k, std::string(name), what == "down");
    } else if (kind == "axis" || kind == "vaxis") {
        float v = 0.0f;
        // The value stands before the name because the name takes the rest of the line.
        if (!Float(Word(line), v)) return R::Fail("an axis needs a value");
        const std::string_view name = Trim(line);
        if (name.empty()) return R::Fail("no name");
        e = InputEvent::Named(kind == "axis" ? InputEvent::Kind::kAxis : InputEvent::Kind::kVirtualAxis,
                              std::string(name), false, v);
    } else {
        return R::Fail("unknown event \"" + std::string(kind) + "\"");
    }
    // Named events have already used the whole rest as their name; only these two kinds can have
    // words left over, as in "pointer down 0 1".
    if (kind == "touch" || kind == "pointer") {
        if (!Trim(line).empty()) return R::Fail("extra words");
    }
    // Rounded, not truncated, so a product just below a whole microsecond does not lose one.
    return Timed{static_cast<std::int64_t>(std::llround(t * 1e6)), std::move(e)};
}

Expected<InputScript> InputScript::Parse(std::string_view text) {
    using R = Expected<InputScript>;
    InputScript script;
    int line_no = 0;
    std::int64_t last = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = Trim(text.substr(0, nl));
        // A last line without '\n' is taken whole, and emptying the text then ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before blank and comment lines are skipped, so an error gives the line's number
        // in the file.
        ++line_no;
        if (line.empty() || line.front() == '#') continue;
        auto timed = ParseEvent(line);
        if (!timed) return R::Fail("input script line " + std::to_string(line_no) + ": " + timed.error());
        // Compared in whole microseconds; equal times pass and keep their order in the text.
        if (timed->first < last)
            return R::Fail("input script line " + std::to_string(line_no) + ": time goes back");
        last = timed->first;
        script.events_.push_back(std::move(*timed));
    }
    return script;
}

Expected<InputScript> InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Expected<InputScript>::Fail("input script: cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string outlives the call, and the events own copies of their names, so no view
    // into the text remains.
    return Parse(text.str());
}

}  // namespace engine
