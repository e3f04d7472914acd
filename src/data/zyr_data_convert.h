#pragma once

// Conversion of the servers' class byte (base class x 16 + promotion step) into classes, and the
// text ids of the class display names.

#include <cstdint>
#include <map>

#include "data/class_type.h"

namespace quor {

class ZyrDataConvert {
public:
    // Base class of a server class byte; bytes outside the accepted table give CLASS_Sorcerer.
    static eCLASS_TYPE ClassConvertBase(std::uint8_t code);
    // Full class (with promotion) of a server class byte; bytes outside the table give CLASS_Sorcerer.
    static eCLASS_TYPE ClassConvert(std::uint8_t code);

    // Class -> text id of its display name (built once, never changed).
    static const std::map<eCLASS_TYPE, int>& ClassTypeToStringIndex();
};

}  // namespace quor
