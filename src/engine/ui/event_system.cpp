/*
 * Routes pointer and back key input to UI components. A hook on the input stage calls TakeInput,
 * which reads the frame's input and passes it on to PointerMove, PointerDown and PointerUp; these
 * can also be called directly. Each finds its object by a raycast through the cameras, and the
 * pressed, hovered and dragged objects are held as handles between calls, since handlers may
 * destroy them. A press also picks a scroll view, which later moves drag once they pass a
 * threshold.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace engine::ui {

// Highest depth first; the stable sort keeps cameras of equal depth in the order they were found.
std::vector<UiCamera*> EventSystem::SortedCameras() const {
    std::vector<UiCamera*> cams;
    for (UiCamera* c : world().FindComponents<UiCamera>())
        if (c->IsActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(),
                     [](const UiCamera* a, const UiCamera* b) { return a->Depth() > b->Depth(); });
    return cams;
}

PointerTarget* EventSystem::Hit(const UiCamera& cam, glm::vec2 screen) const {
    const glm::vec2 p = cam.ScreenToWorld(screen);
    PointerTarget* best = nullptr;
    std::tuple<int, int> best_key{0, 0};
    // FindComponents walks in hierarchy order, so ">=" lets the later one win a tie.
    for (PointerTarget* t : world().FindComponents<PointerTarget>()) {
        if (!t->IsActiveAndEnabled()) continue;
        const Object& obj = t->object();
        if (!cam.SeesLayer(obj.layer())) continue;
        const Widget* w = obj.GetComponent<Widget>();
        if (!w || !w->WorldRect().Contains(p)) continue;
        const Panel* panel = w->OwnerPanel();
        // A widget inside its own rectangle can still be hidden at this point by its panel.
        if (panel && !panel->IsVisible(p)) continue;
        // Panel depth is compared first, widget depth only within equal panels: {2, 0} beats {1,
        // 50}. A widget without a panel counts as panel depth 0.
        std::tuple<int, int> key{panel ? panel->Depth() : 0, w->Depth()};
        if (!best || key >= best_key) {
            best = t;
            best_key = key;
        }
    }
    return best;
}

// The first camera with a hit wins, so depths of panels seen by different cameras are not
// compared.
PointerTarget* EventSystem::RaycastTarget(glm::vec2 screen) const {
    for (UiCamera* cam : SortedCameras())
        if (PointerTarget* t = Hit(*cam, screen)) return t;
    return nullptr;
}

Object* EventSystem::Raycast(glm::vec2 screen) const {
    PointerTarget* t = RaycastTarget(screen);
    return t ? &t->object() : nullptr;
}

namespace {
// Every pointer target on the object, so a button and a toggle on one object both hear it.
template <class F>
void ForTargets(Object* obj, F&& f) {
    if (!obj) return;
    for (PointerTarget* t : obj->GetComponents<PointerTarget>())
        if (t->IsActiveAndEnabled()) f(*t);
}
}  // namespace

const UiCamera* EventSystem::CameraFor(const Object& obj) const {
    for (UiCamera* cam : SortedCameras())
        if (cam->SeesLayer(obj.layer())) return cam;
    return nullptr;
}

ScrollView* EventSystem::ScrollViewAt(Object* hit, glm::vec2 screen) const {
    // With an object hit, only a scroll view found from it upwards counts; the search by area
    // below is for presses that hit no target.
    if (hit) {
        ScrollView* view = hit->GetComponentInParent<ScrollView>();
        return view && view->IsActiveAndEnabled() ? view : nullptr;
    }
    ScrollView* best = nullptr;
    int best_depth = 0;
    for (ScrollView* view : world().FindComponents<ScrollView>()) {
        const Panel* panel = view->GetPanel();
        if (!view->IsActiveAndEnabled() || !panel || !panel->Clips()) continue;
        const UiCamera* cam = CameraFor(view->object());
        if (!cam || !panel->IsVisible(cam->ScreenToWorld(screen))) continue;
        // The deepest panel wins, and the later view on a tie.
        if (!best || panel->Depth() >= best_depth) {
            best = view;
            best_depth = panel->Depth();
        }
    }
    return best;
}

Object* EventSystem::PointerDown(glm::vec2 screen) {
    Object* hit = Raycast(screen);
    pressed_ = hit;
    down_ = true;
    dragging_ = false;
    // Both start at the press point: one measures the threshold, the other the next drag step.
    down_at_ = last_at_ = screen;
    ScrollView* view = ScrollViewAt(hit, screen);
    drag_view_ = view ? &view->object() : nullptr;
    // The view's Press comes first and may destroy the hit object, so it is read again through the
    // handle.
    Ref<Object> keep = hit;
    if (view) view->Press(true);
    ForTargets(keep.Get(), [](PointerTarget& t) { t.OnPointerPress(true); });
    return keep.Get();
}

Object* EventSystem::PointerUp(glm::vec2 screen) {
    Object* hit = Raycast(screen);
    Ref<Object> pressed = pressed_;
    // Copied because the press state is cleared before any handler runs.
    const bool dragged = dragging_;
    pressed_.Reset();
    down_ = false;
    dragging_ = false;
    if (ScrollView* view = Dragged()) view->Press(false);
    drag_view_.Reset();
    ForTargets(pressed.Get(), [](PointerTarget& t) { t.OnPointerPress(false); });
    // A release handler may have destroyed or hidden the object: read the handle again.
    if (Object* still = pressed.Get(); still && still == hit && !dragged) {
        ForTargets(still, [](PointerTarget& t) { t.OnPointerClick(); });
    }
    return hit;
}

ScrollView* EventSystem::Dragged() const {
    const Object* obj = drag_view_.Get();
    return obj ? obj->GetComponent<ScrollView>() : nullptr;
}

void EventSystem::DragTo(glm::vec2 screen) {
    ScrollView* view = Dragged();
    if (!down_ || !view) return;
    if (!dragging_) {
        // Returning here leaves last_at_ at the press point, so the first drag step covers the
        // whole way: pressed at x 100 and past the threshold at 130, it is 30 pixels.
        if (glm::distance(screen, down_at_) <= kDragThresholdPixels) return;
        dragging_ = true;
    }
    const glm::vec2 from = last_at_;
    last_at_ = screen;
    const UiCamera* cam = CameraFor(view->object());
    if (!cam) return;
    // The movement in the coordinates the view's object is placed in.
    const Object* parent = view->object().Parent();
    // Both ends are transformed and then subtracted, so the parent's position cancels out and its
    // rotation and scale remain. Under a parent of scale 2, a world movement of 10 becomes 5.
    const glm::mat4 to_local = parent ? parent->WorldToLocalMatrix() : glm::mat4(1.0f);
    const glm::vec2 a = cam->ScreenToWorld(from), b = cam->ScreenToWorld(screen);
    const glm::vec4 la = to_local * glm::vec4(a, 0.0f, 1.0f);
    const glm::vec4 lb = to_local * glm::vec4(b, 0.0f, 1.0f);
    view->Drag({lb.x - la.x, lb.y - la.y});
}

Object* EventSystem::PointerMove(glm::vec2 screen) {
    Object* hit = Raycast(screen);
    Object* old = hovered_.Get();
    Ref<Object> keep = hit;
    // Hover calls go out only when the object under the pointer changes, the old one first.
    if (old != hit) {
        ForTargets(old, [](PointerTarget& t) { t.OnPointerHover(false); });
        hovered_ = hit;
        ForTargets(hit, [](PointerTarget& t) { t.OnPointerHover(true); });
    }
    DragTo(screen);
    return keep.Get();
}

// Without a move in between no drag can start, so an object that is still hit on release gets its
// click.
Object* EventSystem::Tap(glm::vec2 screen) {
    PointerDown(screen);
    return PointerUp(screen);
}

void EventSystem::OnCreate() {
    world().AddSystem<Input>();
    // The hook holds a handle, not `this`, so it does nothing once the component is gone.
    Ref<EventSystem> self = this;
    input_hook_ = world().AddStageHook(FrameStage::kInput, [self] {
        if (EventSystem* es = self.Get()) es->TakeInput();
    });
}

void EventSystem::OnDestroyed() {
    if (input_hook_) world().RemoveStageHook(input_hook_);
    input_hook_ = 0;
}

void EventSystem::PressBackKey() { world().AddSystem<Input>().PressKey("escape"); }

void EventSystem::TakeInput() {
    const Input& in = world().AddSystem<Input>();
    // Without an event in this frame the pointer neither moved nor was pressed or released, and
    // no key went down.
    if (in.Quiet()) return;
    // A handler below may destroy this component: read everything first, keep a handle.
    const glm::vec2 at = in.mouse_position();
    const bool moved = in.mouse_delta() != glm::vec2(0.0f);
    const bool down = in.GetMouseButtonDown(0);
    const bool up = in.GetMouseButtonUp(0);
    const bool back = in.GetKeyDown("escape");
    Ref<EventSystem> self = this;
    // The move goes first, so hover is current before a press. Down goes before up, so a press and
    // release within one frame still make a click.
    if (moved) PointerMove(at);
    if (down && self) PointerDown(at);
    if (up && self) PointerUp(at);
    if (!back || !self) return;
    // Copied, as a handler may change the list or destroy this component.
    const std::vector<BackHandler> handlers = back_handlers_;
    for (const auto& h : handlers)
        if (h) h();
}

bool EventSystem::BackKeyDown() const {
    const Input* in = world().GetSystem<Input>();
    return in && in->GetKeyDown("escape");
}

// Uses the highest camera that sees the object's layer; `out` is left alone when the result is
// false.
bool EventSystem::ScreenPointOf(const Object& obj, glm::vec2& out) const {
    const Widget* w = obj.GetComponent<Widget>();
    if (!w) return false;
    for (UiCamera* cam : SortedCameras()) {
        if (!cam->SeesLayer(obj.layer())) continue;
        out = cam->WorldToScreen(w->WorldRect().Center());
        return true;
    }
    return false;
}

}  // namespace engine::ui
