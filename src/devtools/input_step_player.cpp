/*
 * Plays a queue of input steps against the world's real-time clock. Add appends steps, and Advance
 * hands the front one to Try until a step has to wait or fails. Delays and bounds count from
 * stepEnd_, which a timed step moves to its due time and other steps to the moment they finish. A
 * failure text stops the play for good: later calls of Advance try nothing and return false.
 */
#include "devtools/input_step_player.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/ui/screen_managers.h"
#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/widget_driver.h"
#include "engine/world.h"

namespace quor {

namespace {

std::string OpenScreensText() {
    std::string out;
    // With no screen open the result is "[]", with two it reads "[A, B]".
    for (const std::string& path : ScreenManagers::OpenScreens()) {
        if (!out.empty()) out += ", ";
        out += path;
    }
    return "[" + out + "]";
}

}  // namespace

InputStepPlayer::InputStepPlayer(engine::World& world, std::string source, std::FILE* out)
    : world_(world), source_(std::move(source)), out_(out), stepEnd_(Now()) {}

std::int64_t InputStepPlayer::Now() const { return world_.clock().RealTimeMicros(); }

std::string InputStepPlayer::Name(const InputStep& step) const {
    return fmt::format("{}:{}: {}", source_, step.line, step.text);
}

void InputStepPlayer::Add(InputStep step) {
    // Time spent with an empty queue does not count: a 2 s wait added 10 s after the last step
    // ended still lasts 2 s instead of being due at once.
    if (steps_.empty()) stepEnd_ = std::max(stepEnd_, Now());
    if (step.kind != InputStep::Kind::kDrag) {
        steps_.push_back(std::move(step));
        return;
    }
    // A drag is played as the touch events of finger 0, each named by the drag's line.
    const std::int64_t moves = std::max<std::int64_t>(
        1, (step.micros + InputStep::kDragMoveMicros - 1) / InputStep::kDragMoveMicros);
    // The number of moves is rounded up and is at least 1. With 40000 microseconds a move, a drag
    // of 100000 gets 3 moves, each 33333 after the one before; a drag of 0 gets a single move
    // straight to the end point.
    auto touch = [&](engine::TouchPhase phase, glm::vec2 at, std::int64_t after) {
        InputStep e = step;
        e.kind = InputStep::Kind::kEvent;
        e.micros = after;
        e.event = engine::InputEvent::Touch(0, phase, at);
        steps_.push_back(std::move(e));
    };
    touch(engine::TouchPhase::kBegan, step.from, 0);
    for (std::int64_t i = 1; i <= moves; ++i) {
        // t runs from 1/moves to 1, so the last move reaches the end point before the finger is
        // lifted there.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        touch(engine::TouchPhase::kMoved, step.from + (step.to - step.from) * t, step.micros / moves);
    }
    touch(engine::TouchPhase::kEnded, step.to, InputStep::kDragMoveMicros);
}

void InputStepPlayer::Fail(const InputStep& step, const std::string& why) {
    // The text is never empty, which failed() relies on, as it only tests for emptiness.
    failure_ = fmt::format("quor: input {}: {}; open screens: {}", Name(step), why, OpenScreensText());
}

bool InputStepPlayer::Advance() {
    while (!failed() && !steps_.empty()) {
        // False means either waiting or failed, and the return below tells them apart. The step is
        // removed only after it is done, so Current() still gives the one that failed.
        if (!Try(steps_.front(), Now())) break;
        steps_.pop_front();
    }
    return !failed();
}

bool InputStepPlayer::Try(const InputStep& step, std::int64_t now) {
    const engine::ui::WidgetDriver widgets(world_);
    using Kind = InputStep::Kind;
    switch (step.kind) {
        case Kind::kDrag:  // made into its touch events when added
        case Kind::kEvent:
        case Kind::kWait: {
            const std::int64_t due = stepEnd_ + step.micros;
            if (now < due) return false;
            if (step.kind == Kind::kEvent) world_.AddSystem<engine::Input>().Queue(step.event);
            // The step ends at its due time, not at the later frame that noticed it, so delays do
            // not drift. With steps 0.04 s apart and a frame at 0.05 s, the next is due at 0.08 s,
            // not 0.09 s; after a long frame several steps go out in one Advance.
            stepEnd_ = due;
            return true;
        }
        case Kind::kWaitFor:
            // Activity is tested before the bound, so an object that turns active in the very
            // frame the bound runs out still passes. stepEnd_ stays put while waiting and marks
            // where the wait began; a bound of 0 gives exactly one try.
            if (widgets.IsActive(step.path)) {
                stepEnd_ = now;
                return true;
            }
            if (now - stepEnd_ >= step.micros)
                Fail(step, fmt::format("\"{}\" {} after {:.2f} s", step.path,
                                       widgets.Find(step.path) ? "is not active" : "is not there",
                                       static_cast<double>(step.micros) / 1e6));
            return false;
        case Kind::kPress: {
            const engine::Status pressed = widgets.Press(step.path);
            if (!pressed) {
                Fail(step, pressed.error());
                return false;
            }
            break;
        }
        case Kind::kType: {
            engine::ui::InputField* focused = nullptr;
            for (auto* field : world_.FindComponents<engine::ui::InputField>())
                if (field->IsSelected()) {
                    focused = field;
                    break;
                }
            // The text goes to whichever field is selected at this moment, so an earlier step has
            // to have given one the focus.
            if (!focused) {
                Fail(step, "no text input has the focus");
                return false;
            }
            if (!focused->IsEnabled()) {
                Fail(step, "the focused text input \"" + focused->object().Path() + "\" is disabled");
                return false;
            }
            focused->Insert(step.value);
            break;
        }
        case Kind::kCheck:
        case Kind::kHolds: {
            const auto text = widgets.Text(step.path);
            if (!text) {
                Fail(step, "no label at \"" + step.path + "\"");
                return false;
            }
            // kCheck wants the whole text to be equal, so an empty value demands an empty label;
            // kHolds accepts the value anywhere in it.
            const bool holds =
                step.kind == Kind::kCheck ? *text == step.value : text->find(step.value) != std::string::npos;
            if (!holds) {
                Fail(step, "the label shows \"" + *text + "\"");
                return false;
            }
            break;
        }
        case Kind::kLabels: {
            const engine::Object* root = widgets.Find(step.path);
            if (!root) {
                Fail(step, "no object at \"" + step.path + "\"");
                return false;
            }
            for (const auto* label : root->GetComponentsInChildren<engine::ui::Label>())
                std::fprintf(out_, "quor: label %s = %s\n", label->object().Path().c_str(),
                             label->PlainText().c_str());
            // Flushed here so that the lines reach a reader of out_ while the play is still going
            // on.
            std::fflush(out_);
            break;
        }
    }
    // Press, type, check and label steps arrive here; the delay of the step after them counts from
    // this call's time.
    stepEnd_ = now;
    return true;
}

}  // namespace quor
