/*
 * Sets preparedone only after OnPrepare returns, so the hook first runs with it false.
 */
#include "core/ui/sequence_controller.h"

namespace quor {

void SequenceController::Prepare() {
    OnPrepare();
    preparedone = true;
}

}  // namespace quor
