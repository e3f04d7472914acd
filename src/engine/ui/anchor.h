#pragma once

#include "engine/component.h"

namespace engine {
class Object;
}

namespace engine::ui {

// Holds its object to a side or corner of the screen: the object's children are laid out from
// that point. The side is what the screens read (a tooltip placed beside a button asks on which
// side the button's holder sits); the object's own position is the screen's business and stays
// as the scene set it.
class Anchor : public Cloneable<Anchor> {
public:
    enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

    Side GetSide() const { return side_; }
    void SetSide(Side side) { side_ = side; }

    // The nearest anchor on the object or above it (nullptr when none).
    static Anchor* Find(const Object& obj);

private:
    Side side_ = Side::Center;
};

}  // namespace engine::ui
