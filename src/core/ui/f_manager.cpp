/*
 * Keeps a registry from screen name to object for one manager and opens, closes, refreshes or
 * deactivates screens through it. OnBegin fills the registry from the children, and ShowUI adds to
 * it when it makes a screen from a listed template. Lookups by name go through Registered, which
 * puts a small cache in front of the map, while the bulk operations walk the map itself. Entries
 * refer to objects, not screens, so the FComponent is fetched from the object when it is needed.
 */
#include "core/ui/f_manager.h"

#include "core/app_mgr.h"
#include "core/qlog.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/template_registry.h"
#include "engine/world.h"

namespace quor {

void FManager::OnCreate() {
    // Kept because ManagerName may answer differently later, for example after the object is
    // renamed; OnDestroyed has to leave under the name entered here.
    enteredAs_ = ManagerName();
    ScreenManagers::Enter(enteredAs_, *this);
}

void FManager::OnDestroyed() { ScreenManagers::Leave(enteredAs_, *this); }

std::string FManager::ManagerName() const { return object().name(); }

void FManager::OnBegin() {
    // Comes before OnPrepare so that an override can already find its screens by name.
    RegisterScreens();
    AppMgr* app = AppMgr::Instance();
    if (!app || app->SceneType() == SCENETYPE::NONE) OnPrepare();
}

void FManager::RegisterScreens() {
    for (FComponent* screen : object().GetComponentsInChildren<FComponent>(true)) {
        engine::Object& o = screen->object();
        auto it = UIComponentDic_.find(o.name());
        // Meeting the same object again is no duplicate: a repeated call rewrites its entry and
        // sets its activity anew.
        if (it != UIComponentDic_.end() && it->second.Get() != &o) {
            // Names are unique under one manager: the second object of a name stays out of the
            // registry (and keeps its activity); the screens after it still register.
            QLOG(Level1, "FManager {}: a second screen named \"{}\" ({}) is not registered", object().name(),
                 o.name(), o.Path());
            continue;
        }
        UIComponentDic_[o.name()] = &o;
        o.SetActive(screen->Type == TYPE::Fixed);
    }
}

engine::Object* FManager::Registered(std::string_view name) const {
    const LookupCache::Entry* entry = nullptr;
    for (const LookupCache::Entry* e : lookups_.entries)
        if (e && e->first == name) {
            entry = e;
            break;
        }
    if (!entry) {
        auto it = UIComponentDic_.find(name);
        if (it == UIComponentDic_.end()) return nullptr;
        // Insertions do not move std::map nodes, so the address can be cached; erasing an entry
        // would leave it dangling. Misses are not cached, so a name registered later is found.
        entry = &*it;
        lookups_.entries[lookups_.next] = entry;
        // The slots are reused in a ring: a fifth distinct name overwrites the first.
        lookups_.next = (lookups_.next + 1) % LookupCache::kSize;
    }
    // The ref is read on every call, so an object ShowUI puts into an existing entry is seen
    // through the cache too.
    engine::Object* o = entry->second.Get();
    return o && !o->IsBeingDestroyed() ? o : nullptr;
}

bool FManager::IsActiveObject(const engine::Object* o) { return o->ActiveInHierarchy(); }

FComponent* FManager::GetUI(std::string_view name) const { return GetUI<FComponent>(name); }

FComponent* FManager::GetActiveUI(std::string_view name) const { return GetActiveUI<FComponent>(name); }

bool FManager::IsActiveUI(std::string_view name) const {
    engine::Object* o = Registered(name);
    if (!o || !IsActiveObject(o)) return false;
    const FComponent* screen = o->GetComponent<FComponent>();
    if (screen && screen->bAniClose) {
        const engine::ClipPlayer* ani = screen->UIAni.Get();
        if (ani && ani->IsPlaying()) return false;
    }
    return true;
}

FComponent* FManager::ShowUI(const std::string& name, float waitTime, bool animate) {
    engine::Object* o = Registered(name);
    if (!o) {
        bool listed = false;
        for (const std::string& t : TemplateLoadList)
            if (t == name) listed = true;
        if (!listed) return nullptr;
        engine::World& w = world();
        o = w.Instantiate(name, &object());
        if (!o) {
            QLOG(Level1, "FManager {}: template \"{}\" made nothing", object().name(), name);
            return nullptr;
        }
        // RegisterScreens goes by the object's own name, so it must equal the registry key.
        o->SetName(name);
        o->SetLocalPosition(glm::vec3(0.0f));
        o->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        o->SetLocalScale(glm::vec3(1.0f));
        o->SetActive(false);
        UIComponentDic_[name] = o;
    }
    // An object without a screen stays registered and inactive; later calls find it and return
    // nullptr without instantiating again.
    FComponent* screen = o->GetComponent<FComponent>();
    if (!screen) return nullptr;
    screen->SetUIActive(true, waitTime, animate);
    return screen;
}

FComponent* FManager::ShowUI(const std::string& name, float waitTime) { return ShowUI(name, waitTime, true); }

FComponent* FManager::HideUI(const std::string& name) {
    FComponent* screen = GetUI(name);
    if (screen) screen->SetUIActive(false, 0.0f, true);
    return screen;
}

void FManager::Renewal() {
    // Collected first, so a Renewal that opens or closes screens does not change which ones this
    // pass refreshes.
    std::vector<FComponent*> active;
    for (auto& [name, ref] : UIComponentDic_) {
        engine::Object* o = ref.Get();
        if (o && IsActiveObject(o))
            if (FComponent* s = o->GetComponent<FComponent>()) active.push_back(s);
    }
    for (FComponent* s : active) s->Renewal(true);
}

void FManager::Renewal(const std::string& name) {
    if (FComponent* s = GetActiveUI(name)) s->Renewal(true);
}

void FManager::Tick(const std::string& name) {
    if (FComponent* s = GetActiveUI(name)) s->Tick(true);
}

void FManager::HideWhere(bool (*pred)(const FComponent*, TYPE, const FComponent*), TYPE type,
                         const FComponent* keep) {
    std::vector<engine::Object*> hide;
    for (auto& [name, ref] : UIComponentDic_) {
        engine::Object* o = ref.Get();
        // Tests the object's own flag, so a screen under an inactive parent is turned off too and
        // does not reappear with that parent.
        if (!o || !o->ActiveSelf()) continue;
        const FComponent* s = o->GetComponent<FComponent>();
        if (pred(s, type, keep)) hide.push_back(o);
    }
    for (engine::Object* o : hide) o->SetActive(false);
}

void FManager::HideAll() {
    // This predicate ignores the type, so Fixed is only a filler; objects without a screen are
    // hidden as well.
    HideWhere([](const FComponent*, TYPE, const FComponent*) { return true; }, TYPE::Fixed, nullptr);
}

void FManager::HideAll(TYPE type) {
    HideWhere([](const FComponent* s, TYPE t, const FComponent*) { return s && s->Type == t; }, type,
              nullptr);
}

void FManager::HideAll(TYPE type, const FComponent* keep) {
    HideWhere([](const FComponent* s, TYPE t, const FComponent* k) { return s && s->Type == t && s != k; },
              type, keep);
}

}  // namespace quor
