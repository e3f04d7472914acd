#include "support/executable_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

std::filesystem::path QuorExecutable() {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    return b ? std::filesystem::path(b) / "app" / "quor" : std::filesystem::path();
}

ExecutableRun RunQuorExecutable(const std::string& args, const std::string& stdinText) {
    ExecutableRun run;
    if (QuorExecutable().empty()) return run;
    std::string command = QuorExecutable().string() + " " + args + " 2>&1";
    if (!stdinText.empty()) command = "printf '" + stdinText + "' | " + command;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
    const int rc = pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

}  // namespace testsupport
