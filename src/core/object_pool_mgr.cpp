/*
 * Reuses objects by keeping them in lists under a category name and a table id. Make fills a list,
 * PopObject marks free entries as used, grows the list when too few are free and activates the
 * objects, and ReturnObject frees and deactivates them. An entry's reference can go empty when its
 * object is destroyed elsewhere, so the walks test it. Making, activating and destroying objects
 * can run code that comes back into the pool, which is why lists are looked up again, entries
 * marked before activation and pools swapped out before they are destroyed.
 */
#include "core/object_pool_mgr.h"

#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "core/app_mgr.h"
#include "core/qlog.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

namespace {

ObjectPoolMgr::CopyMaker& Maker() {
    static ObjectPoolMgr::CopyMaker maker;
    return maker;
}

// Without an app manager or a configuration the way is None, so Make leaves its copies inactive.
eMemoryPoolLoad LoadWay() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    return config ? config->loadWay : eMemoryPoolLoad::None;
}

const glm::vec3 kParkedPosition{-300.0f, -300.0f, -300.0f};

}  // namespace

void ObjectPoolMgr::SetCopyMaker(CopyMaker maker) { Maker() = std::move(maker); }

// A missing manager, a missing asset and an asset without a template all end as null, which Make
// counts as a failed copy and skips.
engine::Object* ObjectPoolMgr::MakeCopy(const std::string& bundleName, const std::string& templateName) {
    ResourceMgr* resources = ResourceMgr::Instance();
    AssetPtr asset = resources ? resources->LoadFromAssetBundle(bundleName, templateName) : nullptr;
    if (!asset || !asset->templateInfo()) return nullptr;
    SafeInstantiate* instantiate = SafeInstantiate::Instance();
    return instantiate ? instantiate->Instantiate(*asset, true) : nullptr;
}

const std::map<eUnitType, std::string>& ObjectPoolMgr::unitTypeToStrDic() {
    static const std::map<eUnitType, std::string> dic = {
        {eUnitType::Character, "Character"},
        {eUnitType::CharacterEffect, "CharacterEffect"},
        {eUnitType::PassiveObject, "PassiveObject"},
        {eUnitType::HitEffect, "HitEffect"},
    };
    return dic;
}

std::string ObjectPoolMgr::GetPoolNameByUnitType(eUnitType unitType) {
    const auto& dic = unitTypeToStrDic();
    auto it = dic.find(unitType);
    return it == dic.end() ? std::string() : it->second;
}

// The hooks capture nothing and look the singleton up at each call, so they hold no pointer to a
// manager that has since been replaced.
void ObjectPoolMgr::InstallAppHooks() {
    auto& h = AppMgr::hooks();
    h.clearPool = [] {
        if (ObjectPoolMgr* pool = Instance()) pool->Clear();
    };
    h.clearPoolDestroy = [] {
        if (ObjectPoolMgr* pool = Instance()) pool->ClearDestroy();
    };
}

void ObjectPoolMgr::OnCreate() {
    KeepAlive();
    ResetPools();
    // The preparer captures nothing of this manager, so it may outlive it. Make tests for the
    // component again, since a replaced copy maker need not go through SafeInstantiate.
    SafeInstantiate::SetPoolPreparer([](engine::Object* copy) {
        if (copy && !copy->GetComponent<ObjectPool>()) copy->AddComponent<ObjectPool>();
    });
}

void ObjectPoolMgr::OnAppQuit() {
    Clear();
    FSceneSingleton<ObjectPoolMgr>::OnAppQuit();
}

// Gives each known category an empty pool. Make and FindList count on this: a pool that is not
// there means an unknown category, not one that is yet to be filled.
void ObjectPoolMgr::ResetPools() {
    dicPool_.clear();
    for (const auto& [type, name] : unitTypeToStrDic()) dicPool_[name];
}

ObjectPoolMgr::PoolList* ObjectPoolMgr::FindList(eUnitType unitType, int32_t tableId) {
    auto pool = dicPool_.find(GetPoolNameByUnitType(unitType));
    if (pool == dicPool_.end()) return nullptr;
    auto list = pool->second.find(tableId);
    return list == pool->second.end() ? nullptr : &list->second;
}

// The cast only shares the lookup: the other overload goes by find and inserts nothing.
const ObjectPoolMgr::PoolList* ObjectPoolMgr::FindList(eUnitType unitType, int32_t tableId) const {
    return const_cast<ObjectPoolMgr*>(this)->FindList(unitType, tableId);
}

