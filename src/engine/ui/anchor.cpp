/*
 * Looks up the nearest anchor from an object upwards, inactive ones included.
 */
#include "engine/ui/anchor.h"

#include "engine/object.h"

namespace engine::ui {

Anchor* Anchor::Find(const Object& obj) { return obj.GetComponentInParent<Anchor>(true); }

}  // namespace engine::ui
