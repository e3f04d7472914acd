#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/expected.h"

namespace engine {
class World;
}

namespace quor {

class BrixaJSONResult;

// The SDK sample application's main page, on the scene object "Main": it initialises the SDK on
// its first frame, shows the device information, switches between the pages and keeps the text
// log of the last answer (mirrored to the "ResultLog" object). Answers are logged with their
// secrets (login tokens) masked.
class MainScreen : public engine::Component {
public:
    static constexpr const char* kObjectName = "Main";

    enum class SampleScreenStatus : int {
        MainScreen = 0,
        LoginScreen = 1,
        PushScreen = 2,
        ContentScreen = 5,
        LogScreen = 6,
        ChangeLocationScreen = 7,
        PlayGameServiceScreen = 8,
        GameCenterScreen = 9,
        ServiceCodesScreen = 10,
    };

    SampleScreenStatus CurrentScreen = SampleScreenStatus::MainScreen;
    std::string LogText;
    bool VisibleLog = true;

    // The main page of the world's sample scene, or nullptr.
    static MainScreen* Find(engine::World& world);

    void setCurrentScreen(SampleScreenStatus screenStatus);
    void WriteLog(std::string_view logText, bool isAdded = false);
    // Logs the answer's JSON text, its secrets masked.
    void WriteAnswer(const BrixaJSONResult& result, bool isAdded = false);
    static std::string AnswerText(const BrixaJSONResult& result);

    nlohmann::ordered_json clientConfig() const;
    void PrintSDKInfo();
    void checkPlayGameService();
    void registerDeepLinkHandler();
    void registerGameCenterStatusChanceHandler();
    bool returnInitilize(const BrixaJSONResult& result);

    // A call marked in flight: the flag is set before the call; when the call cannot go out
    // (an error of the facade) nothing will answer, so the flag is cleared and the error logged.
    void InFlight(const std::function<engine::Status()>& call);
    // Logs a facade error (a call that did not go out).
    void LogError(const engine::Status& status);
    // A completion that clears the in-flight flag and logs the answer.
    std::function<void(const BrixaJSONResult&)> LogAnswer();

    void OnBegin() override;
    void OnDebugDraw() override;

private:
    void Initialize(bool persistLogin);
};

// The result log at the bottom of the canvas, on the scene object "ResultLog".
class ResultLog : public engine::Component {
public:
    static constexpr const char* kObjectName = "ResultLog";
    std::string LogText = "Log Text";
    float scrollPosition[2] = {0.0f, 0.0f};
    void OnDebugDraw() override;
};

}  // namespace quor
