/*
 * Turns a drag on the pad into two virtual input axes and a thumb position. A press stores the
 * camera and sets held_; from then on the input stage hook calls Follow each frame, which measures
 * the pointer against the pad and passes the result to Feed. Feed is the one place that writes the
 * axes, so Release ends a drag by feeding zero through it.
 */
#include "modes/ui_joystick.h"

#include <glm/geometric.hpp>

#include "battle/battle_character_template.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace quor {

void UIJoystick::OnCreate() {
    // Each frame's input stage, after the frame's events: a held pad follows its pointer.
    engine::Ref<UIJoystick> self(this);
    inputHook_ = world().AddStageHook(engine::FrameStage::kInput, [self] {
        if (UIJoystick* pad = self.Get(); pad && pad->held_) pad->Follow();
    });
}

void UIJoystick::OnDeactivated() { Release(); }

void UIJoystick::OnDestroyed() {
    if (inputHook_) world().RemoveStageHook(inputHook_);
    inputHook_ = 0;
    Release();
}

void UIJoystick::OnPointerPress(bool down) {
    if (!down) {
        Release();
        return;
    }
    // The camera is chosen once per press and kept until Release, so the whole drag is measured
    // through the same one.
    camera_ = Camera();
    held_ = true;
    // The press may come after this frame's follow step: the pressing point counts at once.
    Follow();
}

engine::ui::UiCamera* UIJoystick::Camera() {
    // The interface camera that sends the pad its pointer: the highest depth seeing its layer.
    engine::ui::UiCamera* best = nullptr;
    for (engine::ui::UiCamera* c : world().FindComponents<engine::ui::UiCamera>())
        if (c->IsActiveAndEnabled() && c->SeesLayer(object().layer()) &&
            (!best || c->Depth() > best->Depth()))
            best = c;
    return best;
}

void UIJoystick::Follow() {
    const engine::Input* input = world().GetSystem<engine::Input>();
    const engine::ui::Widget* pad = GetComponent<engine::ui::Widget>();
    const engine::ui::UiCamera* camera = camera_.Get();
    if (!input || !pad || !camera) {
        // Without a pointer, pad or camera the axes go to zero, so the last tilt does not stay on
        // while the pad is still held.
        Feed(glm::vec2(0.0f));
        return;
    }
    const engine::ui::Rect rect = pad->WorldRect();
    const float radius = rect.Width() * 0.5f;
    if (radius <= 0.0f) {
        Feed(glm::vec2(0.0f));
        return;
    }
    // Pointer and rect are both in world units, so dividing by the radius makes the tilt
    // independent of the pad's scale on screen. An offset of 1.5 and 2 radii has length 2.5 and is
    // cut to 0.6 and 0.8 below.
    glm::vec2 axes = (camera->ScreenToWorld(input->mouse_position()) - rect.Center()) / radius;
    // Past the rim the thumb stays on it: full tilt in the pointer's direction.
    if (const float length = glm::length(axes); length > 1.0f) axes /= length;
    Feed(axes);
}

void UIJoystick::Feed(glm::vec2 axes) {
    axes_ = axes;
    if (engine::Input* input = world().GetSystem<engine::Input>()) {
        input->SetVirtualAxis(kHorizontal, axes.x);
        input->SetVirtualAxis(kVertical, axes.y);
    }
    if (engine::ui::Sprite* thumb = thumb_.Get()) {
        const engine::ui::Widget* pad = GetComponent<engine::ui::Widget>();
        // The thumb is placed in local space, so this uses the pad's own width and not the world
        // rect of Follow: a tilt of 0.5 on a radius of 100 moves it 50.
        const float radius = pad ? pad->Width() * 0.5f : kRadius;
        thumb->object().SetLocalPosition({axes.x * radius, axes.y * radius, 0.0f});
    }
}

void UIJoystick::Release() {
    // An idle pad returns here, so hiding it writes no zeros over the axes, and destroying it
    // after it was hidden does nothing twice.
    if (!held_) return;
    held_ = false;
    camera_.Reset();
    Feed(glm::vec2(0.0f));
}

engine::Object* UIJoystick::Build(engine::Object* parent, const std::string& name) {
    engine::World& w = parent->world();
    BattleCharacterTemplate::EnsureLayers(w);
    const int layer = w.AddSystem<engine::physics::PhysicsWorld>().layers().FromName(kLayer);
    engine::Object* o = w.CreateObject(name, parent);
    o->SetLayer(layer);
    auto* pad = o->AddComponent<engine::ui::Sprite>();
    pad->SetAtlasName("Game");
    pad->SetSpriteName("joystick_pad");
    pad->SetSize(2.0f * kRadius, 2.0f * kRadius);
    pad->SetDepth(15);
    // The collider is the square around the round pad. A press in its corner still counts, and
    // Follow pulls it back to the rim.
    o->AddComponent<engine::physics::BoxCollider>()->SetSize({2.0f * kRadius, 2.0f * kRadius, 1.0f});
    auto* unit = o->AddComponent<UIJoystick>();
    engine::Object* t = w.CreateObject("Thumb", o);
    t->SetLayer(layer);
    auto* thumb = t->AddComponent<engine::ui::Sprite>();
    thumb->SetAtlasName("Game");
    thumb->SetSpriteName("joystick_thumb");
    thumb->SetSize(kThumbSize, kThumbSize);
    thumb->SetDepth(16);
    unit->thumb_ = thumb;
    return o;
}

}  // namespace quor
