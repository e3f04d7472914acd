#include "core/character_status_gui.h"

#include <atomic>

#include "core/app_mgr.h"
#include "engine/world.h"

namespace quor {

namespace {
std::atomic<float> g_screenWidth{1280.0f};

void SyncSwitchesFromConfig() {
    LogSink::Switches s;
    if (AppMgr* app = AppMgr::InstanceIfExists(); app && app->ConfigData()) {
        const Config& c = *app->ConfigData();
        s = {true, c.PushLog, c.LogLevel, c.SpecialLog};
    }
    LogSink::Instance().SetSwitches(s);
}
}  // namespace

float CharacterStatusGui::deltaTime = 0.0f;

void CharacterStatusGui::SetScreenWidth(float width) { g_screenWidth.store(width); }
float CharacterStatusGui::ScreenWidth() { return g_screenWidth.load(); }

void CharacterStatusGui::pushLog(std::string text, eLogLevel level) {
    SyncSwitchesFromConfig();
    LogSink::Instance().Push(std::move(text), level);
}

void CharacterStatusGui::pushSpecialLog(std::string text, eSpecialLog category) {
    SyncSwitchesFromConfig();
    LogSink::Instance().PushSpecial(std::move(text), category);
}

void CharacterStatusGui::OnCreate() { nameRectWidth_ = ScreenWidth() - 250.0f; }

void CharacterStatusGui::OnActivated() { deltaTime = 0.0f; }
void CharacterStatusGui::OnDeactivated() { deltaTime = 0.0f; }

void CharacterStatusGui::OnFrame() { deltaTime += (world().clock().DeltaSeconds() - deltaTime) * 0.1f; }

void CharacterStatusGui::OnDebugDraw() {
    SyncSwitchesFromConfig();
    lastDrawn_ = LogSink::Instance().DrawPass(world().clock().DeltaSeconds(), nameRectWidth_, kRowHeight, kFontSize);
}

}  // namespace quor
