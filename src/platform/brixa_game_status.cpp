/*
 * Holds the one status object, built on the first GetInstance() call.
 */
#include "platform/brixa_game_status.h"

namespace quor {

BrixaGameStatus& BrixaGameStatus::GetInstance() {
    static BrixaGameStatus status;
    return status;
}

}  // namespace quor
