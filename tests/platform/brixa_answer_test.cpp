/*
 * Checks how an answer from the SDK is read and handed on: parsed into a result, converted member
 * by member, masked, and delivered to a callback. The first three tests call the helpers directly
 * on literal text. The fixture tests register callbacks on host, deliver named answers through
 * Receive or as scene messages, and then look at what the callback got and at the captured log
 * lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/brixa_error.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_secrets.h"
#include "platform/utils.h"
#include "sdk_fixture.h"

namespace {

using quor::BrixaCallbackHost;
using quor::BrixaJSONResult;
using quor::BrixaParamUtils;
using json = nlohmann::ordered_json;

TEST(BrixaJSONResultTest, ReadsLenientlyWhereTheAnswerLeavesRoom) {
    struct Case {
        const char* text;
        int32_t result_code;
        int32_t return_code;
        const char* description;
    };
    // 4294967297 is 2^32 + 1: cut down to 32 bits it would read as 1, so the expected 0 shows that
    // the range is checked. A quoted "1" is not taken as a number either.
    const std::vector<Case> cases = {
        {R"({"ResultCode":1,"ErrorDescription":"","Response":{"return_code":1}})", 1, 1, ""},
        {R"({"ResultCode":100202,"ErrorDescription":"cancelled"})", 100202, 0, "cancelled"},
        {R"({"ResultCode":1,"ErrorDescription":null,"Response":{"return_code":"1"}})", 1, 0, ""},
        {R"({"ResultCode":1,"Response":[1]})", 1, 0, ""},
        {R"({"ResultCode":1,"Response":{"return_code":4294967297}})", 1, 0, ""},
        // An unreadable result code reads as a parse error: no success.
        {R"({"ResultCode":"1"})", quor::BrixaError::SDK_PARSE_ERROR, 0, ""},
        {R"({"ReturnCode":1,"PushID":"x"})", quor::BrixaError::SDK_PARSE_ERROR, 0, ""},
        {R"({})", quor::BrixaError::SDK_PARSE_ERROR, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BrixaJSONResult r{std::string_view(c.text)};
        // Valid JSON without a usable result code is no parse failure: getResultCode turns to
        // SDK_PARSE_ERROR while ParseFailed stays false.
        EXPECT_FALSE(r.ParseFailed());
        EXPECT_EQ(r.getResultCode(), c.result_code);
        // Success follows the result code alone: a row with code 1 counts as success even where
        // return_code falls back to 0.
        EXPECT_EQ(r.isSuccess(), c.result_code == 1);
        EXPECT_EQ(r.getReturnCode(), c.return_code);
        EXPECT_EQ(r.getErrorDescription(), c.description);
    }
    // The text comes back in the answer's member order.
    BrixaJSONResult ordered{std::string_view(R"({"b":1,"a":{"z":true,"y":null}})")};
    EXPECT_EQ(ordered.ToJSONText(), R"({"b":1,"a":{"z":true,"y":null}})");
    EXPECT_EQ(BrixaJSONResult().ToJSONText(), "");
    BrixaJSONResult broken{std::string_view("{oops")};
    EXPECT_TRUE(broken.ParseFailed());
    EXPECT_FALSE(broken.isSuccess());
}

TEST(BrixaParamUtilsTest, ConvertsOnlyWhatFits) {
    const json doc = json::parse(R"({"i":3,"d":2.5,"s":"abc","n":null,"b":true,"big":3000000000,"neg":-7})");
    auto at = [&](const char* k) { return BrixaParamUtils::Member(&doc, k); };
    EXPECT_EQ(BrixaParamUtils::AsDouble(at("i")), 3.0);
    EXPECT_EQ(BrixaParamUtils::AsDouble(at("d")), 2.5);
    EXPECT_EQ(BrixaParamUtils::AsInt(at("i")), 3);
    EXPECT_EQ(BrixaParamUtils::AsInt(at("neg")), -7);
    // 3000000000 exceeds the int32 maximum of 2147483647, so the answer is nullopt instead of a
    // wrapped negative number; 2.5 below is refused, not cut to 2.
    EXPECT_EQ(BrixaParamUtils::AsInt(at("big")), std::nullopt);
    EXPECT_EQ(BrixaParamUtils::AsInt(at("d")), std::nullopt);
    EXPECT_EQ(BrixaParamUtils::AsInt(at("s")), std::nullopt);
    EXPECT_EQ(BrixaParamUtils::AsInt(at("missing")), std::nullopt);
    EXPECT_EQ(BrixaParamUtils::AsBool(at("b")), true);
    EXPECT_EQ(BrixaParamUtils::AsBool(at("i")), std::nullopt);
    EXPECT_EQ(BrixaParamUtils::AsString(at("s")), "abc");
    EXPECT_EQ(BrixaParamUtils::AsString(at("n")), "");
    EXPECT_EQ(BrixaParamUtils::AsString(at("missing")), "");
    EXPECT_EQ(BrixaParamUtils::AsString(at("i")), "3");
}

TEST(BrixaSecretsTest, MasksCredentialsAndTokensAtAnyDepth) {
    const std::string text =
        R"({"CLIENT_ID":"id-1","CLIENT_SECRET":"s3cr3t","NAVER_CLIENT_SECRET":"n","SERVICE_CODE":"QAZ139",)"
        R"("Response":{"login_token":"tok-777","game_account_no":5},"list":[{"access_token":"a"}]})";
    const std::string masked = quor::BrixaSecrets::MaskJsonText(text);
    // The one-letter secrets are searched with their quotes, since a bare n or a also occurs in
    // key names that must stay.
    for (const char* secret : {"id-1", "s3cr3t", "\"n\"", "tok-777", "\"a\""})
        EXPECT_EQ(masked.find(secret), std::string::npos) << secret;
    EXPECT_NE(masked.find("QAZ139"), std::string::npos);
    EXPECT_NE(masked.find("\"game_account_no\":5"), std::string::npos);
    // Text that is not JSON cannot be masked member by member, yet the value must still go. The
    // input has no other x, so one hit would mean a leak.
    EXPECT_EQ(quor::BrixaSecrets::MaskJsonText("CLIENT_SECRET=x").find('x'), std::string::npos);
}

class BrixaCallbackHostTest : public sdktest::SdkFixture {
protected:
    void SetUp() override { UseBridge(quor::eSdkBridge::Editor); }
};

// One receive name serves two slots. An empty text runs the plain callback; the text {} runs the
// result callback, where the absent return code reads as 0.
TEST_F(BrixaCallbackHostTest, ShowAnswersChooseThePlainOrTheResultCallback) {
    int plain = 0;
    std::vector<int32_t> results;
    host->Set(BrixaCallbackHost::PlainSlot::CallBackShowNotice, [&] { ++plain; });
    host->Set(BrixaCallbackHost::Slot::CallBackShowNoticeWithResult,
              [&](const BrixaJSONResult& r) { results.push_back(r.getReturnCode()); });
    EXPECT_TRUE(host->Receive("ReceivedCallBackShowNotice", ""));
    EXPECT_EQ(plain, 1);
    EXPECT_TRUE(results.empty());
    host->Receive("ReceivedCallBackShowNotice", "{}");
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(results, std::vector<int32_t>{0});
    EXPECT_FALSE(host->Receive("ReceivedCallBackNoSuchThing", "{}"));
}

TEST_F(BrixaCallbackHostTest, SlotsKeepTheirCallbackAcrossAnswers) {
    int calls = 0;
    host->Set(BrixaCallbackHost::Slot::CallBackLogin, [&](const BrixaJSONResult&) { ++calls; });
    // Answers arrive as named messages to the scene object.
    engine::Object* obj = world().Find("BrixaCallbackHost");
    ASSERT_NE(obj, nullptr);
    obj->SendMessage("ReceivedCallBackLogin", std::string(R"({"ResultCode":1})"));
    obj->SendMessage("ReceivedCallBackLogin", std::string(R"({"ResultCode":1})"));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(host->Holds(BrixaCallbackHost::Slot::CallBackLogin));
    // Nothing ever fills the update-device slot: its answer is dropped.
    EXPECT_FALSE(host->Holds(BrixaCallbackHost::Slot::CallBackUpdateDevice));
    // True means that the name is known, not that a callback ran.
    EXPECT_TRUE(host->Receive("ReceivedCallBackUpdateDevice", R"({"ResultCode":1})"));
    EXPECT_EQ(BrixaCallbackHost::ReceiveMethods().size(),
              static_cast<size_t>(BrixaCallbackHost::Slot::Count));
}

TEST_F(BrixaCallbackHostTest, MalformedAnswersReachTheCallbackAsErrors) {
    // Unparsable text, valid JSON that is no object, empty text and a cut-off object with a token
    // must all end in the same error result.
    for (const char* text : {"not json", "[1,2]", "\"text\"", "", R"({"login_token":"abc)"}) {
        SCOPED_TRACE(text);
        // Needed for the count of exactly one log line per input below.
        lines.clear();
        std::vector<BrixaJSONResult> got;
        quor::Utils::RequestedAPI = true;
        // Set again on each pass, because the former callback refers to the got of the pass
        // before, which is gone.
        host->Set(BrixaCallbackHost::Slot::CallBackGetPushNotification, [&](const BrixaJSONResult& r) {
            quor::Utils::RequestedAPI = false;
            got.push_back(r);
        });
        host->Receive("ReceivedCallBackGetPushNotification", text);
        ASSERT_EQ(got.size(), 1u);
        // The callback clears the flag, so this shows that a bad answer does not leave a call
        // marked as waiting.
        EXPECT_FALSE(quor::Utils::RequestedAPI);
        EXPECT_EQ(got[0].getResultCode(), quor::BrixaError::SDK_PARSE_ERROR);
        EXPECT_FALSE(got[0].isSuccess());
        EXPECT_EQ(got[0].getReturnCode(), 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, quor::eLogLevel::Level1);
        EXPECT_NE(lines[0].text.find("ReceivedCallBackGetPushNotification"), std::string::npos);
        // An empty string is found at position 0 of any text, so the check would fail for it.
        if (*text) {
            EXPECT_EQ(lines[0].text.find(text), std::string::npos);  // the text is not logged
        }
    }
}

}  // namespace
