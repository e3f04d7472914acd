/*
 * Hands log lines and the overlay pass to the shared LogSink, each time after copying the log
 * switches from the app manager's configuration. A changed configuration therefore counts from the
 * next push or draw, and default switches apply while there is no manager or configuration. It
 * also smooths deltaTime, one value shared by all instances.
 */
#include "core/character_status_gui.h"

#include "core/app_mgr.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace quor {

namespace {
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

void CharacterStatusGui::pushLog(std::string text, eLogLevel level) {
    SyncSwitchesFromConfig();
    LogSink::Instance().Push(std::move(text), level);
}

void CharacterStatusGui::pushSpecialLog(std::string text, eSpecialLog category) {
    SyncSwitchesFromConfig();
    LogSink::Instance().PushSpecial(std::move(text), category);
}

void CharacterStatusGui::OnCreate() {
    nameRectWidth_ = static_cast<float>(engine::CurrentPlatform().screen_width()) - 250.0f;
}

void CharacterStatusGui::OnActivated() { deltaTime = 0.0f; }
void CharacterStatusGui::OnDeactivated() { deltaTime = 0.0f; }

// Moves a tenth of the way to the newest frame time: from 0, two frames of 0.02 s give 0.002, then
// 0.0038.
void CharacterStatusGui::OnFrame() { deltaTime += (world().clock().DeltaSeconds() - deltaTime) * 0.1f; }

void CharacterStatusGui::OnDebugDraw() {
    SyncSwitchesFromConfig();
    LogSink::Instance().DrawPass(world().clock().DeltaSeconds(), nameRectWidth_, kRowHeight, kFontSize,
                                 lastDrawn_);
}

}  // namespace quor
