#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// What a run of the built `quor` executable printed (standard output, with the standard error when
// asked for) and its exit status (-1 when it did not exit normally or could not be started).
struct ExecutableRun {
    std::string out;
    int status = -1;
};

// The executable of the build ($QUOR_BINARY_DIR/app/quor); empty without the variable.
std::filesystem::path QuorExecutable();
// True when the build holds the executable.
bool QuorBuilt();
// Runs it with the arguments (a shell command line's words) to its end, at most 120 s (a run
// stopped then has the status 124). `stdinText`, when not empty, is given to it on the standard
// input through printf (so "\\n" ends a line); else the standard input is empty.
ExecutableRun RunQuorExecutable(const std::string& args, const std::string& stdinText = "",
                                bool withErrors = true);

}  // namespace testsupport
