#pragma once

// The built `quor` executable, run by the tests as a shell would run it.

#include <string>

namespace apptest {

struct QuorRun {
    std::string out;  // the standard output, with the standard error when asked for
    int status = -1;  // the exit status; -1 when it could not start
};

// True when the build holds the executable (QUOR_BINARY_DIR/app/quor).
bool QuorBuilt();
// Runs `quor ARGS` (the arguments as a shell reads them) to its end, at most 120 s (a run stopped
// then has the status 124).
QuorRun RunQuor(const std::string& args, bool withErrors = true);

}  // namespace apptest