// nullopt means an unknown category, while an empty list means that no copy was made, as with a
// count of 0 or a template that does not load. With use set, the new entries count as handed out
// from the start, so PopObject passes over them.
std::optional<ObjectPoolMgr::ObjectList> ObjectPoolMgr::Make(const std::string& bundleName,
                                                             eUnitType unitType, int32_t tableId,
                                                             const std::string& templateName, int32_t count,
                                                             bool use) {
    const std::string poolName = GetPoolNameByUnitType(unitType);
    auto pool = dicPool_.find(poolName);
    if (poolName.empty() || pool == dicPool_.end()) return std::nullopt;
    pool->second[tableId];  // the list exists from now on, even when nothing can be made

    ObjectList made;
    const bool delayRelease = LoadWay() == eMemoryPoolLoad::DelayRelease;
    int failed = 0;
    for (int32_t i = 0; i < count; ++i) {
        engine::Object* copy =
            Maker() ? Maker()(bundleName, templateName) : MakeCopy(bundleName, templateName);
        if (!copy) {
            ++failed;
            continue;
        }
        auto* component = copy->GetComponent<ObjectPool>();
        if (!component) component = copy->AddComponent<ObjectPool>();
        // Under DelayRelease a copy is made active at the parked position, and ObjectPool's
        // physics step deactivates it there if it is still free. Otherwise it is inactive from the
        // start.
        if (delayRelease) {
            copy->SetPosition(kParkedPosition);
            copy->SetActive(true);
        } else {
            copy->SetActive(false);
        }
        component->SetIS_USE(use);
        component->isUseSwitch = false;
        component->SetTableID(tableId);
        component->SetUnitType(unitType);
        // Looked up again: making the copy may have run code that used the pool.
        auto& list = dicPool_[poolName][tableId];
        copy->MarkLifeDomain();
        // The last value is handedOut. A copy made in use has had its first life, so its next pop
        // begins a new one; for a spare copy the first pop does not.
        list.push_back(
            sPoolObject{use, bundleName, templateName, engine::Ref<engine::Object>::Lasting(copy), use});
        made.push_back(copy);
    }
    if (failed > 0)
        QLOG(Level2, "ObjectPoolMgr: {} of {} copies of {}/{} could not be made", failed, count, bundleName,
             templateName);
    return made;
}

// With pop the new copies are returned, marked as used but in the active state Make gave them.
// Without it the pool just grows and the result is nullopt even on success, so nullopt alone does
// not tell of a failure.
std::optional<ObjectPoolMgr::ObjectList> ObjectPoolMgr::PushObject(const std::string& bundleName,
                                                                   eUnitType unitType, int32_t tableId,
                                                                   const std::string& templateName,
                                                                   int32_t count, bool pop) {
    auto made = Make(bundleName, unitType, tableId, templateName, count, pop);
    if (!made || !pop) return std::nullopt;
    return made;
}

// The returned copies stay free in the pool, so a later PopObject can hand out the same objects.
std::optional<ObjectPoolMgr::ObjectList> ObjectPoolMgr::PushObjectTest(const std::string& bundleName,
                                                                       eUnitType unitType, int32_t tableId,
                                                                       const std::string& templateName,
                                                                       int32_t count) {
    return Make(bundleName, unitType, tableId, templateName, count, false);
}

// Counts used and free entries alike but leaves out those whose object is gone. The bundle name
// plays no part.
int32_t ObjectPoolMgr::GetPushObjectNum(const std::string&, eUnitType unitType, int32_t tableId) const {
    const PoolList* list = FindList(unitType, tableId);
    if (!list) return 0;
    int32_t n = 0;
    for (const auto& e : *list)
        if (e.obj) ++n;
    return n;
}

std::optional<ObjectPoolMgr::ObjectList> ObjectPoolMgr::PopObject(eUnitType unitType, int32_t tableId,
                                                                  int32_t count) {
    PoolList* list = FindList(unitType, tableId);
    if (!list) return std::nullopt;
    const auto countFree = [](const PoolList& l) {
        int32_t n = 0;
        for (const auto& e : l)
            if (!e.use && e.obj) ++n;
        return n;
    };
    // A count of 0 asks for as many objects as the list has entries, with used and dead ones
    // included. Of 5 entries with 3 free, 1 used and 1 dead, wanted is 5, so 2 more are made and 5
    // are handed out.
    const int32_t wanted = count == 0 ? static_cast<int32_t>(list->size()) : count;
    const int32_t free = countFree(*list);
    // New copies take bundle and path from the first entry, so a list that is still empty cannot
    // grow here and has to be filled by a push first.
    if (free < wanted && !list->empty()) {
        // One attempt to grow; a template that no longer loads leaves the list as it is, and what
        // is free is handed out below.
        const std::string bundle = list->front().bundleName;
        // Copied like the bundle name, because the push appends to this list and runs code that
        // may clear it; references into the entries could dangle. The list is looked up again
        // afterwards for the same reason.
        const std::string path = list->front().templateName;
        PushObject(bundle, unitType, tableId, path, wanted - free, false);
        list = FindList(unitType, tableId);
        if (!list) return std::nullopt;
    }

    ObjectList out;
    for (size_t i = 0; i < list->size() && static_cast<int32_t>(out.size()) < wanted; ++i) {
        sPoolObject& entry = (*list)[i];
        engine::Object* obj = entry.obj.Get();
        if (entry.use || !obj) continue;
        entry.use = true;
        // References others kept from the last use read as gone; its old delayed calls die.
        if (entry.handedOut) obj->BeginNewLife();
        entry.handedOut = true;
        out.push_back(obj);
    }
    // Activate after the entries are marked: activation runs the objects' code, which may use
    // the pool.
    for (engine::Object* obj : out) {
        obj->SetActive(true);
        if (auto* component = obj->GetComponent<ObjectPool>()) component->SetIS_USE(true);
    }
    // A short result is still returned, so callers must check its size: with 4 wanted and 2 free
    // after a failed growth they get 2. An empty result comes back as a list only when nothing was
    // wanted, as for count 0 on an empty list.
    if (out.empty() && wanted > 0) return std::nullopt;
    return out;
}

