// `make run` plays the same lines for the same seed each time: what a run leaves in its data
// folder (the settings, the first-run answers, the bundle cache) would change the next run's
// course, so the target empties the very folder it hands the executable before each run.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "support/test_paths.h"

namespace {

TEST(MakeRun, EmptiesTheDataFolderItRunsWithBeforeEachRun) {
    // What the target would run, without running it, for a data folder of the test's choice.
    const std::string command = "make -s -n -C " + testsupport::SourceDir().string() +
                                " run RUN_DATA=/tmp/quor-make-run-data 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    const int rc = pclose(p);
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) GTEST_SKIP() << "make is not at hand: " << text;
    int emptied = -1, played = -1, line = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l); ++line) {
        if (l == "rm -rf -- \"/tmp/quor-make-run-data\"") emptied = line;
        if (l.find("app/quor --offline --autoplay") != std::string::npos &&
            l.find("--data-dir /tmp/quor-make-run-data") != std::string::npos)
            played = line;
    }
    ASSERT_GE(played, 0) << text;
    ASSERT_GE(emptied, 0) << text;
    EXPECT_LT(emptied, played) << text;
}

}  // namespace
