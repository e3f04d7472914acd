#pragma once

// Class helpers: the localised display name of a class.

#include <functional>
#include <optional>
#include <string>

#include "data/class_type.h"

namespace quor {

class ClassSupport {
public:
    // Text lookup by text id in the current language (the localised text table); none when the
    // table has no such id.
    using TextLookup = std::function<std::optional<std::string>(int)>;

    // Text id of a class's display name; 129 for a class without one.
    static int GetClassNameTextId(eCLASS_TYPE cls);
    // The display name: the class's text looked up through `texts` (none without a lookup or text).
    static std::optional<std::string> GetClassName(eCLASS_TYPE cls, const TextLookup& texts);
    // Returns its argument unchanged.
    static eCLASS_TYPE GetBaseClass(eCLASS_TYPE cls) { return cls; }

    static constexpr int kUnknownClassTextId = 129;
};

}  // namespace quor
