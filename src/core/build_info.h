/*
 * Declares the label getter without pulling in any other header.
 */
#pragma once

namespace core {
const char* BuildLabel();
}
