/*
 * Builds the objects of a screen in code. ScreenRoot makes the parent with its panel, size and
 * clips, and the other helpers hang positioned parts below it through Child, with button sprites
 * at depth 2 and labels above them at 3.
 */
#include "lobby/screen_parts.h"

#include <utility>

#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace quor::screenparts {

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
    // Switched off before the first component goes on, and returned that way; activating it is
    // left to the caller.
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

Object* AddButton(World& w, Object* parent, const std::string& name, std::function<void()> action, float x,
                  float y) {
    Object* o = Child(w, parent, name, x, y);
    auto* s = o->AddComponent<ui::Sprite>();
    s->SetSize(120.0f, 60.0f);
    s->SetDepth(2);
    s->SetAtlasName("Lobby");
    // The picture follows the object's name: a button named OKBtn uses btn_OKBtn, so renaming the
    // object also changes its sprite.
    s->SetSpriteName("btn_" + name);
    o->AddComponent<ui::Button>()->AddClickHandler(std::move(action));
    return o;
}

}  // namespace quor::screenparts
