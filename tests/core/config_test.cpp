/*
 * Tests how a Config is made from JSON text and how its bundle name lists behave. FromJson returns
 * an empty result and fills the error string when the input is bad, and fields that are absent
 * keep their defaults. The list tests work on a Config built directly, because its basic bundle
 * list can stand for the Android list. The last test parses the configuration file in the source
 * tree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/config.h"
#include "support/test_paths.h"

namespace quor {
namespace {

// These values are what a configuration file gets for the fields it leaves out, so changing a
// default changes the meaning of existing files.
TEST(Config, EmptyObjectKeepsTheDefaults) {
    std::string err;
    auto c = Config::FromJson("{}", &err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->Nation, eNationType::KOREA);
    EXPECT_EQ(c->ConnectServer, eServerType::None);
    EXPECT_EQ(c->LogLevel, eLogLevel::Level1);
    EXPECT_EQ(c->SpecialLog, eSpecialLog::None);
    EXPECT_FALSE(c->PushLog);
    EXPECT_TRUE(c->NoneAttackDelay);
    EXPECT_EQ(c->TestAttackValue, 5);
    EXPECT_EQ(c->FormulaMode, eFormulaMode::FormulaData);
    EXPECT_TRUE(c->BGSound);
    EXPECT_TRUE(c->EffectSound);
    EXPECT_EQ(c->GameType, eGameType::DivazudeDevud);
    EXPECT_TRUE(c->Push);
    EXPECT_TRUE(c->NightPush);
    EXPECT_EQ(c->resLoadType, eResLoadType::Folder);
    EXPECT_EQ(c->bundleTest, eBundleTest::WindowEditor);
    EXPECT_EQ(c->loadWay, eMemoryPoolLoad::None);
    EXPECT_EQ(c->TestStageId, eStage::None);
    EXPECT_TRUE(c->SocketAddr.empty());
    EXPECT_TRUE(c->listAssetBundleNameAOS.empty());
}

TEST(Config, ReadsNamesNumbersListsAndRows) {
    // Enum fields accept a name or a number: "GLOBAL" and 2 are both read here. 65535 is the
    // largest port that fits the 16-bit type, and the unknown field is ignored instead of failing
    // the parse.
    auto c = Config::FromJson(R"({
        "Nation": "GLOBAL", "ConnectServer": 2, "LogLevel": "Level3", "PushLog": true,
        "SocketAddr": ["a", "b"], "SocketPort": [1, 65535], "TestAttackValue": -7,
        "listWorldServer": [{"string_id": 3, "server_ip": "h", "server_port": 99}],
        "BuildVersion": "편집 1", "unknownField": 1})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Nation, eNationType::GLOBAL);
    EXPECT_EQ(c->ConnectServer, eServerType::AlphaMOPIServer);
    EXPECT_EQ(c->LogLevel, eLogLevel::Level3);
    EXPECT_TRUE(c->PushLog);
    EXPECT_EQ(c->SocketAddr, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c->SocketPort, (std::vector<uint16_t>{1, 65535}));
    EXPECT_EQ(c->TestAttackValue, -7);
    ASSERT_EQ(c->listWorldServer.size(), 1u);
    EXPECT_EQ(c->listWorldServer[0].server_port, 99);
    EXPECT_EQ(c->BuildVersion, "편집 1");
}

// Broken JSON is reported as such, while a bad value is reported with its field name. For a bad
// value inside a row the name of the outer list is enough, as with server_port in listWorldServer.
TEST(Config, BadInputIsAClearError) {
    struct Case {
        const char* text;
        const char* needle;
    };
    // The number cases sit outside their types: 70000 and -1 do not fit 16 unsigned bits,
    // 3000000000 exceeds the 32-bit signed maximum of 2147483647, and 1.5 is no integer.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"Nation\": ", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"PushLog": "yes"})", "PushLog"},
        {R"({"Nation": "MARS"})", "Nation"},
        {R"({"LogLevel": 9})", "LogLevel"},
        {R"({"SocketPort": [70000]})", "SocketPort"},
        {R"({"SocketPort": [-1]})", "SocketPort"},
        {R"({"AlphaVersion": 3000000000})", "AlphaVersion"},
        {R"({"AlphaVersion": 1.5})", "AlphaVersion"},
        {R"({"SocketAddr": [1]})", "SocketAddr"},
        {R"({"listWorldServer": [{"server_port": "x"}]})", "listWorldServer"},
    };
    for (const auto& c : cases) {
        // A fresh string per case, so that a message from the case before cannot satisfy the
        // search.
        std::string err;
        EXPECT_FALSE(Config::FromJson(c.text, &err)) << c.text;
        EXPECT_NE(err.find(c.needle), std::string::npos) << c.text << " -> " << err;
    }
}

TEST(Config, BasicBundleListIsTheAndroidListAfterCreation) {
    Config c;
    c.listAssetBundleNameAOS = {"system", "ui"};
    c.OnCreate();
    EXPECT_EQ(c.LISTASSETBUNDLENAME(), c.listAssetBundleNameAOS);
    // The name is stored in lower case, and "ui" is not added a second time because it is already
    // in the list.
    c.AddAssetBundleName("Sound");
    c.AddAssetBundleName("ui");
    // The same list, not a copy: the Android list grows too.
    EXPECT_EQ(c.listAssetBundleNameAOS, (std::vector<std::string>{"system", "ui", "sound"}));
    c.AddAssetBundleNameNotice("Notice");
    c.AddAssetBundleNameNotice("Notice");
    // Compared before lower-casing, so the exact name is not found and is added again.
    EXPECT_EQ(c.listAssetBundleNameNotice, (std::vector<std::string>{"notice", "notice"}));
    c.ClearAssetBundleName();
    EXPECT_TRUE(c.LISTASSETBUNDLENAME().empty());
    EXPECT_TRUE(c.listAssetBundleNameNotice.empty());
}

// This fallback works without OnCreate. A basic list that has its own entries wins over the
// Android list and is not merged with it.
TEST(Config, EmptyBasicListTakesTheAndroidList) {
    Config c;
    c.listAssetBundleNameAOS = {"system"};
    EXPECT_EQ(c.LISTASSETBUNDLENAME(), (std::vector<std::string>{"system"}));
    Config own;
    own.listAssetBundleName = {"mine"};
    own.listAssetBundleNameAOS = {"system"};
    EXPECT_EQ(own.LISTASSETBUNDLENAME(), (std::vector<std::string>{"mine"}));
}

TEST(Config, ShippedConfigurationRunsOffline) {
    std::ifstream in(testsupport::SourceDir() / "assets/resources/System/Config.json");
    // Stops here when the file cannot be opened, so a wrong path is not mistaken for a parse
    // error.
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    auto c = Config::FromJson(ss.str(), &err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->ConnectServer, eServerType::None);
    EXPECT_EQ(c->Nation, eNationType::KOREA);
    // Folder is the default load type and PushLog is off by default, so both of these expectations
    // show that the file itself sets the values.
    EXPECT_EQ(c->resLoadType, eResLoadType::AssetBundle_Local);
    EXPECT_TRUE(c->PushLog);
}

}  // namespace
}  // namespace quor
