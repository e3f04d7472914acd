#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/ui/color.h"
#include "engine/ui/rect.h"

namespace engine {
class Object;
}

namespace engine::ui {

class Panel;

// The base of everything drawn on the widget tree: a rectangle of width x height around the
// object's origin (placed by the pivot), a colour whose alpha is the widget's alpha, a depth
// within its panel, and the aspect settings. A plain Widget draws nothing and serves as a hit
// area or a container.
class Widget : public Cloneable<Widget> {
public:
    // How width and height follow each other.
    enum class AspectMode { Free, BasedOnWidth, BasedOnHeight };

    float Width() const { return width_; }
    float Height() const { return height_; }
    // Sizes below 0 are stored as 0. With an aspect mode the other side follows.
    void SetWidth(float w);
    void SetHeight(float h);
    void SetSize(float w, float h);

    Pivot GetPivot() const { return pivot_; }
    void SetPivot(Pivot p) { pivot_ = p; }

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // Alpha times the alpha of every panel above.
    float FinalAlpha() const;

    int Depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }

    AspectMode GetAspectMode() const { return aspect_mode_; }
    float AspectRatio() const { return aspect_ratio_; }
    // The ratio is width / height; values at or below 0 are ignored. Applies it at once.
    void SetAspect(AspectMode mode, float ratio);

    ScaleMode GetScaleMode() const { return scale_mode_; }
    void SetScaleMode(ScaleMode m) { scale_mode_ = m; }

    // The rectangle in the object's local coordinates.
    Rect LocalRect() const;
    // The axis-aligned box around the rectangle's corners in world coordinates.
    Rect WorldRect() const;
    // The nearest panel on this object or above it (nullptr when none).
    Panel* OwnerPanel() const;

    // The box around every widget of `content` (self and descendants; inactive ones only when
    // include_inactive) in the local coordinates of `relative_to`. Empty when there is no widget.
    static std::optional<Rect> CalculateBounds(const Object& relative_to, const Object& content,
                                               bool include_inactive);

private:
    float width_ = 100.0f;
    float height_ = 100.0f;
    Pivot pivot_ = Pivot::Center;
    Color color_ = Color::White();
    int depth_ = 0;
    AspectMode aspect_mode_ = AspectMode::Free;
    float aspect_ratio_ = 1.0f;
    ScaleMode scale_mode_ = ScaleMode::None;
};

}  // namespace engine::ui
