// The executable's developer option --scene: the name is checked once the start-up has registered
// the scenes, so every scene of the client can be opened, and an unknown one is refused.

#include <gtest/gtest.h>

#include <string>

#include "support/executable_run.h"
#include "support/test_paths.h"

namespace {

testsupport::ExecutableRun RunQuor(const std::string& args) {
    const auto dir = testsupport::FreshDir("quor-scene-option");
    return testsupport::RunQuorExecutable("--offline --data-dir " + dir.string() + " " + args);
}

TEST(SceneOption, OpensTheLobbyAndTheInventoryAndRefusesAnUnknownName) {
    if (!testsupport::QuorBuilt()) GTEST_SKIP() << "the executable is not built";
    for (const char* scene : {"Lobby", "Inventory"}) {
        SCOPED_TRACE(scene);
        const testsupport::ExecutableRun run =
            RunQuor(std::string("--log-level 0 --frames 20 --scene ") + scene);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("no scene named"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string("scene \"") + scene + "\""), std::string::npos) << run.out;
    }
    const testsupport::ExecutableRun unknown = RunQuor("--log-level 0 --frames 20 --scene Nowhere");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("quor: no scene named Nowhere"), std::string::npos) << unknown.out;
}

}  // namespace
