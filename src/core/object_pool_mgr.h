#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/f_scene_singleton.h"
#include "core/object_pool.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

// The object pool: monsters, character effects, passive objects and hit effects are made in
// advance from their templates, handed out by category and table id, and given back instead of
// being destroyed. Survives scene loads; the app manager clears it before game and lobby loads.
//
// A pooled object that is handed out again starts a new life (engine::Object::BeginNewLife): the
// references its own components and their records hold to the object and its components keep
// working, references held by anything else to its previous use read as gone, and its old
// routines and delayed calls die. The pool's own entries follow their objects across lives.
class ObjectPoolMgr : public FSceneSingleton<ObjectPoolMgr> {
public:
    static constexpr const char* kClassName = "ObjectPoolMgr";

    // One pooled object, owned by its list.
    struct sPoolObject {
        bool use = false;        // handed out and not yet returned
        std::string bundleName;  // the bundle and the template path the object was made from
        std::string templateName;
        engine::Ref<engine::Object> obj;  // follows the object across its lives
        bool handedOut = false;           // handed out at least once
    };
    using PoolList = std::vector<sPoolObject>;
    using TablePools = std::map<int32_t, PoolList>;
    using ObjectList = std::vector<engine::Object*>;

    // Makes one pooled copy of a template; nullptr when the template is absent or cannot be
    // copied. The default (MakeCopy) loads the template with ResourceMgr::LoadFromAssetBundle and
    // copies it with SafeInstantiate::Instantiate(template, true). Tests and tools may replace it;
    // nullptr restores the default.
    using CopyMaker =
        std::function<engine::Object*(const std::string& bundleName, const std::string& templateName)>;
    static void SetCopyMaker(CopyMaker maker);
    static engine::Object* MakeCopy(const std::string& bundleName, const std::string& templateName);

    // eUnitType -> pool name, the four categories.
    static const std::map<eUnitType, std::string>& unitTypeToStrDic();
    // The pool name; empty for a value outside the four categories.
    static std::string GetPoolNameByUnitType(eUnitType unitType);

    // Makes `count` objects of a template for (unitType, tableId). With `pop` the new entries
    // (and their components) are marked in use and the new objects are returned; otherwise
    // nullopt. nullopt for a category without a pool name. The list of the table id is created
    // even when nothing can be made.
    std::optional<ObjectList> PushObject(const std::string& bundleName, eUnitType unitType, int32_t tableId,
                                         const std::string& templateName, int32_t count, bool pop);
    // The same with free entries, always returning the new objects (empty when count <= 0);
    // nullopt for a category without a pool name.
    std::optional<ObjectList> PushObjectTest(const std::string& bundleName, eUnitType unitType,
                                             int32_t tableId, const std::string& templateName, int32_t count);
    // Pooled objects of (unitType, tableId), free and in use; 0 when none. An object destroyed
    // by something else no longer counts (nor is it handed out). The bundle name is not used.
    int32_t GetPushObjectNum(const std::string& bundleName, eUnitType unitType, int32_t tableId) const;

    // Hands out `count` free objects (0: the list's length), activated, oldest first. When too
    // few are free the list grows once from its first entry's template; if that makes too few,
    // what is free is handed out. nullopt when the category or table id was never pushed, or
    // when nothing could be handed out.
    std::optional<ObjectList> PopObject(eUnitType unitType, int32_t tableId, int32_t count);

    // Gives an object back, searching every table id of the category: it becomes a top-level
    // object at the origin with no rotation, inactive; the entry is free. Its ObjectPool flags
    // are left as they are. An object the pool does not hold is left untouched.
    void ReturnObject(eUnitType unitType, engine::Object* obj);
    // Gives an object back, searching one table id: deactivated, entry free, its ObjectPool
    // flags cleared; parent and place are left as they are.
    void ReturnObject(eUnitType unitType, int32_t tableId, engine::Object* obj);
    // After `seconds` of game time: a pooled object is given back, any other object destroyed.
    void DestroyObject(engine::Object* obj, float seconds);

    // Sets an object and all its descendants active or inactive.
    static void SetChildActive(engine::Object* obj, bool active);

    // Destroys every pooled object and empties every table-id dictionary (the pool names stay).
    // The objects are deactivated at once and gone at the end of the frame.
    void Clear();
    // The same with the engine's deferred destruction only (they stay active until the end of
    // the frame).
    void ClearDestroy();

    // Plugs the pool into the app manager's scene switching: the pool is cleared before game and
    // lobby loads (AppMgr::Hooks::clearPool) and by ClearCharacter (clearPoolDestroy). For the
    // composition root.
    static void InstallAppHooks();

    // pool name -> table id -> entries.
    const std::map<std::string, TablePools>& dicPool() const { return dicPool_; }

    // Keeps alive, fills the four pool names, and has SafeInstantiate add the ObjectPool
    // component to every copy made for the pool.
    void OnCreate() override;
    void OnAppQuit() override;

private:
    PoolList* FindList(eUnitType unitType, int32_t tableId);
    const PoolList* FindList(eUnitType unitType, int32_t tableId) const;
    std::optional<ObjectList> Make(const std::string& bundleName, eUnitType unitType, int32_t tableId,
                                   const std::string& templateName, int32_t count, bool use);
    void ResetPools();
    void ClearWith(bool deactivateFirst);

    std::map<std::string, TablePools> dicPool_;
};

}  // namespace quor
