/*
 * Records the offset once in OnBegin, then reapplies it each physics step; without a target
 * neither does anything.
 */
#include "battle/follow_object.h"

#include "engine/object.h"

namespace quor {

void FollowObject::OnBegin() {
    if (const engine::Object* t = target.Get()) offset = object().Position() - t->Position();
}

void FollowObject::OnPhysicsStep() {
    if (const engine::Object* t = target.Get()) object().SetPosition(t->Position() + offset);
}

}  // namespace quor
