#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/f_component.h"
#include "core/ui/screen_managers.h"
#include "core/ui/sequence_controller.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace quor {

// The screen manager of a scene: finds its screens by object name, makes a screen from its
// template on first use, and opens, closes and refreshes screens by name. At its first frame it
// registers every screen below it; a manager whose scene was started directly (the app manager
// has no scene type yet) then runs its own OnPrepare. While it lives it is found by its name
// (ManagerName) through ScreenManagers.
class FManager : public SequenceController {
public:
    using TYPE = FComponent::TYPE;

    // Names of the object templates (TemplateRegistry) of the screens made on first use; a
    // template's name is its screen's name.
    std::vector<std::string> TemplateLoadList;

    // Enters ScreenManagers under ManagerName / leaves it. A subclass that overrides them calls
    // these.
    void OnCreate() override;
    void OnDestroyed() override;
    // The name the manager is found by: its object's name at creation.
    virtual std::string ManagerName() const;

    // --- virtual operations, in slot order (after Prepare and OnPrepare) ---
    void OnPrepare() override {}
    void OnBegin() override;
    // Opens the named screen (made from its template when not registered yet) and returns it;
    // nullptr when the name is neither registered nor a template, or the object holds no screen.
    virtual FComponent* ShowUI(const std::string& name, float waitTime, bool animate);
    // The manager's own opening: here with the open animation; a manager may add to it.
    virtual FComponent* ShowUI(const std::string& name, float waitTime);
    // Closes the registered screen with animation and returns it; nullptr when not registered.
    virtual FComponent* HideUI(const std::string& name);
    // Every registered screen whose object is active gets Renewal(true).
    virtual void Renewal();

    // The active screen of that name gets Renewal(true) / Tick(true).
    void Renewal(const std::string& name);
    void Tick(const std::string& name);

    // The registered screen, active or not; nullptr when the name is not registered.
    FComponent* GetUI(std::string_view name) const;
    template <class T>
    T* GetUI(std::string_view name) const {
        engine::Object* o = Registered(name);
        return o ? ComponentOf<T>(o) : nullptr;
    }
    // The registered screen when its object is active.
    FComponent* GetActiveUI(std::string_view name) const;
    template <class T>
    T* GetActiveUI(std::string_view name) const {
        engine::Object* o = Registered(name);
        return o && IsActiveObject(o) ? ComponentOf<T>(o) : nullptr;
    }
    // Registered and active, except while a screen that has a close clip plays a clip.
    bool IsActiveUI(std::string_view name) const;

    // Deactivate at once (no clip, no OnClose) every active registered screen; of one type; of
    // one type except one screen.
    void HideAll();
    void HideAll(TYPE type);
    void HideAll(TYPE type, const FComponent* keep);

    // Registers every screen below the manager (OnBegin does it). A second object with a name
    // already registered is reported and skipped; the others still register.
    void RegisterScreens();
    // The registry (name -> screen object).
    const std::map<std::string, engine::Ref<engine::Object>, std::less<>>& UIComponentDic() const {
        return UIComponentDic_;
    }

private:
    engine::Object* Registered(std::string_view name) const;
    static bool IsActiveObject(const engine::Object* o);
    template <class T>
    static T* ComponentOf(engine::Object* o) {
        return o->GetComponent<T>();
    }
    void HideWhere(bool (*pred)(const FComponent*, TYPE, const FComponent*), TYPE type,
                   const FComponent* keep);

    std::map<std::string, engine::Ref<engine::Object>, std::less<>> UIComponentDic_;
    // The registry entries of the last names looked up (the screens' frame checks ask for the same
    // few names every frame); entries are never removed, so they stay valid while the manager
    // lives. A copy of the manager starts without them.
    struct LookupCache {
        using Entry = std::pair<const std::string, engine::Ref<engine::Object>>;
        static constexpr std::size_t kSize = 4;
        std::array<const Entry*, kSize> entries{};
        std::size_t next = 0;
        LookupCache() = default;
        LookupCache(const LookupCache&) {}
        LookupCache& operator=(const LookupCache&) {
            entries = {};
            next = 0;
            return *this;
        }
    };
    mutable LookupCache lookups_;
    std::string enteredAs_;
};

// A scene's own screen manager with its static Instance: the live manager of the class's name
// (T::kManagerName), from its creation until it goes with its scene.
template <class T>
class FManagerOf : public FManager {
public:
    // Find's answer, cast. The entry and its cast are taken again only when a manager entered or
    // left since (the battle's screens ask every frame); meanwhile the entry answers as Find
    // would, nullptr once its manager is gone or being destroyed.
    static T* Instance() {
        static Kept kept;
        if (kept.changes != ScreenManagers::Changes()) {
            kept.changes = ScreenManagers::Changes();
            kept.entry = ScreenManagers::Entry(T::kManagerName);
            kept.cast = dynamic_cast<T*>(kept.entry.Get());
        }
        const FManager* m = kept.entry.Get();
        return m && !m->IsBeingDestroyed() ? kept.cast : nullptr;
    }
    std::string ManagerName() const override { return std::string(T::kManagerName); }

private:
    struct Kept {
        std::uint64_t changes = 0;  // ScreenManagers::Changes() starts above it
        engine::Ref<FManager> entry;
        T* cast = nullptr;
    };
};

}  // namespace quor
