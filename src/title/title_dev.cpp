// The title's developer tools: the hidden gesture and the chooser's switches. They guard nothing
// and change the loaded configuration for this run only.

#include "core/app_mgr.h"
#include "core/cheat_gesture.h"
#include "core/qlog.h"
#include "engine/world.h"
#include "title/title.h"

namespace quor {

namespace {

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
    if (!CheatGesture::Step(world(), cheatTouch_, touchLimitTime_)) return false;
    QLOG(Level2, "Title: developer gesture");
    return true;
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