// Without a table id it searches the lists of the whole category for the object itself, and an
// object not found there is left untouched.
void ObjectPoolMgr::ReturnObject(eUnitType unitType, engine::Object* obj) {
    if (!obj) return;
    auto pool = dicPool_.find(GetPoolNameByUnitType(unitType));
    if (pool == dicPool_.end()) return;
    for (auto& [id, list] : pool->second) {
        for (auto& entry : list) {
            if (entry.obj.Get() != obj) continue;
            entry.use = false;
            // Detached before the reset, so that with no parent left the identity local rotation
            // is the world rotation too.
            obj->SetParent(nullptr, false);
            obj->SetPosition(glm::vec3(0.0f));
            obj->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            obj->SetActive(false);
            return;
        }
    }
}

// Searches the one list of the table id, and leaves the object's parent, position and rotation as
// they are.
void ObjectPoolMgr::ReturnObject(eUnitType unitType, int32_t tableId, engine::Object* obj) {
    if (!obj) return;
    PoolList* list = FindList(unitType, tableId);
    if (!list) return;
    for (auto& entry : *list) {
        if (entry.obj.Get() != obj) continue;
        entry.use = false;
        obj->SetActive(false);
        if (auto* component = obj->GetComponent<ObjectPool>()) component->SetIS_USE(false);
        return;
    }
}

// An object with a pool component goes back through that component's delayed return, even for 0
// seconds. Any other object is destroyed, at once when seconds is 0 or less.
void ObjectPoolMgr::DestroyObject(engine::Object* obj, float seconds) {
    if (!obj) return;
    if (auto* component = obj->GetComponent<ObjectPool>()) {
        component->Destroy(obj, seconds);
        return;
    }
    engine::World& w = obj->world();
    if (seconds <= 0.0f) {
        w.Destroy(obj);
        return;
    }
    // The delayed call keeps a reference rather than the raw pointer, as the object may be gone
    // before the time is up.
    engine::Ref<engine::Object> ref = obj;
    Invoke(
        "DestroyObject", [ref, &w] { w.Destroy(ref.Get()); }, seconds);
}

// Sets the flag on the object first and then on each descendant, depth first, so the children's
// own flags change too and not just the root's.
void ObjectPoolMgr::SetChildActive(engine::Object* obj, bool active) {
    if (!obj) return;
    obj->SetActive(active);
    // A copy of the list: activation runs code that may change the hierarchy.
    const std::vector<engine::Object*> children = obj->Children();
    for (engine::Object* child : children) SetChildActive(child, active);
}

// Destroys handed-out objects as well as free ones. Once the pools are swapped, a ReturnObject for
// an old object finds no entry and does nothing, and copies made meanwhile enter the fresh pools
// and survive the loop.
void ObjectPoolMgr::ClearWith(bool deactivateFirst) {
    // Taken out first: destroying runs the objects' code, which may use the pool.
    std::map<std::string, TablePools> old;
    old.swap(dicPool_);
    ResetPools();
    for (auto& [name, pools] : old) {
        for (auto& [id, list] : pools) {
            for (auto& entry : list) {
                if (engine::Object* obj = entry.obj.Get()) {
                    if (deactivateFirst) obj->SetActive(false);
                    obj->world().Destroy(obj);
                }
                entry.obj.Reset();
            }
        }
    }
}

void ObjectPoolMgr::Clear() { ClearWith(true); }

void ObjectPoolMgr::ClearDestroy() { ClearWith(false); }

}  // namespace quor
