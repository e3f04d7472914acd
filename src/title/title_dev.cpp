// The title's developer tools: the hidden gesture and the chooser's switches. They guard nothing
// and change the loaded configuration for this run only.

#include <glm/geometric.hpp>

#include "core/app_mgr.h"
#include "core/qlog.h"
#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/world.h"
#include "title/title.h"

namespace quor {

namespace {

constexpr float kGestureDistance = 800.0f;
constexpr int32_t kGestureCount = 10;

Config* MutableConfig() {
    AppMgr* app = AppMgr::Instance();
    return app ? app->ConfigData() : nullptr;
}

void SetServerType(eServerType type) {
    Config* c = MutableConfig();
    if (c && c->ConnectServer != eServerType::None) c->ConnectServer = type;
}

}  // namespace

bool Title::CheatIn() {
    static const std::vector<engine::Touch> kNone;
    const engine::Input* input = world().GetSystem<engine::Input>();
    const std::vector<engine::Touch>& touches = input ? input->touches() : kNone;
    if (touches.size() >= 3 && touches[0].phase == engine::TouchPhase::kBegan &&
        glm::distance(touches[0].position, touches[2].position) > kGestureDistance) {
        if (touchLimitTime_ > 0.0f) ++cheatTouch_;
        touchLimitTime_ = 1.0f;
        if (cheatTouch_ >= kGestureCount) {
            cheatTouch_ = 0;
            touchLimitTime_ = 1.0f;
            QLOG(Level2, "Title: developer gesture");
            return true;
        }
    }
    if (touchLimitTime_ > 0.0f) {
        touchLimitTime_ -= world().clock().DeltaSeconds();
        if (touchLimitTime_ <= 0.0f) cheatTouch_ = 0;
    }
    return false;
}

void Title::OnClickA() {
    SetServerType(eServerType::SocketServer);
    isServerChoice_ = false;
}

void Title::OnClickB() {
    SetServerType(eServerType::AlphaMOPIServer);
    isServerChoice_ = false;
}

void Title::OnClickC() {
    SetServerType(eServerType::LiveMOPIServer);
    isServerChoice_ = false;
}

void Title::OnClickD() {
    if (Config* c = MutableConfig()) c->PushLog = !c->PushLog;
}

void Title::OnClickE() {
    if (Config* c = MutableConfig()) c->NoneServer = !c->NoneServer;
}

void Title::OnClickF() {
    if (Config* c = MutableConfig()) c->CheatButton = !c->CheatButton;
}

}  // namespace quor
