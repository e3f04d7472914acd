#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

// What sprites and textures share: how the image fills the widget, and a fill amount for
// progress bars.
class BasicSprite : public Cloneable<BasicSprite, Widget> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillDirection GetFillDirection() const { return fill_direction_; }
    void SetFillDirection(FillDirection d) { fill_direction_ = d; }
    // 0..1; values outside are clamped.
    float FillAmount() const { return fill_amount_; }
    void SetFillAmount(float amount);
    bool InvertFill() const { return invert_fill_; }
    void SetInvertFill(bool on) { invert_fill_ = on; }

private:
    Type type_ = Type::Simple;
    FillDirection fill_direction_ = FillDirection::Radial360;
    float fill_amount_ = 1.0f;
    bool invert_fill_ = false;
};

// A sprite from a named atlas.
class Sprite : public Cloneable<Sprite, BasicSprite> {
public:
    const std::string& AtlasName() const { return atlas_; }
    void SetAtlasName(std::string atlas) { atlas_ = std::move(atlas); }
    const std::string& SpriteName() const { return sprite_; }
    void SetSpriteName(std::string name) { sprite_ = std::move(name); }

private:
    std::string atlas_;
    std::string sprite_;
};

}  // namespace engine::ui
