#pragma once

#include <string>
#include <string_view>

#include "engine/expected.h"
#include "platform/brixa_const.h"

namespace quor {

// Conversions between the SDK's enumerations and the forms the native side speaks.
class BrixaConstExtension {
public:
    // "PTN001" for TOLVAR ... ("PTN000" for TOLVAR_CBT, so the codes of 10 to 16 lag one behind);
    // NONE and values above 16 fail with "Invalid LoginProviderType".
    static engine::Expected<std::string> ToPartnerId(LoginProviderType type);
    // The provider of a login name, compared exactly; any other text (empty included) is NONE.
    static LoginProviderType ParseLoginProviderType(std::string_view loginName);
    // 0, 1 and 2 map to themselves, any other value to Null.
    static GetPlayGameServiceType ParseGetPlayGameServiceType(int value);
    // The enumeration member's name ("TOLVAR_GLOBAL", "APPLE_GAMECENTER"); the number for values
    // outside the enumeration.
    static std::string Name(LoginProviderType type);
};

}  // namespace quor
