/*
 * Turns a held button into repeated OnPress calls through a routine that each press starts and
 * each release stops.
 */
#include "core/ui/ui_button_press.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/scheduler.h"
#include "engine/ui/button.h"
#include "engine/world.h"

namespace quor {

bool UIButtonPress::IsRepeating() const { return routine_ != 0 && world().scheduler().IsRunning(routine_); }

void UIButtonPress::OnCreate() { Button = GetComponent<engine::ui::Button>(); }

void UIButtonPress::OnBegin() {
    engine::ui::Button* button = Button.Get();
    if (!button) return;
    // The button's handler holds a handle, not this, because the button may outlive the component.
    engine::Ref<UIButtonPress> self(this);
    button->AddPressHandler([self](bool down) {
        if (UIButtonPress* p = self.Get()) p->OnPressChange(down);
    });
}

void UIButtonPress::OnPressChange(bool down) {
    interval = defaultInterval;
    currentLoop = loop;
    processCount = 0;
    // Stopping the old routine first keeps two repeats from running at once.
    if (routine_ != 0) StopRoutine(routine_);
    routine_ = 0;
    if (down) routine_ = StartRoutine(Repeat());
}

engine::Routine UIButtonPress::Repeat() {
    co_await engine::WaitSeconds(delay);
    for (;;) {
        if (currentLoop == 0) break;
        // Copied so that a handler may change OnPress during the loop.
        const std::vector<std::function<void()>> handlers = OnPress;
        engine::Ref<UIButtonPress> self(this);
        for (const auto& h : handlers)
            if (h) h();
        // A handler may have destroyed this component, so no member is touched before this check.
        if (!self) co_return;
        ++processCount;
        if (currentLoop > 0) --currentLoop;
        co_await engine::WaitSeconds(interval);
        // With the defaults the gaps are 0.5, 0.4, 0.3, 0.2 and then 0.1 seconds.
        interval = std::max(minInterval, interval - offsetInterval);
    }
}

}  // namespace quor
