/*
 * Moves the object with its target in x and z on late frames; the target's height has no effect.
 */
#include "battle/follow_move.h"

#include "engine/object.h"

namespace quor {

void FollowMove::OnLateFrame() {
    const engine::Object* target = lookTarget.Get();
    if (!target) return;
    offset = glm::vec3(9.0f, 0.0f, -3.0f);
    const glm::vec3 t = target->Position();
    object().SetPosition(glm::vec3(t.x + offset.x, kHeight, t.z + offset.z));
}

}  // namespace quor
