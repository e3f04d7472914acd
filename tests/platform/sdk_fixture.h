/*
 * Prepares and clears the state that the SDK tests share. UseBridge resets the process-wide
 * bridge, handle, game status and request flag, adds the plug-in to the world and starts
 * collecting log lines. The destructor resets the same state, so that nothing carries over into
 * the next test.
 */
#pragma once

#include <string>
#include <vector>

#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "engine/native_plugin.h"
#include "engine/platform.h"
#include "platform/brixa_android_bridge.h"
#include "platform/brixa_bridge.h"
#include "platform/brixa_callback_host.h"
#include "platform/brixa_const.h"
#include "platform/brixa_game_status.h"
#include "platform/utils.h"
#include "support/app_fixture.h"

namespace sdktest {

// A game world with the receiver "BrixaCallbackHost", the native plug-in stand-in, a fresh
// bridge of the kind asked for, and every debug-log line collected.
class SdkFixture : public testsupport::AppFixture {
protected:
    // Call it once per test, before any SDK call. A second call would overwrite the listener's id,
    // and the destructor could then remove only the newer one.
    void UseBridge(quor::eSdkBridge kind, bool makeHost = true) {
        config.PlatformBridge = kind;
        quor::BrixaBridge::SetInstance(nullptr);
        quor::BrixaAndroidBridge::ResetProcessHandle();
        quor::BrixaGameStatus::GetInstance() = {};
        quor::Utils::RequestedAPI = false;
        plugin = &world().AddSystem<engine::NativePlugin>();
        quor::AppMgr::Instance();  // the configuration and the log switches
        if (makeHost) host = quor::BrixaCallbackHost::Create(world());
        listener = quor::LogSink::Instance().AddListener(
            [this](std::string_view text, quor::eLogLevel level, quor::eSpecialLog) {
                lines.push_back({std::string(text), level});
            });
    }

    ~SdkFixture() override {
        // 0 means that no listener was added, as in a test that never called UseBridge.
        if (listener) quor::LogSink::Instance().RemoveListener(listener);
        quor::BrixaBridge::SetInstance(nullptr);
        quor::BrixaAndroidBridge::ResetProcessHandle();
        quor::BrixaGameStatus::GetInstance() = {};
        quor::Utils::RequestedAPI = false;
    }

    bool LogHas(std::string_view part) const {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    struct Line {
        std::string text;
        quor::eLogLevel level;
    };
    std::vector<Line> lines;
    engine::NativePlugin* plugin = nullptr;
    // Stays null if UseBridge was called with makeHost false.
    quor::BrixaCallbackHost* host = nullptr;
    int listener = 0;
};

}  // namespace sdktest
