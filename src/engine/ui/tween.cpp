/*
 * Runs a factor between 0 and 1 over time and hands its eased value to a target. OnFrame picks the
 * clock, Step uses up the delay and advances the factor by style, and Sample clamps it and calls
 * the subclass's Apply. The stored factor is the one before easing, so a tween turned in mid-run
 * goes on from the same place.
 */
#include "engine/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace engine::ui {

void Tweener::SetDuration(float seconds) { duration_ = std::max(seconds, 0.0f); }

void Tweener::SetDelay(float seconds) { delay_ = std::max(seconds, 0.0f); }

void Tweener::Play(bool forward) {
    forward_ = forward;
    playing_ = true;
    delay_left_ = delay_;
}

void Tweener::ResetToBeginning() {
    playing_ = false;
    Sample(forward_ ? 0.0f : 1.0f);
}

void Tweener::Sample(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    Apply(Ease(factor_));
}

// Each curve maps 0 to 0 and 1 to 1. At 0.5 EaseIn gives about 0.29 and EaseOut about 0.71;
// EaseInOut gives about 0.09 at 0.25.
float Tweener::Ease(float t) const {
    switch (method_) {
        case Method::Linear:
            return t;
        case Method::EaseIn:
            return 1.0f - std::sin(0.5f * 3.14159265f * (1.0f - t));
        case Method::EaseOut:
            return std::sin(0.5f * 3.14159265f * t);
        case Method::EaseInOut:
            return t - std::sin(t * 2.0f * 3.14159265f) / (2.0f * 3.14159265f);
    }
    return t;
}

void Tweener::Step(float seconds) {
    if (!playing_) return;
    seconds = std::max(seconds, 0.0f);
    if (delay_left_ > 0.0f) {
        if (seconds < delay_left_) {
            delay_left_ -= seconds;
            return;
        }
        // Time beyond the delay still counts: with 0.2 s left, a step of 0.3 s moves the tween by
        // 0.1 s.
        seconds -= delay_left_;
        delay_left_ = 0.0f;
    }
    const float dir = forward_ ? 1.0f : -1.0f;
    float next = duration_ > 0.0f ? factor_ + dir * seconds / duration_ : (forward_ ? 1.0f : 0.0f);

    switch (style_) {
        case Style::Once: {
            bool done = forward_ ? next >= 1.0f : next <= 0.0f;
            Sample(next);
            if (done) {
                // Stopped before the handlers run, so that one of them can call Play again; the
                // copy lets them change the list.
                playing_ = false;
                const std::vector<FinishHandler> handlers = on_finished_;
                for (const auto& h : handlers)
                    if (h) h();
            }
            return;
        }
        case Style::Loop: {
            // Wrapping keeps the overshoot: 1.25 goes on at 0.25, and -0.25 in reverse at 0.75.
            // Exactly 1 is not wrapped, so the end value is shown.
            if (duration_ <= 0.0f)
                next = forward_ ? 1.0f : 0.0f;
            else if (next > 1.0f || next < 0.0f)
                next -= std::floor(next);
            Sample(next);
            return;
        }
        case Style::PingPong: {
            if (duration_ <= 0.0f) {
                Sample(next);
                // Without a duration the tween jumps to the other end at each step.
                forward_ = !forward_;
                return;
            }
            // Reflect at the ends, as often as the step crosses them.
            while (next > 1.0f || next < 0.0f) {
                // 1.3 becomes 0.7 going back; 2.5 becomes -0.5 and then 0.5, going forward again.
                if (next > 1.0f) {
                    next = 2.0f - next;
                    forward_ = false;
                } else {
                    next = -next;
                    forward_ = true;
                }
            }
            Sample(next);
            return;
        }
    }
}

void Tweener::OnFrame() {
    if (!playing_) return;
    const Clock& clock = world().clock();
    Step(ignore_time_scale_ ? clock.UnscaledDeltaSeconds() : clock.DeltaSeconds());
}

void TweenPosition::Apply(float t) { object().SetLocalPosition(from + (to - from) * t); }

void TweenScale::Apply(float t) { object().SetLocalScale(from + (to - from) * t); }

void TweenAlpha::Apply(float t) {
    float a = from + (to - from) * t;
    if (Widget* w = GetComponent<Widget>())
        w->SetAlpha(a);
    else if (Panel* p = GetComponent<Panel>())
        p->SetAlpha(a);
}

void TweenColor::Apply(float t) {
    // Has no effect on an object without a widget.
    if (Widget* w = GetComponent<Widget>()) w->SetColor(Lerp(from, to, t));
}

}  // namespace engine::ui
