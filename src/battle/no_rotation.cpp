/*
 * Puts back each frame the rotation read at the start, undoing later turns.
 */
#include "battle/no_rotation.h"

#include "engine/object.h"

namespace quor {

void NoRotation::OnBegin() { m_originRotation = object().Rotation(); }

void NoRotation::OnFrame() { object().SetRotation(m_originRotation); }

}  // namespace quor
