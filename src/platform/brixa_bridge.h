#pragma once

#include <memory>

#include "core/config_types.h"
#include "engine/expected.h"

namespace quor {

class IPlugInBride;

// Holds the single plug-in bridge of the process. The first use makes the bridge the
// configuration names ("PlatformBridge": the editor substitute, the Android bridge, or by the
// platform when Auto) and initialises it.
class BrixaBridge {
public:
    // The held bridge; the first call makes and initialises it. An initialisation error is
    // returned once, to the call that made the bridge; the bridge stays held.
    static engine::Expected<IPlugInBride*> GetInstance();
    // The held bridge or nullptr; makes nothing.
    static IPlugInBride* Held();
    // The kind the configuration asks for, Auto resolved by the running platform.
    static eSdkBridge ConfiguredKind();

    // Installs a bridge (it is not initialised again), or forgets it with nullptr.
    static void SetInstance(std::unique_ptr<IPlugInBride> bridge);
};

}  // namespace quor
