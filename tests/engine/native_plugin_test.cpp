/*
 * Drives the simulated native plugin the way game code would, by class and method name, and
 * watches what comes back as messages to a receiving object. A call returns at once with a value
 * or an error, while its answer is delivered by a later world step, so the tests must step before
 * looking at the receiver. Scripts change the answer, delay it, suppress it or make the call fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/native_plugin.h"
#include "engine/object.h"
#include "support/test_world.h"

namespace {

// Records what reaches the receiving object.
class Receiver : public engine::Component {
public:
    Receiver() {
        for (const char* m :
             {"ReceivedCallBackInitialize", "ReceivedCallBackLogin", "ReceivedCallBackShowNotice"})
            OnMessage(m, [m](engine::Component& self, const engine::MessageArg& arg) {
                const auto* text = std::any_cast<std::string>(&arg);
                static_cast<Receiver&>(self).got.push_back(std::string(m) + "|" + (text ? *text : "?"));
            });
    }
    std::vector<std::string> got;
};

class NativePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = &tw->AddSystem<engine::NativePlugin>();
        receiver = tw->CreateObject("BrixaCallbackHost")->AddComponent<Receiver>();
    }
    engine::Expected<engine::NativeValue> Call(const char* m, engine::NativeArgs args = {}) {
        // The class lookup is dereferenced unchecked, so the plugin must have been added in SetUp
        // first.
        return engine::NativeRuntime::FindClass(engine::NativePlugin::kClassName)->CallStatic(m, args);
    }
    testsupport::TestWorld tw;
    engine::NativePlugin* plugin = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(NativePluginTest, AnswersOnTheNextFrameOrWhenScripted) {
    ASSERT_EQ(engine::NativeRuntime::FindClass(engine::NativePlugin::kClassName), plugin);
    ASSERT_TRUE(Call("initialize", {std::string("{}")}).ok());
    EXPECT_TRUE(receiver->got.empty());
    tw.Step();
    ASSERT_EQ(receiver->got.size(), 1u);
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    EXPECT_EQ(receiver->got[0].rfind("ReceivedCallBackInitialize|{", 0), 0u);

    // One-time scripts are used up in order: the first login gets the code after a delay, the
    // second gets no answer.
    plugin->ScriptOnce("login", {.result_code = 100202, .delay_frames = 2});
    plugin->ScriptOnce("login", {.silent = true});
    Call("login", {std::string("PTN008")});
    Call("login", {std::string("PTN008")});
    // A delay of 2 comes on top of the usual next-frame delivery, so two steps bring nothing and
    // the third brings the answer.
    tw.StepFrames(2);
    EXPECT_EQ(receiver->got.size(), 1u);
    tw.Step();
    ASSERT_EQ(receiver->got.size(), 2u);
    EXPECT_NE(receiver->got[1].find("\"ResultCode\":100202"), std::string::npos);
    // The silent call leaves nothing waiting, yet it counts among the two logins.
    EXPECT_EQ(plugin->PendingAnswers(), 0u);
    EXPECT_EQ(plugin->CallCount("login"), 2);
    EXPECT_EQ(plugin->CallsOf("login")[0].args,
              engine::NativeArgs{engine::NativeValue{std::string("PTN008")}});

    // A plain show answers with an empty text.
    Call("showNotice");
    tw.Step();
    EXPECT_EQ(receiver->got.back(), "ReceivedCallBackShowNotice|");
}

TEST_F(NativePluginTest, RefusesUnknownMethodsAndWrongArguments) {
    auto unknown = Call("noSuchMethod");
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().find("noSuchMethod"), std::string::npos);
    EXPECT_FALSE(Call("logout", {std::string("12345")}).ok());
    EXPECT_FALSE(Call("setPushNotification", {true, true}).ok());
    plugin->SetScript("getUUID", {.fail = std::string("device error")});
    EXPECT_EQ(Call("getUUID").error(), "device error");
    plugin->ClearScripts();
    EXPECT_TRUE(std::holds_alternative<std::string>(*Call("getUUID")));
    // Refused and failing calls are recorded too: noSuchMethod, logout, setPushNotification and
    // getUUID twice make 5.
    EXPECT_EQ(plugin->calls().size(), 5u);
}

TEST_F(NativePluginTest, AnAnswerWithoutItsReceiverIsDropped) {
    Call("initialize", {std::string("{}")});
    // The receiver goes after the call but before the step that delivers, so the answer is still
    // recorded, marked as undelivered.
    tw->Destroy(&receiver->object());
    tw.Step();
    ASSERT_EQ(plugin->answers().size(), 1u);
    EXPECT_FALSE(plugin->answers()[0].delivered);
}

}  // namespace
