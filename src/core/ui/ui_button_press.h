#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine::ui {
class Button;
}

namespace quor {

// Press-and-hold repeat for the button on its object: `delay` seconds (game time) after the
// press the OnPress handlers run, then again after `defaultInterval`, each gap `offsetInterval`
// shorter than the last down to `minInterval`, until the button is released. `loop` limits the
// firings of one press (-1 endless, 0 never).
class UIButtonPress : public engine::Component {
public:
    std::vector<std::function<void()>> OnPress;
    engine::Ref<engine::ui::Button> Button;  // the button on the same object, taken at creation
    float delay = 1.0f;
    float defaultInterval = 0.5f;
    float offsetInterval = 0.1f;
    float minInterval = 0.1f;
    int loop = -1;
    int currentLoop = 0;
    float interval = 0.0f;
    int processCount = 0;  // firings in the current press

    // Every press change of the button, down or up.
    void OnPressChange(bool down);
    bool IsRepeating() const;

    void OnCreate() override;
    void OnBegin() override;

private:
    engine::Routine Repeat();

    engine::RoutineId routine_ = 0;
};

}  // namespace quor
