// The quor executable on its own against the loopback patch server and main server: it patches,
// connects, logs in with its device key and reaches the account list.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "proto/msg_catalogue.h"
#include "proto/net_util.h"
#include "support/fake_game_peer.h"
#include "support/patch_server.h"
#include "support/test_paths.h"

namespace titletest {
namespace {

// An unset variable gives an empty path, which the test takes as a reason to skip.
std::filesystem::path BinaryDir() {
    const char* b = std::getenv("QUOR_BINARY_DIR");
    return b ? std::filesystem::path(b) : std::filesystem::path();
}

// Builds the login answer with only slot index 3 of 20 filled. That is where the "result:1" and "1
// of 20 slots filled" expected in the log come from.
testsupport::Bytes SlotsAnswer() {
    auto a = quor::NetUtil::NewMessage<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER>();
    a.btResult = 1;
    // The braces zero the whole array, so the other 19 slots go out empty.
    std::array<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    EXPECT_TRUE(slots[3].accountname.Set("pcacct"));
    EXPECT_TRUE(slots[3].charname.Set("knight"));
    EXPECT_TRUE(slots[3].szDNS.Set("127.0.0.1"));
    auto f = quor::NetUtil::BuildFrame(a, slots);
    // ASSERT macros return without a value and cannot be used in a function that returns bytes; a
    // failed build is recorded here and empty bytes are returned.
    EXPECT_TRUE(f.has_value());
    return f.value_or(testsupport::Bytes{});
}

// Reads until the command closes its output, so the call blocks for the whole run. The exit status
// is dropped: callers judge by the text alone, and a command that could not be started gives an
// empty string.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

TEST(QuorRun, PatchesConnectsAndReachesTheAccountList) {
    const auto quor = BinaryDir() / "app" / "quor";
    const auto bundles = BinaryDir() / "bundles";
    if (BinaryDir().empty() || !std::filesystem::exists(quor) || !std::filesystem::is_directory(bundles))
        GTEST_SKIP() << "the executable and its bundles are not built";

    const auto dir = testsupport::FreshDir("quor-run");
    const auto android = dir / "www" / "Android";
    std::filesystem::create_directories(android);
    // The manifest lists the same four bundles that are copied, with sizes measured on the copies,
    // so it agrees with what the server hands out.
    nlohmann::json manifest = {{"version", 3}, {"packages", nlohmann::json::array()}};
    for (const char* name : {"system", "ui", "sound", "equipment"}) {
        std::filesystem::copy_file(bundles / name, android / name);
        manifest["packages"].push_back(
            {{"name", name}, {"version", 1}, {"size", std::filesystem::file_size(android / name)}});
    }
    // The temporary stream closes at the end of the statement, so the file is completely written
    // before the server starts.
    std::ofstream(android / "patch.json") << manifest.dump();
    std::ofstream(dir / "www" / "server_KOR.json") << R"({"server": true, "clientversion": 1})";

    testsupport::PatchServer server(dir / "www");
    ASSERT_TRUE(server.Start());
    testsupport::FakeGamePeer peer;
    // The answer is registered before the executable starts, since its login may arrive at any
    // moment of the blocking run.
    peer.Answer(static_cast<int32_t>(quor::PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER), {SlotsAnswer()});

    // Both servers must already be up, because their address and port go into the command line.
    // The run is limited to 10 seconds, and 2>&1 merges the error stream into the text that is
    // searched below.
    const std::string command = quor.string() + " --patch-url " + server.BaseUrl() +
                                " --server 127.0.0.1:" + std::to_string(peer.Port()) + " --data-dir " +
                                (dir / "data").string() +
                                " --auto-start --realtime --seconds 10 --log-level 3 2>&1";
    const std::string out = RunCommand(command);

    for (const char* name : {"system", "ui", "sound", "equipment"}) {
        EXPECT_NE(out.find(std::string("Add Assetbundle : ") + name), std::string::npos) << name;
        // Each bundle is fetched exactly once, whereas the status file is asked for at least
        // twice.
        EXPECT_EQ(server.RequestCount(std::string("/Android/") + name), 1) << name;
    }
    EXPECT_GE(server.RequestCount("/server_KOR.json"), 2);
    EXPECT_EQ(out.find("table load failed"), std::string::npos);
    ASSERT_TRUE(peer.WaitReceived(1));
    // The first message the peer received must be the login, and it must carry a device key that
    // is not empty.
    const auto login =
        quor::NetUtil::PtrToStructure<quor::MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER>(peer.Received().at(0));
    ASSERT_TRUE(login.has_value());
    EXPECT_FALSE(login->key.Empty());
    EXPECT_NE(out.find("Recv E_S_MAIN_ANS_LOAD_REG_CHARACTER result:1"), std::string::npos);
    EXPECT_NE(out.find("Lobby: account list reached, 1 of 20 slots filled"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "BundleCache"));

    server.Stop();
    peer.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace titletest
