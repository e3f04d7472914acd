#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/real_clock.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/world_system.h"

namespace engine {

class SceneManager;
class TemplateRegistry;

// Stages of the frame that other systems fill in (input, physics contacts, animation).
enum class FrameStage {
    kInput,      // first thing in the frame
    kContacts,   // after the OnPhysicsStep of every component, once per physics step
    kAnimation,  // after routines and delayed calls, before OnLateFrame
};

// One running world: objects, the clock, routines and delayed calls, scenes and templates.
// Step() runs one frame, in this order:
//   input hooks -> physics steps (each: OnPhysicsStep of every component, then contact hooks)
//   -> OnFrame -> delayed calls and routines due -> animation hooks -> OnLateFrame
//   -> end-of-frame routines -> deferred destruction and pending scene activation.
// Components that became active wait for OnBegin until the next callback stage.
class World {
public:
    // Without a source the world runs on a ManualRealClock (advance it through ManualClock()).
    explicit World(std::unique_ptr<RealClockSource> real_clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    TemplateRegistry& templates() { return *templates_; }
    Application& app() { return app_; }
    RealClockSource& real_clock() { return *real_clock_; }
    // The manual real clock, or nullptr when another source is in use.
    ManualRealClock* ManualClock() { return manual_clock_; }
    void SetRealClock(std::unique_ptr<RealClockSource> source);

    // --- objects ---
    // A new active object, a root of the scene being built or of the active scene, or a child.
    Object* CreateObject(std::string name = "Object", Object* parent = nullptr);
    // Deferred to the end of the frame (also the object's descendants). Null-safe.
    void Destroy(Object* obj);
    void Destroy(Component* component);
    // Makes the object's root survive single scene loads.
    void DontDestroyOnLoad(Object* obj);
    // Deep copy through each component's Clone (components without one are left out).
    Object* Instantiate(const Object& original, Object* parent = nullptr);
    // Runs the template's builder (nullptr for an unknown template or a builder that made nothing).
    Object* Instantiate(std::string_view template_name, Object* parent = nullptr);
    Object* Instantiate(std::string_view template_name, const nlohmann::json& params,
                        Object* parent = nullptr);

    // --- finding (active objects only, hierarchy order; objects being destroyed are skipped) ---
    // Each of these walks the whole world; SearchCount() counts the walks (benches and tests of
    // the battle frame read it: a frame searches nothing).
    // By name, or by path from a root when it holds '/' ("UI Root/Panel/Button").
    Object* Find(std::string_view name_or_path) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    // How many objects carry the tag of that number (TagId), active or not; no walk.
    std::size_t CountWithTagId(std::uint32_t id) const {
        return id < tagged_.size() ? tagged_[id].size() : 0;
    }
    template <class T>
    T* FindComponent() const {
        ++searches_;
        T* found = nullptr;
        for (Object* r : roots_) {
            if ((found = r->GetComponentInChildren<T>(false))) {
                if (!static_cast<Component*>(found)->object().IsBeingDestroyed()) return found;
                found = nullptr;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        ++searches_;
        std::vector<T*> out;
        for (Object* r : roots_)
            for (T* t : r->GetComponentsInChildren<T>(false))
                if (!static_cast<Component*>(t)->object().IsBeingDestroyed()) out.push_back(t);
        return out;
    }
    std::uint64_t SearchCount() const { return searches_; }
    // Keep the world's list of the objects by tag (Object::SetTag).
    void Tag(Object* o);
    void Untag(Object* o);
    const std::vector<Object*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    // --- the frame ---
    // Reads the real clock, advances the clock and runs one frame.
    void Step();
    // A hook runs at its stage every frame, in the order hooks were added. Returns an id for removal.
    int AddStageHook(FrameStage stage, std::function<void()> hook);
    void RemoveStageHook(int id);
    // --- engine systems ---
    // Adds the system of type T (constructed with this world and the arguments) or returns the one
    // already added. Systems join every frame at their stages, in the order they were added.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        if (T* existing = GetSystem<T>()) return *existing;
        auto sys = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *sys;
        systems_.push_back(SystemEntry{std::type_index(typeid(T)), std::move(sys)});
        found_systems_.clear();
        JoinStages(ref, SystemStagesOf<T>());
        return ref;
    }
    // The system of type T, or nullptr. The answers are kept by the address of T's type_info (a
    // missing one too) until the system list changes: comparing type_index runs strcmp on every
    // entry passed over, and the battle asks for its few systems many times a frame. A type with
    // a second type_info object (from another shared object) gets an entry of its own, found by
    // the full comparison.
    template <class T>
    T* GetSystem() const {
        const std::type_info* key = &typeid(T);
        for (const FoundSystem& f : found_systems_)
            if (f.type == key) return static_cast<T*>(f.system);
        WorldSystem* out = nullptr;
        for (const auto& e : systems_)
            if (e.type == std::type_index(*key)) {
                out = e.system.get();
                break;
            }
        found_systems_.push_back(FoundSystem{key, out});
        return static_cast<T*>(out);
    }

    // Counts the callback stages begun (the input, each physics step, the frame callbacks and the
    // late ones each begin one). A component made or switched on during stage S has its per-frame
    // callbacks from a later stage on: a component that runs the frame of others (a pass over its
    // widgets) compares the stage they started in with this.
    std::uint64_t StageCount() const { return stage_; }
    // Counts the builds of the frame lists (tests and benches of the frame read it).
    std::uint64_t ListBuilds() const { return lists_build_; }

    // OnDebugDraw of every active, enabled component (not part of Step).
    void DebugDraw();

    // The application paused (true) or resumed (false): OnAppPause of every active, enabled
    // component, in hierarchy order (not part of Step).
    void AppPause(bool paused);

    // Application quit: OnAppQuit to the components of every active object, then every object is
    // destroyed (OnDeactivated, OnDestroyed). Sets the quit request. Runs once.
    void Quit();

    // --- used by Object, Component and SceneManager ---
    void DestroyPendingNow();  // deferred destruction, until nothing is pending
    void DestroyAllNow();      // everything, keep-alive objects included
    void SetBuildingScene(int scene) { building_scene_ = scene; }
    int BuildingScene() const { return building_scene_; }

private:
    // The components of every object, in hierarchy order (callbackMask 0), or only those whose
    // class overrides one of the masked callbacks.
    std::vector<Ref<Component>> CollectComponents(std::uint32_t callbackMask) const;
    friend class Object;
    friend class Component;

    struct Hook {
        int id;
        FrameStage stage;
        std::function<void()> fn;
        bool removed = false;  // removed while hooks ran: its function is let go once they end
    };

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };

    void RunHooks(FrameStage stage);
    // The systems that override the stage's callback, in the order they were added.
    void RunSystems(const std::vector<WorldSystem*>& joined, void (WorldSystem::*stage)());
    void JoinStages(WorldSystem& system, std::uint32_t stages);
    void PrepareStage();  // pending OnBegin, then the callback lists
    // Brings the lists up to date: built again, or the components switched on put in them.
    void PrepareLists();
    void RebuildLists();
    // The active objects with the tag, in hierarchy order; false (nothing found) when the tag is
    // carried by too many objects for its list to be the quicker way.
    bool TaggedInOrder(std::string_view tag, std::vector<Object*>& out) const;
    // Lists the live components of `o` and its descendants (`active`: their parent is active in
    // the hierarchy) and notes the place of every component.
    void CollectLists(Object* o, bool active);
    // Drops from the lists the components a build would leave out (switched off).
    void SiftLists();
    // Puts the components switched on since the last build into their places in the lists.
    void ListSwitchedOn();
    // Whether the current lists hold the component (the last build listed it in one of them).
    bool Listed(const Component* c) const;
    // Takes the components whose list mark was set to 0 (about to be freed) out of the lists.
    void Unlist();
    // The object took another place in the hierarchy (a new parent or sibling index).
    void ObjectMoved(const Object* o);
    // A component with per-frame or drawing callbacks joined an object.
    void ComponentAdded(Component* c);
    // Nothing comes after the object in hierarchy order.
    bool LastInOrder(const Object* o) const;
    [[gnu::noinline]] void QueueBegin(Component* c);
    void ComponentActivated(Component* c);    // its object became active in the hierarchy
    void ComponentDeactivated(Component* c);  // its object became inactive
    // A component was switched on or off (its object's activity or its own enabled flag).
    void SwitchedOn(Component* c);
    void SwitchedOff(Component* c);
    // The rare steps of the activation path, out of line: a component's own callbacks, and a
    // component put in the lists to come or held for the next stage.
    [[gnu::noinline]] void CreateComponent(Component* c);
    [[gnu::noinline]] void CallActivated(Component* c);
    [[gnu::noinline]] void CallDeactivated(Component* c);
    [[gnu::noinline]] void ToList(Component* c);
    [[gnu::noinline]] void Hold(Component* c);
    void AttachRoot(Object* o);
    void DetachRoot(Object* o);
    void MarkDestroying(Object* o);
    void DestroyObjectNow(Object* o);
    void DestroyComponentNow(Component* c);
    Object* CopyTree(const Object& src, Object* parent);

    Clock clock_;
    Application app_;
    std::unique_ptr<RealClockSource> real_clock_;
    ManualRealClock* manual_clock_ = nullptr;
    std::int64_t last_real_us_ = 0;
    Scheduler scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateRegistry> templates_;

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Ref<Object>> pending_objects_;
    std::vector<Ref<Component>> pending_components_;
    std::vector<Ref<Component>> begin_queue_;
    // In hierarchy order. Built from the hierarchy only when an object holding listed components
    // moved or a component joined before others (a build notes every component's place, inactive
    // ones too); otherwise a component switched on is put in its place and one switched off stays
    // in them, not runnable, until they are sifted (`lists_build_`, as its `listed_` says, tells
    // whether they hold it). So a pooled object switched off and on again, or a copy made at the
    // end of the hierarchy, costs no build.
    std::vector<Component*> frame_list_, physics_list_, late_list_, debug_list_;
    std::vector<Ref<Component>> drawing_;  // DebugDraw's room for its handles, kept between passes
    // The objects by tag number (in no order; the finds put them in hierarchy order).
    std::vector<std::vector<Object*>> tagged_;
    // Switched on while the lists did not hold them: put in their places at the next stage.
    std::vector<Ref<Component>> to_list_;
    std::uint64_t places_ = 0;  // the last place handed out by the build of the lists
    // Listed components switched off since the lists were built or sifted: this many have the
    // lists sifted at the next stage.
    static constexpr std::size_t kSwitchedOffBeforeSifting = 8;
    std::size_t switched_off_ = 0;
    bool sift_lists_ = false;
    bool lists_dirty_ = true;
    bool running_lists_ = false;  // a stage's callbacks are being run from a list
    std::uint64_t lists_build_ = 0;
    std::uint64_t stage_ = 0;           // counts PrepareStage
    std::vector<Ref<Component>> held_;  // released at the next stage
    int building_scene_ = -2;           // none
    // A deque: a hook added while hooks run leaves the running one in place, so that each is
    // called where it stands, without a copy of its function.
    std::deque<Hook> hooks_;
    int running_hooks_ = 0;  // RunHooks calls under way
    bool hooks_removed_ = false;
    // The hooks of each stage still to run (a stage without one passes the list by).
    std::array<int, 3> live_hooks_{};
    std::vector<SystemEntry> systems_;
    // Per stage, the systems whose callback of that stage does something (SystemStagesOf).
    std::vector<WorldSystem*> input_systems_, physics_systems_, contact_systems_, animation_systems_,
        late_systems_;
    // GetSystem's answers by type_info address; cleared whenever systems_ changes.
    struct FoundSystem {
        const std::type_info* type;
        WorldSystem* system;
    };
    mutable std::vector<FoundSystem> found_systems_;
    int next_hook_id_ = 1;
    bool quitting_ = false;
    bool in_frame_ = false;
    mutable std::uint64_t searches_ = 0;
};

}  // namespace engine
