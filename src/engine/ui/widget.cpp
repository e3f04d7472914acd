/*
 * Keeps a widget's size in step with its aspect mode and works out its rectangles. The setters
 * clamp the sizes and derive the dependent side from the driving one. LocalRect places that size
 * by the pivot, and WorldRect and CalculateBounds send the result through TransformBox to get
 * axis-aligned boxes.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/object.h"
#include "engine/ui/panel.h"

namespace engine::ui {
namespace {

Rect TransformBox(const glm::mat4& m, const Rect& r) {
    // Under rotation any of the four corners can become an extreme, so two opposite ones would not
    // do.
    const glm::vec4 corners[4] = {{r.x_min, r.y_min, 0, 1},
                                  {r.x_max, r.y_min, 0, 1},
                                  {r.x_min, r.y_max, 0, 1},
                                  {r.x_max, r.y_max, 0, 1}};
    Rect out;
    for (int i = 0; i < 4; ++i) {
        glm::vec4 p = m * corners[i];
        if (i == 0) {
            // The first corner seeds the box, so the initial value of out never enters the union.
            out = {p.x, p.y, p.x, p.y};
        } else {
            out = out.Union({p.x, p.y, p.x, p.y});
        }
    }
    return out;
}

}  // namespace

void Widget::SetWidth(float w) {
    width_ = std::max(w, 0.0f);
    if (aspect_mode_ == AspectMode::BasedOnWidth) height_ = width_ / aspect_ratio_;
}

void Widget::SetHeight(float h) {
    height_ = std::max(h, 0.0f);
    if (aspect_mode_ == AspectMode::BasedOnHeight) width_ = height_ * aspect_ratio_;
}

void Widget::SetSize(float w, float h) {
    width_ = std::max(w, 0.0f);
    height_ = std::max(h, 0.0f);
    // The driving side wins over the other argument: BasedOnWidth with ratio 2 turns SetSize(200,
    // 50) into 200 x 100.
    if (aspect_mode_ == AspectMode::BasedOnWidth) height_ = width_ / aspect_ratio_;
    if (aspect_mode_ == AspectMode::BasedOnHeight) width_ = height_ * aspect_ratio_;
}

void Widget::SetAspect(AspectMode mode, float ratio) {
    aspect_mode_ = mode;
    // Keeps the ratio above 0, which the divisions in SetWidth and SetSize rely on.
    if (ratio > 0.0f) aspect_ratio_ = ratio;
    SetSize(width_, height_);
}

float Widget::FinalAlpha() const {
    const Panel* p = OwnerPanel();
    return color_.a * (p ? p->FinalAlpha() : 1.0f);
}

Rect Widget::LocalRect() const {
    glm::vec2 off = PivotOffset(pivot_);
    // An offset of 0.5 on a width of 100 gives x from -50 to 50.
    float x0 = -off.x * width_;
    float y0 = -off.y * height_;
    return {x0, y0, x0 + width_, y0 + height_};
}

Rect Widget::WorldRect() const { return TransformBox(object().LocalToWorldMatrix(), LocalRect()); }

Panel* Widget::OwnerPanel() const { return object().GetComponentInParent<Panel>(true); }

std::optional<Rect> Widget::CalculateBounds(const Object& relative_to, const Object& content,
                                            bool include_inactive) {
    std::optional<Rect> out;
    const glm::mat4 to_local = relative_to.WorldToLocalMatrix();
    for (const Widget* w : content.GetComponentsInChildren<Widget>(include_inactive)) {
        // One combined matrix takes the corners straight into the target space. Boxing them in
        // world space first could enlarge the result under rotation.
        Rect r = TransformBox(to_local * w->object().LocalToWorldMatrix(), w->LocalRect());
        out = out ? out->Union(r) : r;
    }
    return out;
}

}  // namespace engine::ui
