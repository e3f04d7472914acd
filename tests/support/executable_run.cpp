/*
 * Finds the built program through an environment variable, runs it in a shell and reads its output
 * from a pipe to the end before taking the exit status.
 */
#include "support/executable_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

std::filesystem::path QuorExecutable() {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    return b ? std::filesystem::path(b) / "app" / "quor" : std::filesystem::path();
}

bool QuorBuilt() {
    const auto exe = QuorExecutable();
    return !exe.empty() && std::filesystem::exists(exe);
}

ExecutableRun RunQuorExecutable(const std::string& args, const std::string& stdinText, bool withErrors) {
    ExecutableRun run;
    if (QuorExecutable().empty()) return run;
    // Bounded in time: a run that does not end by itself is stopped.
    std::string command = "timeout -k 5 120 " + QuorExecutable().string() + " " + args +
                          (withErrors ? " 2>&1" : " 2>/dev/null");
    // The text is printf's format inside single quotes, so it must hold no single quote, and a
    // percent sign has to be doubled.
    command = stdinText.empty() ? command + " </dev/null" : "printf '" + stdinText + "' | " + command;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
    const int rc = pclose(p);
    // In a pipeline the shell reports the last command, so this is never printf's status.
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

}  // namespace testsupport
