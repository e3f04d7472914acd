// The executable's play loop, as `make run` starts it: three runs and the summary, exit 0; the
// same seed repeats every line but the wall time, another seed changes them.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/test_paths.h"

namespace {

struct Played {
    std::string lines;  // the run lines, the summary and the closing line, without the wall time
    int status = -1;
};

Played Autoplay(int seed) {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    Played out;
    if (!b) return out;
    const auto dir = testsupport::FreshDir("autoplay-executable-" + std::to_string(seed));
    const std::string command = (std::filesystem::path(b) / "app" / "quor").string() +
                                " --offline --autoplay --runs 3 --log-level 0 --seed " +
                                std::to_string(seed) + " --data-dir " + dir.string() + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    const int rc = pclose(p);
    out.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("quor: ") && !line.starts_with("quor: autoplay wall time"))
            out.lines += line + "\n";
    return out;
}

TEST(AutoplayExecutable, ThreeRunsRepeatForTheSameSeedAndChangeForAnother) {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    if (!b || !std::filesystem::exists(std::filesystem::path(b) / "app" / "quor"))
        GTEST_SKIP() << "the executable is not built";
    const Played first = Autoplay(7);
    ASSERT_EQ(first.status, 0) << first.lines;
    for (const char* run : {"quor: run 1: stage ", "quor: run 2: stage ", "quor: run 3: stage ",
                            "quor: autoplay: 3 runs, ", "quor: run ended: "})
        EXPECT_NE(first.lines.find(run), std::string::npos) << run << "\n" << first.lines;
    EXPECT_EQ(Autoplay(7).lines, first.lines);
    EXPECT_NE(Autoplay(9).lines, first.lines);
}

}  // namespace
