#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// What a run of the built `quor` executable printed (standard output and error together) and its
// exit status (-1 when it did not exit normally or could not be started).
struct ExecutableRun {
    std::string out;
    int status = -1;
};

// The executable of the build ($QUOR_BINARY_DIR/app/quor); empty without the variable.
std::filesystem::path QuorExecutable();
// Runs it with the arguments (a shell command line's words); `stdinText`, when not empty, is
// given to it on the standard input through printf (so "\\n" ends a line).
ExecutableRun RunQuorExecutable(const std::string& args, const std::string& stdinText = "");

}  // namespace testsupport
