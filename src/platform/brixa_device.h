/*
 * Offers static device queries that each return a text or an error, so a caller needs no bridge
 * object but must check the result before using it.
 */
#pragma once

#include <string>

#include "engine/expected.h"

namespace quor {

// The device queries of the plug-in bridge.
class BrixaDevice {
public:
    using Text = engine::Expected<std::string>;
    static Text GetSDKVersion();
    static Text GetAppVersion();
    static Text GetOSType();
    static Text GetOSVersion();
    static Text GetUUID();
    static Text GetADID();
    static Text GetCountryCode();
    static Text GetLanguageCode();
    static Text GetTimezone();
    static Text GetLocalTime();
    static Text GetClientIP();
    static Text GetDeviceToken();
    static Text GetModelName();
};

}  // namespace quor
