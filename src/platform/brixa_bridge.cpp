/*
 * Makes the plug-in bridge on first use and keeps it in a function-local static that GetInstance,
 * Held and SetInstance all go through. ConfiguredKind picks between the Android bridge and the
 * editor substitute before one is built. A bridge installed through SetInstance beforehand skips
 * both the choice and the initialisation.
 */
#include "platform/brixa_bridge.h"

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/game_world.h"
#include "core/qlog.h"
#include "engine/platform.h"
#include "platform/brixa_android_bridge.h"
#include "platform/brixa_editor_bridge.h"

namespace quor {

namespace {

std::unique_ptr<IPlugInBride>& Slot() {
    static std::unique_ptr<IPlugInBride> bridge;
    return bridge;
}

}  // namespace

eSdkBridge BrixaBridge::ConfiguredKind() {
    eSdkBridge kind = eSdkBridge::Auto;
    // A missing world, AppMgr or Config leaves the kind at Auto, so the running platform then
    // decides, just as for a configured Auto.
    if (GameWorld::Get())
        if (AppMgr* app = AppMgr::Instance())
            if (const Config* c = app->ConfigData()) kind = c->PlatformBridge;
    if (kind == eSdkBridge::Auto)
        kind = engine::CurrentPlatform().IsAndroid() ? eSdkBridge::Android : eSdkBridge::Editor;
    return kind;
}

engine::Expected<IPlugInBride*> BrixaBridge::GetInstance() {
    auto& held = Slot();
    if (held) return held.get();
    const eSdkBridge kind = ConfiguredKind();
    if (kind == eSdkBridge::Android)
        held = std::make_unique<BrixaAndroidBridge>();
    else
        held = std::make_unique<BrixaEditorBridge>();
    QLOG(Level3, "BrixaBridge: {}", kind == eSdkBridge::Android ? "Android bridge" : "editor substitute");
    // Held before its initialisation runs.
    engine::Status init = held->InitPlugIn();
    if (!init) {
        QLOG(Level1, "BrixaBridge: {}", init.error());
        return engine::Expected<IPlugInBride*>::Fail(init.error());
    }
    return held.get();
}

IPlugInBride* BrixaBridge::Held() { return Slot().get(); }

void BrixaBridge::SetInstance(std::unique_ptr<IPlugInBride> bridge) { Slot() = std::move(bridge); }

}  // namespace quor
