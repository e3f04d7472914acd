#pragma once

namespace quor {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace quor
