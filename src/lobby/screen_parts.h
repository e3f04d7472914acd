#pragma once

// The building blocks of the screens that the scene builders make in code: plain children, a
// screen's inactive root with its open and close clips, labels, buttons, and a click handler that
// calls a screen's method while the screen lives.

#include <functional>
#include <string>

#include "engine/ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine
namespace engine::ui {
class Label;
}

namespace quor::screenparts {

inline constexpr float kOpenClipLength = 0.25f;
inline constexpr float kCloseClipLength = 0.2f;

engine::Object* Child(engine::World& w, engine::Object* parent, const std::string& name, float x = 0.0f,
                      float y = 0.0f);
// A screen's object, built inactive so that its screen sees its children and clips when made.
engine::Object* ScreenRoot(engine::World& w, engine::Object* parent, const std::string& name, int depth);
engine::ui::Label* AddLabel(engine::World& w, engine::Object* parent, const std::string& name, float x = 0.0f,
                            float y = 0.0f);
engine::Object* AddButton(engine::World& w, engine::Object* parent, const std::string& name,
                          std::function<void()> action, float x = 0.0f, float y = 0.0f);

template <class S, class B = S>
std::function<void()> Call(S* screen, void (B::*method)()) {
    engine::Ref<S> ref(screen);
    return [ref, method] {
        if (S* s = ref.Get()) (s->*method)();
    };
}

}  // namespace quor::screenparts
