/*
 * Copies a prefab under a parent and resets the copy's layer and local placement.
 */
#include "engine/ui/add_child.h"

#include "engine/object.h"
#include "engine/world.h"

namespace engine::ui {

Object* AddChild(Object& parent, const Object& prefab) {
    Object* copy = parent.world().Instantiate(prefab, &parent);
    if (!copy) return nullptr;
    copy->SetLayer(parent.layer());
    copy->SetLocalPosition(glm::vec3(0.0f));
    // glm's constructor takes w first, so this is no rotation.
    copy->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy->SetLocalScale(glm::vec3(1.0f));
    return copy;
}

}  // namespace engine::ui
