#include "core/object_pool.h"

#include "core/app_mgr.h"
#include "core/object_pool_mgr.h"
#include "engine/object.h"

namespace quor {

namespace {

eMemoryPoolLoad LoadWay() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    return config ? config->loadWay : eMemoryPoolLoad::None;
}

}  // namespace

void ObjectPool::SetIS_USE(bool use) {
    isUse_ = use;
    if (!use) isUseSwitch = false;
}

void ObjectPool::Destroy(engine::Object*) { Destroy(); }

void ObjectPool::Destroy(engine::Object*, float t) {
    Invoke(
        "Destroy", [this] { Destroy(); }, t);
}

void ObjectPool::Destroy() {
    if (ObjectPoolMgr* mgr = ObjectPoolMgr::InstanceIfExists()) mgr->ReturnObject(unitType_, &object());
}

void ObjectPool::OnPhysicsStep() {
    // Handed out and switched already: whatever the load way, the step changes nothing (most
    // steps of a pooled object in play).
    if (isUse_ && isUseSwitch) return;
    if (LoadWay() == eMemoryPoolLoad::DelayRelease) {
        if (isUse_) {
            isUseSwitch = true;
            return;
        }
        // Made active far away (or activated by something else while free): park it.
        if (object().ActiveSelf()) object().SetActive(false);
    }
    if (isUse_ && !isUseSwitch)
        isUseSwitch = true;
    else if (!isUse_ && isUseSwitch)
        isUseSwitch = false;
}

}  // namespace quor
