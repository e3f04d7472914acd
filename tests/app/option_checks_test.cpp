// The executable refuses bad option values before it starts anything, each with its one-line
// error: no floating-point option takes NaN or an infinity (a range alone lets NaN through, and the
// clock would take it as 0 s), the digest interval is a positive whole number, and the data
// folder is not an empty path.

#include <gtest/gtest.h>

#include <string>

#include "support/executable_run.h"
#include "support/test_paths.h"

namespace {

TEST(OptionChecks, BadValuesAreRefusedWithTheirLineAndGoodOnesRun) {
    if (!testsupport::QuorBuilt()) GTEST_SKIP() << "the executable is not built";
    const std::string dataDir = " --data-dir " + testsupport::FreshDir("quor-option-checks").string();
    struct Case {
        const char* args;
        const char* error;  // nullptr: the value is taken and the run ends normally
    } cases[] = {
        {"--seconds nan", "--seconds: Value nan is not a finite number"},
        {"--seconds -nan", "--seconds: Value -nan is not a finite number"},
        {"--seconds NaN", "--seconds: Value NaN is not a finite number"},
        {"--seconds inf", "--seconds: Value inf is not a finite number"},
        {"--seconds -infinity", "--seconds: Value -infinity is not a finite number"},
        {"--seconds -1", "--seconds: Value -1 not in range"},
        {"--offline --autoplay --speed nan", "--speed: Value nan is not a finite number"},
        {"--offline --autoplay --speed inf", "--speed: Value inf is not a finite number"},
        {"--offline --autoplay --watchdog nan", "--watchdog: Value nan is not a finite number"},
        {"--offline --autoplay --watchdog -inf", "--watchdog: Value -inf is not a finite number"},
        {"--digest-every 0", "--digest-every: must be a positive whole number"},
        {"--digest-every -5", "--digest-every: must be a positive whole number"},
        {"--digest-every 2.5", "--digest-every: must be a positive whole number"},
        {"--digest-every many", "--digest-every: must be a positive whole number"},
        {"--data-dir ''", "--data-dir: an empty path is refused"},
        {"--seconds 0.5", nullptr},
        {"--frames 3 --digest-every 1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const bool ownDataDir = std::string(c.args).find("--data-dir") != std::string::npos;
        const std::string args = std::string("--log-level 0") + (ownDataDir ? "" : dataDir) + " " + c.args;
        const testsupport::ExecutableRun run = testsupport::RunQuorExecutable(args);
        if (!c.error) {
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_NE(run.out.find("quor: run ended: "), std::string::npos) << run.out;
            continue;
        }
        EXPECT_NE(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(std::string(c.error)), std::string::npos) << run.out;
        // Refused before the start: nothing ran.
        EXPECT_EQ(run.out.find("quor: run ended: "), std::string::npos) << run.out;
    }
}

}  // namespace
