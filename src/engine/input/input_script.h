#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/expected.h"
#include "engine/input/input_event.h"

namespace engine {

// Timed input events from a text, one a line; times are seconds of real time from the start of
// playback, never decreasing. Blank lines and lines starting with '#' are skipped:
//   0.00 touch began 0 100 200       (finger, x, y; also moved, ended, canceled)
//   0.10 pointer move 300 400
//   0.10 pointer down 0              (button; also up)
//   0.20 key down space              (the rest of the line is the key's name: "key up left ctrl")
//   0.30 axis 1 Horizontal           (value, then the axis name)
//   0.30 button down Fire1
//   0.40 vaxis -1 Vertical           (the input-mapping layer's axis)
//   0.40 vbutton down NormalSkill
class InputScript {
public:
    using Timed = std::pair<std::int64_t, InputEvent>;  // microseconds from the start

    static Expected<InputScript> Parse(std::string_view text);
    // One event line (a time, then the event, as above); the time is its microseconds. The
    // error names the fault without a line number.
    static Expected<Timed> ParseEvent(std::string_view line);
    static Expected<InputScript> Load(const std::filesystem::path& file);

    const std::vector<Timed>& events() const { return events_; }
    void Add(double seconds, InputEvent e);

private:
    std::vector<Timed> events_;
};

}  // namespace engine
