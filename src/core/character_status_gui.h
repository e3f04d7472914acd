#pragma once

#include <string>
#include <vector>

#include "core/config_types.h"
#include "core/f_scene_singleton.h"
#include "core/log_sink.h"
#include "engine/ref.h"

namespace quor {

// The on-screen debug log of a scene. The lines live in the process-wide LogSink (which any
// thread may push to); this object draws them in the overlay pass, runs their fading, keeps the
// smoothed frame time and the player's control object. Lives with its scene (never kept).
class CharacterStatusGui : public FSceneSingleton<CharacterStatusGui> {
public:
    static constexpr const char* kClassName = "CharacterStatusGui";
    static constexpr float kRowHeight = 24.0f;
    static constexpr float kFontSize = 17.0f;
    static constexpr float baseWidth = 854.0f;
    static constexpr float baseHeight = 480.0f;

    // The smoothed frame time (seconds).
    static float deltaTime;
    // Main thread: stores a line (the configuration's switches decide) after taking the current
    // switches of the app manager's configuration. Other threads push to LogSink directly
    // (PushLog / QLOG), which never creates an object.
    void pushLog(std::string text, eLogLevel level);
    void pushSpecialLog(std::string text, eSpecialLog category);

    // The player's control object: set by the character assembly, cleared on scene loads.
    engine::Ref<engine::Object> myCtrlObject;

    // The row width: the platform's screen width when the log was made, minus 250.
    float nameRectWidth() const { return nameRectWidth_; }
    // The rows drawn by the last overlay pass.
    const std::vector<LogSink::Row>& LastDrawn() const { return lastDrawn_; }

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDebugDraw() override;

private:
    float nameRectWidth_ = 0.0f;
    std::vector<LogSink::Row> lastDrawn_;
};

}  // namespace quor
