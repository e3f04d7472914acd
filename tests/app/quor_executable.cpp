#include "quor_executable.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace apptest {

namespace {

std::filesystem::path Executable() {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    return b ? std::filesystem::path(b) / "app" / "quor" : std::filesystem::path();
}

}  // namespace

bool QuorBuilt() {
    const auto exe = Executable();
    return !exe.empty() && std::filesystem::exists(exe);
}

QuorRun RunQuor(const std::string& args, bool withErrors) {
    QuorRun run;
    if (!QuorBuilt()) return run;
    // Bounded in time: a run that does not end by itself is stopped (and reads as not exited).
    const std::string command = "timeout -k 5 120 " + Executable().string() + " " + args +
                                (withErrors ? " 2>&1" : " 2>/dev/null") + " </dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
    const int rc = pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

}  // namespace apptest
