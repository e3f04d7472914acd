#pragma once

#include <memory>

#include "app/app_bootstrap.h"

namespace engine {
class RealClockSource;
}

namespace quor {

// The composition root of the client: the application core's bootstrap (world, managers, main
// loop) with every seam of the later subsystems filled in where its implementation exists. The
// executable and the tests (through tests/support) build the client here.
class CompositionRoot {
public:
    // A client ready to Start, with the seams wired at its start.
    static std::unique_ptr<AppBootstrap> MakeClient(AppOptions options,
                                                    std::unique_ptr<engine::RealClockSource> clock = nullptr);

    // Fills the empty slots of the seams (the app manager's hooks, the popups' services, the
    // dispatch's screen hooks, the push switch) with the implementations that exist; a slot a
    // subsystem registered itself keeps its own. Idempotent.
    static void WireSeams();
};

}  // namespace quor
