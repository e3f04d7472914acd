/*
 * Eases a panel object towards a target while shifting its clip offset the other way. Begin arms
 * the object's single reused component, OnLateFrame drives Advance until arrival, and a ScrollView
 * on the same object gets its bars refreshed after each step.
 */
#include "engine/ui/spring_panel.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/clock.h"
#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/world.h"

namespace engine::ui {

SpringPanel* SpringPanel::Begin(Object& panel_object, const glm::vec3& target, float strength) {
    SpringPanel* sp = panel_object.GetComponent<SpringPanel>();
    if (!sp) sp = panel_object.AddComponent<SpringPanel>();
    sp->target_ = target;
    sp->strength_ = strength;
    sp->running_ = true;
    // A handler from an earlier run is dropped, so a new one must be set after Begin.
    sp->on_finished_ = nullptr;
    return sp;
}

void SpringPanel::Advance(float seconds) {
    if (!running_) return;
    const glm::vec3 before = object().LocalPosition();
    // At strength 13 a step of 0.1 s covers 1 - e^-1.3, about 73% of the remaining way.
    glm::vec3 after = before + (target_ - before) * (1.0f - std::exp(-strength_ * std::max(seconds, 0.0f)));
    bool arrived = glm::length(target_ - after) < 0.001f;
    if (arrived) after = target_;
    const glm::vec3 delta = after - before;
    object().SetLocalPosition(after);
    if (Panel* p = GetComponent<Panel>()) p->SetClipOffset(p->ClipOffset() - glm::vec2(delta.x, delta.y));
    if (ScrollView* sv = GetComponent<ScrollView>()) sv->UpdateScrollbars();
    if (arrived) {
        running_ = false;
        // The spring is stopped and the handler moved out first, so the handler can call Begin or
        // set a new one without losing it.
        if (auto f = std::move(on_finished_)) {
            on_finished_ = nullptr;
            f();
        }
    }
}

void SpringPanel::OnLateFrame() {
    if (running_) Advance(world().clock().UnscaledDeltaSeconds());
}

}  // namespace engine::ui
