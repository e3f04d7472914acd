#include "modes/mode_screen_builder.h"

#include <utility>

#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace quor::modebuild {

using engine::Object;
using engine::World;
namespace ui = engine::ui;

Object* Child(World& w, Object* parent, const std::string& name, float x, float y) {
    Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({x, y, 0.0f});
    return o;
}

Object* ScreenRoot(World& w, Object* parent, const std::string& name, int depth) {
    Object* root = w.CreateObject(name, parent);
    root->SetActive(false);
    root->AddComponent<ui::Panel>()->SetDepth(depth);
    root->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    auto* ani = root->AddComponent<engine::ClipPlayer>();
    ani->AddClip({"PopupOpen", kOpenClipLength, engine::AnimationClip::Wrap::Once, {}});
    ani->AddClip({"PopupClose", kCloseClipLength, engine::AnimationClip::Wrap::Once, {}});
    return root;
}

ui::Label* AddLabel(World& w, Object* parent, const std::string& name, float x, float y) {
    auto* l = Child(w, parent, name, x, y)->AddComponent<ui::Label>();
    l->SetSize(200.0f, 30.0f);
    l->SetDepth(3);
    return l;
}

ui::Sprite* AddSprite(World& w, Object* parent, const std::string& name, const std::string& sprite, float x,
                      float y) {
    auto* s = Child(w, parent, name, x, y)->AddComponent<ui::Sprite>();
    s->SetSize(100.0f, 100.0f);
    s->SetDepth(2);
    s->SetAtlasName("Lobby");
    s->SetSpriteName(sprite);
    return s;
}

ui::Texture* AddTexture(World& w, Object* parent, const std::string& name, float x, float y) {
    auto* t = Child(w, parent, name, x, y)->AddComponent<ui::Texture>();
    t->SetSize(80.0f, 80.0f);
    t->SetDepth(3);
    return t;
}

Object* AddButton(World& w, Object* parent, const std::string& name, std::function<void()> action, float x,
                  float y) {
    Object* o = &AddSprite(w, parent, name, "btn_" + name, x, y)->object();
    o->AddComponent<ui::Button>()->AddClickHandler(std::move(action));
    return o;
}

std::string RowName(int index) {
    return std::string("Row") + (index < 10 ? "0" : "") + std::to_string(index);
}

}  // namespace quor::modebuild
