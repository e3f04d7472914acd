#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/color.h"

namespace engine::ui {

class Widget;

// The base of the tweens: a factor running from 0 to 1 (forward) or 1 to 0 (reverse) over
// `duration` seconds after `delay` seconds, driven by the frame (OnFrame). With ignore_time_scale
// the tween runs in real time and moves while the game is paused; otherwise in game time.
//
// A tween does nothing until played. Once: at the end it samples the end value, stops and runs
// its finish handlers (in the order added). Loop restarts, PingPong turns back; neither finishes.
class Tweener : public Component {
public:
    enum class Style { Once, Loop, PingPong };
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut };
    using FinishHandler = std::function<void()>;

    float Duration() const { return duration_; }
    // Values below 0 are stored as 0 (a tween of duration 0 ends at its first step).
    void SetDuration(float seconds);
    float Delay() const { return delay_; }
    void SetDelay(float seconds);
    bool IgnoreTimeScale() const { return ignore_time_scale_; }
    void SetIgnoreTimeScale(bool on) { ignore_time_scale_ = on; }
    Style GetStyle() const { return style_; }
    void SetStyle(Style s) { style_ = s; }
    Method GetMethod() const { return method_; }
    void SetMethod(Method m) { method_ = m; }

    void AddFinishHandler(FinishHandler h) { on_finished_.push_back(std::move(h)); }
    void ClearFinishHandlers() { on_finished_.clear(); }

    // Starts (or turns) the tween towards its end (forward) or its start (reverse) from the
    // current factor; the delay runs again first.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Stops where it is.
    void Stop() { playing_ = false; }
    // Back to the start of the current direction (factor 0 forward, 1 reverse), sampled, stopped.
    void ResetToBeginning();
    // Samples a factor (0..1, clamped) at once without changing the play state.
    void Sample(float factor);

    bool IsPlaying() const { return playing_; }
    bool IsForward() const { return forward_; }
    float Factor() const { return factor_; }

    // Moves the tween by `seconds` (OnFrame calls this with the game or real delta).
    void Step(float seconds);

    void OnFrame() override;

protected:
    // Applies the eased factor to the target.
    virtual void Apply(float eased) = 0;

private:
    float Ease(float t) const;

    float duration_ = 1.0f;
    float delay_ = 0.0f;
    bool ignore_time_scale_ = false;
    Style style_ = Style::Once;
    Method method_ = Method::Linear;
    bool playing_ = false;
    bool forward_ = true;
    float factor_ = 0.0f;
    float delay_left_ = 0.0f;
    std::vector<FinishHandler> on_finished_;
};

// Local position of the object.
class TweenPosition : public Cloneable<TweenPosition, Tweener> {
public:
    glm::vec3 from{0.0f}, to{0.0f};

protected:
    void Apply(float t) override;
};

// Local scale of the object.
class TweenScale : public Cloneable<TweenScale, Tweener> {
public:
    glm::vec3 from{1.0f}, to{1.0f};

protected:
    void Apply(float t) override;
};

// Alpha of the widget on the object, or else of the panel on it.
class TweenAlpha : public Cloneable<TweenAlpha, Tweener> {
public:
    float from = 1.0f, to = 1.0f;

protected:
    void Apply(float t) override;
};

// Colour of the widget on the object.
class TweenColor : public Cloneable<TweenColor, Tweener> {
public:
    Color from = Color::White(), to = Color::White();

protected:
    void Apply(float t) override;
};

}  // namespace engine::ui
