#pragma once

namespace engine {
class Object;
}

namespace engine::ui {

// Adds a copy of `prefab` as a child of `parent`: on the parent's layer, at local position zero
// with no rotation and scale 1. The copy keeps the prefab's own active flag. Returns the copy.
Object* AddChild(Object& parent, const Object& prefab);

}  // namespace engine::ui
