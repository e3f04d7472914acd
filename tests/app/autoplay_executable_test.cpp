// The executable's play loop, as `make run` starts it: three runs and the summary, exit 0; the
// same seed repeats every line but the wall time, another seed changes them. Its watchdog ends a
// run held on the title.

#include <gtest/gtest.h>

#include <asio.hpp>

#include <sstream>
#include <string>

#include "support/executable_run.h"
#include "support/test_paths.h"

namespace {

struct Played {
    std::string lines;  // the run lines, the summary and the closing line, without the wall time
    int status = -1;
};

Played Autoplay(int seed) {
    const auto dir = testsupport::FreshDir("autoplay-executable-" + std::to_string(seed));
    const testsupport::ExecutableRun run =
        testsupport::RunQuorExecutable("--offline --autoplay --runs 3 --log-level 0 --seed " +
                                           std::to_string(seed) + " --data-dir " + dir.string(),
                                       "", false);
    Played out;
    out.status = run.status;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("quor: ") && !line.starts_with("quor: autoplay wall time"))
            out.lines += line + "\n";
    return out;
}

TEST(AutoplayExecutable, ThreeRunsRepeatForTheSameSeedAndChangeForAnother) {
    if (!testsupport::QuorBuilt()) GTEST_SKIP() << "the executable is not built";
    const Played first = Autoplay(7);
    ASSERT_EQ(first.status, 0) << first.lines;
    for (const char* run : {"quor: run 1: stage ", "quor: run 2: stage ", "quor: run 3: stage ",
                            "quor: autoplay: 3 runs, ", "quor: run ended: "})
        EXPECT_NE(first.lines.find(run), std::string::npos) << run << "\n" << first.lines;
    EXPECT_EQ(Autoplay(7).lines, first.lines);
    EXPECT_NE(Autoplay(9).lines, first.lines);
}

// Against a patch site that nobody serves the title never gets past its service-status check:
// the watchdog ends the run with its line and status 1, within its seconds of the simulated clock.
TEST(AutoplayExecutable, TheWatchdogEndsARunHeldOnTheTitle) {
    if (!testsupport::QuorBuilt()) GTEST_SKIP() << "the executable is not built";
    // A port that was free a moment ago: nothing listens there.
    int port = 0;
    {
        asio::io_context io;
        asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        port = a.local_endpoint().port();
    }
    const auto dir = testsupport::FreshDir("autoplay-executable-watchdog");
    const testsupport::ExecutableRun run = testsupport::RunQuorExecutable(
        "--offline --autoplay --log-level 0 --watchdog 5 --seed 7 --patch-url http://127.0.0.1:" +
        std::to_string(port) + " --data-dir " + dir.string());
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("quor: autoplay stuck: scene Title, screens ["), std::string::npos) << run.out;
    // Stopped at about 5 s of the simulated clock, not played on.
    const auto ended = run.out.find("quor: run ended: ");
    ASSERT_NE(ended, std::string::npos) << run.out;
    const auto time = run.out.find("game time ", ended);
    ASSERT_NE(time, std::string::npos);
    const double seconds = std::stod(run.out.substr(time + 10));
    EXPECT_GE(seconds, 5.0);
    EXPECT_LT(seconds, 10.0);
}

}  // namespace
