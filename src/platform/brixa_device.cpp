/*
 * Answers each device query by forwarding it to the getter of the same name on the plug-in bridge.
 * The queries share Ask, which gets the bridge from BrixaBridge, so the first query may also be
 * what creates and initialises it.
 */
#include "platform/brixa_device.h"

#include "platform/brixa_bridge.h"
#include "platform/i_plug_in_bride.h"

namespace quor {

namespace {

// Takes the getter as a member pointer, so the error path is written once. If making the bridge
// ends in an initialisation error, that query returns the error without running the getter; a
// later query reaches the held bridge.
BrixaDevice::Text Ask(BrixaDevice::Text (IPlugInBride::*getter)()) {
    auto bridge = BrixaBridge::GetInstance();
    if (!bridge) return BrixaDevice::Text::Fail(bridge.error());
    return ((**bridge).*getter)();
}

}  // namespace

BrixaDevice::Text BrixaDevice::GetSDKVersion() { return Ask(&IPlugInBride::GetSDKVersion); }
BrixaDevice::Text BrixaDevice::GetAppVersion() { return Ask(&IPlugInBride::GetAppVersion); }
BrixaDevice::Text BrixaDevice::GetOSType() { return Ask(&IPlugInBride::GetOSType); }
BrixaDevice::Text BrixaDevice::GetOSVersion() { return Ask(&IPlugInBride::GetOSVersion); }
BrixaDevice::Text BrixaDevice::GetUUID() { return Ask(&IPlugInBride::GetUUID); }
BrixaDevice::Text BrixaDevice::GetADID() { return Ask(&IPlugInBride::GetADID); }
BrixaDevice::Text BrixaDevice::GetCountryCode() { return Ask(&IPlugInBride::GetCountryCode); }
BrixaDevice::Text BrixaDevice::GetLanguageCode() { return Ask(&IPlugInBride::GetLanguageCode); }
BrixaDevice::Text BrixaDevice::GetTimezone() { return Ask(&IPlugInBride::GetTimezone); }
BrixaDevice::Text BrixaDevice::GetLocalTime() { return Ask(&IPlugInBride::GetLocalTime); }
BrixaDevice::Text BrixaDevice::GetClientIP() { return Ask(&IPlugInBride::GetClientIP); }
BrixaDevice::Text BrixaDevice::GetDeviceToken() { return Ask(&IPlugInBride::GetDeviceToken); }
BrixaDevice::Text BrixaDevice::GetModelName() { return Ask(&IPlugInBride::GetModelName); }

}  // namespace quor
