#pragma once

#include <string>

#include "core/game_world.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace quor {

// Registers an object that survives scene loads in the app manager's keep list (defined with
// the app manager, which is itself a scene singleton).
void AddToKeepList(engine::Object* object);

// Base of the managers that are components of a scene object, found or created on first use.
// T names itself with `static constexpr const char* kClassName`, the name of the object made for
// it. Those that call KeepAlive survive scene loads and sit in the app manager's keep list.
template <class T>
class FSceneSingleton : public engine::Component {
public:
    FSceneSingleton() {
        // The component made by Instance() is cached before its OnCreate runs, so that a manager
        // asked for again from inside that OnCreate (directly or through other managers) is this
        // one and never a second.
        // (Kept as a component here: T is not constructed yet.)
        if (s_creating) {
            s_creating = false;
            s_pending = static_cast<engine::Component*>(this);
        }
    }

    // The single instance: the cached one, else an active one in the loaded scenes, else a new
    // component on the active object named after the class (made when there is none).
    // nullptr only when no game world is set.
    static T* Instance() {
        if (T* t = s_instance.Get(); t && !t->IsBeingDestroyed()) return t;
        if (engine::Component* p = s_pending.Get(); p && !p->IsBeingDestroyed()) {
            // Asked for again while its creation runs: it is fully constructed by now.
            s_instance = static_cast<T*>(p);
            return s_instance.Get();
        }
        engine::World* world = GameWorld::Get();
        if (!world) return nullptr;
        if (T* found = world->FindComponent<T>()) {
            s_instance = found;
            return found;
        }
        engine::Object* owner = world->Find(T::kClassName);
        if (!owner) owner = world->CreateObject(T::kClassName);
        s_creating = true;
        T* made = owner->AddComponent<T>();
        s_creating = false;
        s_pending.Reset();
        s_instance = made;
        return made;
    }

    // The cached instance when it is alive; never creates one.
    static T* InstanceIfExists() {
        T* t = s_instance.Get();
        return t && !t->IsBeingDestroyed() ? t : nullptr;
    }
    static bool Exists() { return InstanceIfExists() != nullptr; }

    // Marks this instance kept, makes its object survive scene loads and enters the object in
    // the app manager's keep list.
    void KeepAlive() {
        kept_ = true;
        object().world().DontDestroyOnLoad(&object());
        AddToKeepList(&object());
    }
    bool kept() const { return kept_; }

    void OnDestroyed() override {
        // Any instance of T that is not kept forgets the cache; the next use looks it up again.
        if (!kept_) s_instance.Reset();
    }
    void OnAppQuit() override { s_instance.Reset(); }

private:
    inline static engine::Ref<T> s_instance;
    inline static engine::Ref<engine::Component> s_pending;
    inline static bool s_creating = false;
    bool kept_ = false;
};

}  // namespace quor
