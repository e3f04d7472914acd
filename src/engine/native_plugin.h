#pragma once

// The platform SDK's native plug-in as this headless platform offers it: the native class whose
// static methods the Android bridge calls. It answers an answered method on the next frame (or
// later, when scripted) with a JSON text sent as a named message to the receiving scene object,
// keeps a record of every call, and lets tests script each method's answer.
//
//   auto& plugin = world.AddSystem<engine::NativePlugin>();
//   plugin.Script("login", {.result_code = 100202});   // the player cancels
//   plugin.Script("getPushNotification", {.delay_frames = 3});
//
// Its state is the device's: the current login, the push switches, the local notifications and
// the play-game-service connection. It knows the SDK's method names and answer shapes, nothing of
// any game.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/native_class.h"
#include "engine/world_system.h"

namespace engine {

class NativePlugin : public WorldSystem, public NativeClass {
public:
    // The name under which the bridge finds the class.
    static constexpr const char* kClassName = "com.brixa.sdk.unity.BrixaPlugin";
    // The scene object that receives the answers.
    static constexpr const char* kDefaultReceiver = "BrixaCallbackHost";

    // How one call of a method is answered. Unset members keep the plug-in's own answer.
    struct Script {
        std::optional<int32_t> result_code = std::nullopt;            // "ResultCode"
        std::optional<std::string> error_description = std::nullopt;  // "ErrorDescription"
        std::optional<int32_t> return_code = std::nullopt;            // "Response" "return_code"
        std::optional<nlohmann::json> patch = std::nullopt;    // merged into the answer (JSON merge patch)
        std::optional<std::string> raw_answer = std::nullopt;  // sent as it is instead of the answer
        int delay_frames = 0;                                  // frames after the next one
        bool silent = false;                                   // no answer at all
        std::optional<std::string> fail = std::nullopt;        // the native method raises this error
        std::optional<NativeValue> returns = std::nullopt;     // a returning method's result
    };

    struct Call {
        std::string method;
        NativeArgs args;
        int64_t frame = 0;  // frames run by the plug-in before the call
    };

    struct Answer {
        std::string receive_method;  // e.g. "ReceivedCallBackLogin"
        std::string text;            // the JSON text (empty for a plain show answer)
        bool delivered = false;      // false: no receiver was found
    };

    explicit NativePlugin(World& world);
    ~NativePlugin() override;

    // --- NativeClass ---
    Expected<NativeValue> CallStatic(std::string_view method, const NativeArgs& args) override;

    // --- WorldSystem: due answers are sent first thing in the frame ---
    void OnInput() override;

    // --- for tests ---
    // Every later call of `method` follows the script, until cleared.
    void SetScript(std::string method, Script script);
    // The next call of `method` follows this script (queued before the lasting one).
    void ScriptOnce(std::string method, Script script);
    void ClearScripts();

    void SetReceiver(std::string object_name) { receiver_ = std::move(object_name); }

    // The records keep the latest kMaxRecords calls and answers.
    static constexpr std::size_t kMaxRecords = 1000;
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> CallsOf(std::string_view method) const;
    int CallCount(std::string_view method) const;
    void ClearCalls() { calls_.clear(); }

    const std::vector<Answer>& answers() const { return answers_; }
    std::size_t PendingAnswers() const { return pending_.size(); }

    // The device's state.
    const std::string& LoginToken() const { return login_token_; }

private:
    struct Pending {
        int64_t due_frame;  // the clock's frame count on which it is sent
        Answer answer;
    };

    Script ScriptFor(const std::string& method);
    Expected<NativeValue> Run(const std::string& method, const NativeArgs& args, const Script& script);
    void Send(std::string receive, std::string text, const Script& script);
    void SendJson(std::string receive, nlohmann::json answer, const Script& script);
    nlohmann::json LoginAnswer(bool with_third_party) const;

    std::string receiver_ = kDefaultReceiver;
    std::map<std::string, Script, std::less<>> lasting_;
    std::map<std::string, std::deque<Script>, std::less<>> once_;
    std::vector<Call> calls_;
    std::vector<Answer> answers_;
    std::deque<Pending> pending_;
    int64_t frames_ = 0;

    // Device state.
    bool initialized_ = false;
    std::string login_provider_;  // login name of the current login, empty when none
    int32_t game_account_no_ = 0;
    std::string login_token_;
    std::vector<std::string> partners_;  // partner codes linked to the login
    int login_serial_ = 0;
    bool push_allow_ = true;
    bool night_push_allow_ = true;
    std::vector<std::string> local_pushes_;
    bool pgs_connected_ = false;
};

}  // namespace engine
