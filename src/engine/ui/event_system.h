#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace engine::ui {

class PointerTarget;
class ScrollView;
class UiCamera;

// Routes the pointer to the widget tree. Put one on any object of the world; it looks at every
// active UiCamera.
//
// Hit-testing: cameras are asked by depth, highest first. A camera hits the pointer targets
// (Button, Toggle, InputField, ...) that are active and enabled, whose object's layer it sees, that
// have a widget on the same object whose world rectangle holds the point, and that are inside the
// clip region of every clipping panel above them. Of those the topmost wins: higher panel depth,
// then higher widget depth, then later in hierarchy order. The first camera with a hit decides.
//
// Press/release/click: PointerDown presses the hit target; PointerUp releases the pressed target
// and clicks it when the pointer is still over it.
//
// Dragging: a press that lands in a scroll view (on a target below its object, or, with no target
// hit, inside the window of a clipping scroll view) also presses that view. Once the held pointer
// has moved more than kDragThresholdPixels from where it went down, the drag has started: that
// first move and every later one drag the view by the pointer's movement (taken into the view's
// parent's coordinates), and the release clicks nothing. The release lets the view go, which then
// coasts on its momentum and springs back inside its content as it does (ScrollView).
//
// Input: at each frame's input stage it reads the world's Input: a pointer move hovers, the primary
// pointer button (or the first finger) going down presses and going up releases, at the pointer
// position. The calls below do the same at once, for drivers that bypass the input object.
//
// Back key: the escape key of the world's Input. Like any key it is taken at the input stage of the
// next frame: there its handlers run (in the order added) and BackKeyDown() is true for that frame.
class EventSystem : public Cloneable<EventSystem> {
public:
    using BackHandler = std::function<void()>;

    static constexpr float kDragThresholdPixels = 20.0f;

    // The object the pointer would hit (nullptr when none).
    Object* Raycast(glm::vec2 screen) const;
    PointerTarget* RaycastTarget(glm::vec2 screen) const;

    // Return the object hit (nullptr when none).
    Object* PointerDown(glm::vec2 screen);
    Object* PointerUp(glm::vec2 screen);
    Object* PointerMove(glm::vec2 screen);
    // Down and up at the same place.
    Object* Tap(glm::vec2 screen);

    Object* Pressed() const { return pressed_.Get(); }
    // The scroll view the held pointer works (nullptr when none), and whether its drag started.
    ScrollView* Dragged() const;
    bool Dragging() const { return dragging_; }
    Object* Hovered() const { return hovered_.Get(); }

    void AddBackHandler(BackHandler h) { back_handlers_.push_back(std::move(h)); }
    void ClearBackHandlers() { back_handlers_.clear(); }
    // The back (escape) key is pressed; taken at the next frame's input stage.
    void PressBackKey();
    // Whether the back key went down in the current frame.
    bool BackKeyDown() const;

    void OnCreate() override;
    void OnDestroyed() override;

    // Screen point at the centre of an object's widget as seen by the first camera that sees the
    // object's layer (for drivers that tap by object). False when there is no widget or camera.
    bool ScreenPointOf(const Object& obj, glm::vec2& out) const;

private:
    std::vector<UiCamera*> SortedCameras() const;
    PointerTarget* Hit(const UiCamera& cam, glm::vec2 screen) const;
    // The scroll view a press at the point works: the nearest above the hit object, else the
    // topmost clipping one whose window holds the point.
    ScrollView* ScrollViewAt(Object* hit, glm::vec2 screen) const;
    const UiCamera* CameraFor(const Object& obj) const;
    void DragTo(glm::vec2 screen);

    Ref<Object> pressed_;
    Ref<Object> drag_view_;  // the object of the scroll view
    bool down_ = false;
    bool dragging_ = false;
    glm::vec2 down_at_{0.0f};
    glm::vec2 last_at_{0.0f};
    Ref<Object> hovered_;
    std::vector<BackHandler> back_handlers_;
    void TakeInput();

    int input_hook_ = 0;
};

}  // namespace engine::ui
