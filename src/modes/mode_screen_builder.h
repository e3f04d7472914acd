#pragma once

// Small pieces the game-mode screens' template builders share: named children at a position,
// a screen's root with its open and close clips, labels, sprites, textures and buttons, and click
// handlers bound to a screen through a reference (a handler of a screen that went does nothing).

#include <functional>
#include <string>

#include "engine/ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine
namespace engine::ui {
class Label;
class Sprite;
class Texture;
}  // namespace engine::ui

namespace quor::modebuild {

inline constexpr float kOpenClipLength = 0.25f;
inline constexpr float kCloseClipLength = 0.2f;

engine::Object* Child(engine::World& w, engine::Object* parent, const std::string& name, float x = 0.0f,
                      float y = 0.0f);
// A screen's object, built inactive (its screen sees every child and clip when it is made), with
// a panel of that depth, a full-screen widget and the clips "PopupOpen" and "PopupClose".
engine::Object* ScreenRoot(engine::World& w, engine::Object* parent, const std::string& name, int depth);
engine::ui::Label* AddLabel(engine::World& w, engine::Object* parent, const std::string& name, float x = 0.0f,
                            float y = 0.0f);
engine::ui::Sprite* AddSprite(engine::World& w, engine::Object* parent, const std::string& name,
                              const std::string& sprite, float x = 0.0f, float y = 0.0f);
engine::ui::Texture* AddTexture(engine::World& w, engine::Object* parent, const std::string& name,
                                float x = 0.0f, float y = 0.0f);
engine::Object* AddButton(engine::World& w, engine::Object* parent, const std::string& name,
                          std::function<void()> action, float x = 0.0f, float y = 0.0f);
// Row names "Row00", "Row01", ...
std::string RowName(int index);

template <class S, class B>
std::function<void()> Call(S* screen, void (B::*method)()) {
    engine::Ref<S> ref(screen);
    return [ref, method] {
        if (S* s = ref.Get()) (s->*method)();
    };
}

}  // namespace quor::modebuild
