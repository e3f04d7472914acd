#pragma once

#include <string>

namespace quor {

// One line of the debug log.
struct LogString {
    struct Color {
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        bool operator==(const Color&) const = default;
    };

    Color m_color;          // alpha of the colour is not used
    float fontSize = 0.0f;  // not used
    float alpha = 1.0f;     // opacity when drawn
    float duration = 0.0f;  // seconds left before fading; -1 never fades
    std::string log;
};

}  // namespace quor
