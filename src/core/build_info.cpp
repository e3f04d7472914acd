/*
 * Gives the program's label as one fixed string in static storage.
 */
#include "core/build_info.h"

namespace core {
const char* BuildLabel() { return "quor 0.1"; }
}  // namespace core
