#include "engine/world.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/engine_log.h"
#include "engine/scene_manager.h"
#include "engine/template_registry.h"

namespace engine {

World::World(std::unique_ptr<RealClockSource> real_clock)
    : scheduler_(clock_),
      scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateRegistry>()) {
    SetRealClock(std::move(real_clock));
}

World::~World() {
    DestroyAllNow();
    scheduler_.Clear();
    // Systems go last, in reverse order of addition: components unregister from them as they die.
    // GetSystem keeps no answer across a removal (a system's destructor may ask for another).
    for (auto* joined :
         {&input_systems_, &physics_systems_, &contact_systems_, &animation_systems_, &late_systems_})
        joined->clear();
    while (!systems_.empty()) {
        std::unique_ptr<WorldSystem> last = std::move(systems_.back().system);
        systems_.pop_back();
        found_systems_.clear();
        last.reset();
        found_systems_.clear();
    }
}

void World::SetRealClock(std::unique_ptr<RealClockSource> source) {
    if (!source) {
        auto manual = std::make_unique<ManualRealClock>();
        manual_clock_ = manual.get();
        source = std::move(manual);
    } else {
        manual_clock_ = dynamic_cast<ManualRealClock*>(source.get());
    }
    real_clock_ = std::move(source);
    last_real_us_ = real_clock_->NowMicros();
}

// ---------------------------------------------------------------- objects

Object* World::CreateObject(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(this, std::move(name)));
    Object* o = owned.get();
    o->world_index_ = objects_.size();
    objects_.push_back(std::move(owned));
    o->scene_ = building_scene_ != -2 ? building_scene_ : scenes_->ActiveSceneId();
    o->tag_id_ = TagId(o->tag_);
    Tag(o);
    if (parent && parent->world_ == this && !parent->destroying_) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->scene_ = parent->scene_;
        o->active_in_hierarchy_ = parent->active_in_hierarchy_;
        parent->TouchTree();
    } else {
        AttachRoot(o);
    }
    // Without components it changes no frame list (its components mark them when added).
    return o;
}

void World::AttachRoot(Object* o) { roots_.push_back(o); }

void World::Tag(Object* o) {
    if (tagged_.size() <= o->tag_id_) tagged_.resize(o->tag_id_ + 1);
    auto& list = tagged_[o->tag_id_];
    o->tag_slot_ = list.size();
    list.push_back(o);
}

void World::Untag(Object* o) {
    if (o->tag_id_ >= tagged_.size()) return;
    auto& list = tagged_[o->tag_id_];
    const std::size_t i = o->tag_slot_;
    if (i >= list.size() || list[i] != o) return;
    list[i] = list.back();
    list[i]->tag_slot_ = i;
    list.pop_back();
}

void World::DetachRoot(Object* o) {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
}

void World::MarkDestroying(Object* o) {
    o->destroying_ = true;
    o->ForgetFoundComponents();
    o->TouchTree();
    for (auto& c : o->components_) {
        c->destroying_ = true;
        c->UpdateRunnable();
    }
    for (Object* ch : o->children_) MarkDestroying(ch);
}

void World::Destroy(Object* obj) {
    if (!obj || obj->world_ != this || obj->destroying_) return;
    MarkDestroying(obj);
    pending_objects_.push_back(Ref<Object>::Lasting(obj));
    // The lists may hold its components until they are freed at the end of the frame (which
    // marks them): no longer runnable, they are passed over.
}

void World::Destroy(Component* component) {
    if (!component || !component->object_ || component->destroying_) return;
    component->destroying_ = true;
    component->object_->ForgetFoundComponents();
    component->object_->TouchTree();
    component->UpdateRunnable();
    pending_components_.push_back(Ref<Component>::Lasting(component));
    // As for an object: passed over until it is freed.
}

void World::DontDestroyOnLoad(Object* obj) {
    if (!obj || obj->world_ != this) return;
    obj->Root()->SetSceneRecursive(SceneManager::kKeepAliveScene);
}

void World::DestroyComponentNow(Component* c) {
    if (c->activated_) {
        c->activated_ = false;
        if (c->callbacks_ & Component::kDeactivatedCb)
            CallGuarded(*c, "OnDeactivated", [c] { c->OnDeactivated(); });
    }
    if (c->created_) CallGuarded(*c, "OnDestroyed", [c] { c->OnDestroyed(); });
    scheduler_.ForgetOwner(c);
    Object* o = c->object_;
    if (Listed(c)) {
        c->listed_ = 0;
        Unlist();
    }
    auto& list = o->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);  // frees the component
    o->ForgetFoundComponents();
    o->TouchTree();
}

void World::DestroyObjectNow(Object* o) {
    std::vector<Object*> tree;
    o->Walk(true, [&](const Object& x) {
        tree.push_back(const_cast<Object*>(&x));
        return true;
    });
    for (Object* x : tree)
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (c->activated_) {
                c->activated_ = false;
                CallGuarded(*c, "OnDeactivated", [c] { c->OnDeactivated(); });
            }
        }
    for (Object* x : tree)
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (c->created_) {
                c->created_ = false;
                CallGuarded(*c, "OnDestroyed", [c] { c->OnDestroyed(); });
            }
        }
    // Callbacks may have added to the tree; collect again.
    tree.clear();
    o->Walk(true, [&](const Object& x) {
        tree.push_back(const_cast<Object*>(&x));
        return true;
    });
    for (Object* x : tree)
        for (auto& c : x->components_) scheduler_.ForgetOwner(c.get());
    if (o->parent_) {
        auto& sib = o->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), o));
        o->parent_->TouchTree();
        o->parent_ = nullptr;
    } else {
        DetachRoot(o);
    }
    bool listed = false;
    for (Object* x : tree)
        for (auto& c : x->components_)
            if (Listed(c.get())) {
                c->listed_ = 0;
                listed = true;
            }
    if (listed) Unlist();
    // Free, children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        Object* x = *it;
        Untag(x);
        const std::size_t idx = x->world_index_;
        if (idx != objects_.size() - 1) {
            std::swap(objects_[idx], objects_.back());
            objects_[idx]->world_index_ = idx;
        }
        objects_.pop_back();
    }
}

bool World::Listed(const Component* c) const {
    return c->listed_ == lists_build_ && (c->callbacks_ & Component::kListedCb);
}

void World::Unlist() {
    // Current lists (not marked for a rebuild, not being run) hold only live components, each
    // with the build's number: those marked 0 leave, the rest keep their order. Otherwise the
    // rebuild drops them.
    if (lists_dirty_ || running_lists_) {
        lists_dirty_ = true;
        return;
    }
    for (auto* list : {&frame_list_, &physics_list_, &late_list_, &debug_list_})
        list->erase(
            std::remove_if(list->begin(), list->end(), [](const Component* c) { return c->listed_ == 0; }),
            list->end());
}

void World::DestroyPendingNow() {
    while (!pending_components_.empty() || !pending_objects_.empty()) {
        auto comps = std::move(pending_components_);
        pending_components_.clear();
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        auto objs = std::move(pending_objects_);
        pending_objects_.clear();
        for (auto& r : objs)
            if (Object* o = r.Get()) DestroyObjectNow(o);
    }
}

void World::DestroyAllNow() {
    for (int guard = 0; guard < 64 && !objects_.empty(); ++guard) {
        const auto roots = roots_;
        for (Object* r : roots) Destroy(r);
        DestroyPendingNow();
    }
}

Object* World::CopyTree(const Object& src, Object* parent) {
    Object* o = CreateObject(src.name_, nullptr);
    o->SetTag(src.tag_);
    o->layer_ = src.layer_;
    o->local_position_ = src.local_position_;
    o->local_rotation_ = src.local_rotation_;
    o->local_scale_ = src.local_scale_;
    // Build inactive so that no callback sees a half-made copy, then switch on.
    o->active_self_ = false;
    o->active_in_hierarchy_ = false;
    o->TouchTree();
    if (parent) o->SetParent(parent, false);
    for (std::size_t i = 0; i < src.components_.size(); ++i) {
        const Component* c = src.components_[i].get();
        if (c->destroying_) continue;
        if (auto copy = c->Clone()) o->AddComponent(std::move(copy));
    }
    const auto children = src.children_;  // the copy may be going below the original
    for (Object* ch : children)
        if (!ch->destroying_ && ch != o) CopyTree(*ch, o);
    o->active_self_ = src.active_self_;
    return o;
}

Object* World::Instantiate(const Object& original, Object* parent) {
    Object* o = CopyTree(original, parent);
    // Everything is made: activate the copy top-down as one piece.
    const bool want = o->active_self_;
    o->active_self_ = false;
    o->PropagateActive(false);
    o->SetActive(want);
    return o;
}

Object* World::Instantiate(std::string_view template_name, Object* parent) {
    return Instantiate(template_name, nlohmann::json(), parent);
}

Object* World::Instantiate(std::string_view template_name, const nlohmann::json& params, Object* parent) {
    const TemplateRegistry::Builder* b = templates_->Find(template_name);
    if (!b) return nullptr;
    TemplateRegistry::Builder builder = *b;
    Object* o = builder(*this, params);
    if (o && parent) o->SetParent(parent, false);
    return o;
}

// ---------------------------------------------------------------- finding

namespace {

// A path whose first name is no root's: the first active object, in hierarchy order, that carries
// the path's last name under a parent of the name before it, and so on up the path.
Object* FindBySuffix(const std::vector<Object*>& roots, std::string_view path) {
    std::vector<std::string_view> names;
    for (std::string_view rest = path; !rest.empty();) {
        const auto s = rest.find('/');
        const std::string_view part = rest.substr(0, s);
        rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
        if (!part.empty()) names.push_back(part);
    }
    if (names.empty()) return nullptr;
    const auto matches = [&names](const Object& o) {
        const Object* cur = &o;
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            if (!cur || cur->IsBeingDestroyed() || cur->name() != *it) return false;
            cur = cur->Parent();
        }
        return true;
    };
    std::vector<const Object*> stack;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back(*r);
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy() || o->IsBeingDestroyed()) continue;
        if (matches(*o)) return const_cast<Object*>(o);
        const auto& children = o->Children();
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(*c);
    }
    return nullptr;
}

}  // namespace

Object* World::Find(std::string_view name_or_path) const {
    const auto slash = name_or_path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view path = name_or_path;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        const auto s = path.find('/');
        const std::string_view root_name = path.substr(0, s);
        const std::string_view rest = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
        bool rooted = false;
        for (Object* r : roots_) {
            if (r->name_ != root_name || r->destroying_) continue;
            rooted = true;
            Object* o = rest.empty() ? r : r->FindChild(rest);
            if (o && o->active_in_hierarchy_) return o;
        }
        if (rooted) return nullptr;
        ++searches_;
        return FindBySuffix(roots_, path);
    }
    ++searches_;
    Object* found = nullptr;
    for (Object* r : roots_) {
        r->Walk(false, [&](const Object& o) {
            if (!o.destroying_ && o.name_ == name_or_path) found = const_cast<Object*>(&o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

namespace {

// Tags carried by more objects than this are found by walking the world.
constexpr std::size_t kTagListLimit = 64;

// The place of an object in hierarchy order: its root's index, then the sibling index of each
// object down to it.
std::vector<std::size_t> HierarchyPlace(const Object* o, const std::vector<Object*>& roots) {
    std::vector<std::size_t> place;
    for (; o->Parent(); o = o->Parent()) {
        const auto& sib = o->Parent()->Children();
        place.push_back(static_cast<std::size_t>(std::find(sib.begin(), sib.end(), o) - sib.begin()));
    }
    place.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

bool World::TaggedInOrder(std::string_view tag, std::vector<Object*>& out) const {
    out.clear();
    const std::uint32_t id = KnownTagId(tag);
    if (id == 0 || id >= tagged_.size()) return true;  // no object carries it
    const auto& list = tagged_[id];
    if (list.size() > kTagListLimit) return false;
    for (Object* o : list)
        if (o->active_in_hierarchy_ && !o->destroying_) out.push_back(o);
    if (out.size() > 1) {
        std::vector<std::pair<std::vector<std::size_t>, Object*>> placed;
        placed.reserve(out.size());
        for (Object* o : out) placed.emplace_back(HierarchyPlace(o, roots_), o);
        std::sort(placed.begin(), placed.end());
        for (std::size_t i = 0; i < placed.size(); ++i) out[i] = placed[i].second;
    }
    return true;
}

Object* World::FindWithTag(std::string_view tag) const {
    std::vector<Object*> listed;
    if (TaggedInOrder(tag, listed)) return listed.empty() ? nullptr : listed.front();
    ++searches_;
    Object* found = nullptr;
    for (Object* r : roots_) {
        r->Walk(false, [&](const Object& o) {
            if (!o.destroying_ && o.tag_ == tag) found = const_cast<Object*>(&o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    if (TaggedInOrder(tag, out)) return out;
    ++searches_;
    for (Object* r : roots_)
        r->Walk(false, [&](const Object& o) {
            if (!o.destroying_ && o.tag_ == tag) out.push_back(const_cast<Object*>(&o));
            return true;
        });
    return out;
}

// ---------------------------------------------------------------- lifecycle

void World::ComponentAdded(Component* c) {
    // A component added to the object last in hierarchy order, one without children (as a copy
    // or a template is made, object by object from the top), comes after every place handed out:
    // the lists need not be built again to take it.
    if (!lists_dirty_ && LastInOrder(c->object_))
        c->place_ = ++places_;
    else
        lists_dirty_ = true;
}

void World::ObjectMoved(const Object* o) {
    // The lists' order changes only when what moved holds a component they may take.
    if (!lists_dirty_ &&
        !o->Walk(true, [](const Object& x) { return !(x.component_callbacks_ & Component::kListedCb); }))
        lists_dirty_ = true;
}

bool World::LastInOrder(const Object* o) const {
    if (!o->children_.empty()) return false;
    for (; o->parent_; o = o->parent_)
        if (o->parent_->children_.back() != o) return false;
    return !roots_.empty() && roots_.back() == o;
}

void World::QueueBegin(Component* c) {
    if (!c->begun_) begin_queue_.push_back(Ref<Component>::Lasting(c));
}

// The activation path is run for every component of every object switched on or off (pooled numbers,
// effects and monsters): its common steps stay in the caller, the calls into a component's own code
// and the list pushes are out of line.
void World::ComponentActivated(Component* c) {
    if (c->destroying_) return;
    if (!c->created_) CreateComponent(c);
    if (c->enabled_ && !c->activated_ && !c->destroying_ && c->object_->active_in_hierarchy_) {
        c->activated_ = true;
        if (c->callbacks_ & Component::kActivatedCb) CallActivated(c);
        if (!c->begun_) QueueBegin(c);
    }
    SwitchedOn(c);
    c->UpdateRunnable();
}

void World::CreateComponent(Component* c) {
    c->created_ = true;
    CallGuarded(*c, "OnCreate", [c] { c->OnCreate(); });
}

void World::CallActivated(Component* c) {
    CallGuarded(*c, "OnActivated", [c] { c->OnActivated(); });
}

void World::CallDeactivated(Component* c) {
    CallGuarded(*c, "OnDeactivated", [c] { c->OnDeactivated(); });
}

void World::SwitchedOn(Component* c) {
    // Only a component with per-frame callbacks that the current lists do not hold needs a place
    // in them: it is put in its place at the start of the next stage. One that they still hold
    // from before it was switched off runs at once when that was in this stage; otherwise it too
    // waits for the next stage, as it would if the lists had been built without it at the start
    // of this one.
    constexpr std::uint32_t kListed = Component::kFrameCb | Component::kPhysicsCb | Component::kLateCb;
    if (c->listed_ != lists_build_) {
        if ((c->callbacks_ & Component::kListedCb) && !lists_dirty_) ToList(c);
    } else if ((c->callbacks_ & kListed) && c->off_stage_ != stage_ && !c->held_) {
        Hold(c);
    }
}

void World::ToList(Component* c) { to_list_.push_back(Ref<Component>::Lasting(c)); }

void World::Hold(Component* c) {
    c->held_ = true;
    held_.push_back(Ref<Component>::Lasting(c));
}

void World::ComponentDeactivated(Component* c) {
    scheduler_.StopAll(c);  // routines end with their object's activity
    if (c->activated_) {
        c->activated_ = false;
        if (c->callbacks_ & Component::kDeactivatedCb) CallDeactivated(c);
    }
    SwitchedOff(c);
    c->UpdateRunnable();
}

// It stays in the lists, no longer runnable, until they are built again or sifted (once a few
// listed components were switched off).
void World::SwitchedOff(Component* c) {
    c->off_stage_ = stage_;
    if (c->listed_ == lists_build_ && ++switched_off_ >= kSwitchedOffBeforeSifting) sift_lists_ = true;
}

void World::PrepareStage() {
    ++stage_;
    // A stage most often begins with nothing to begin, release or list: then only its count moves.
    if (held_.empty() && begin_queue_.empty() && !lists_dirty_ && !sift_lists_ && to_list_.empty()) return;
    if (!held_.empty()) {
        auto held = std::move(held_);
        held_.clear();
        for (auto& r : held)
            if (Component* c = r.Get()) {
                c->held_ = false;
                c->UpdateRunnable();
            }
    }
    while (!begin_queue_.empty()) {
        auto queue = std::move(begin_queue_);
        begin_queue_.clear();
        for (auto& r : queue) {
            Component* c = r.Get();
            if (!c || c->begun_ || c->destroying_ || !c->activated_) continue;
            c->begun_ = true;
            c->UpdateRunnable();
            CallGuarded(*c, "OnBegin", [c] { c->OnBegin(); });
        }
    }
    PrepareLists();
}

void World::PrepareLists() {
    if (lists_dirty_) {
        RebuildLists();
        return;
    }
    if (sift_lists_) SiftLists();
    if (!to_list_.empty()) ListSwitchedOn();
}

void World::SiftLists() {
    // What a build would leave out: the components of inactive objects and those disabled.
    const auto gone = [](Component* c) {
        if (c->enabled_ && !c->destroying_ && c->object_->active_in_hierarchy_) return false;
        c->listed_ = 0;
        return true;
    };
    for (auto* list : {&frame_list_, &physics_list_, &late_list_, &debug_list_})
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
    sift_lists_ = false;
    switched_off_ = 0;
}

void World::RebuildLists() {
    frame_list_.clear();
    physics_list_.clear();
    late_list_.clear();
    debug_list_.clear();
    to_list_.clear();
    sift_lists_ = false;
    switched_off_ = 0;
    ++lists_build_;
    places_ = 0;
    for (Object* r : roots_) CollectLists(r, true);
    lists_dirty_ = false;
}

void World::CollectLists(Object* o, bool active) {
    if (o->destroying_) return;
    // Inactive objects are walked too, for the places of their components.
    active = active && o->active_in_hierarchy_;
    for (auto& up : o->components_) {
        Component* c = up.get();
        c->place_ = ++places_;
        if (!active || !c->enabled_ || c->destroying_) continue;
        c->listed_ = lists_build_;
        if (c->callbacks_ & Component::kFrameCb) frame_list_.push_back(c);
        if (c->callbacks_ & Component::kPhysicsCb) physics_list_.push_back(c);
        if (c->callbacks_ & Component::kLateCb) late_list_.push_back(c);
        if (c->callbacks_ & Component::kDebugDrawCb) debug_list_.push_back(c);
    }
    for (Object* ch : o->children_) CollectLists(ch, active);
}

void World::ListSwitchedOn() {
    // No object moved and no component joined since the lists were built (either would have them
    // built again), so the places taken then still give the hierarchy order: each component
    // switched on since goes where a new build would put it.
    const auto byPlace = [](const Component* a, const Component* b) { return a->place_ < b->place_; };
    const auto put = [&](std::vector<Component*>& list, Component* c) {
        list.insert(std::upper_bound(list.begin(), list.end(), c, byPlace), c);
    };
    auto queue = std::move(to_list_);
    to_list_.clear();
    for (auto& r : queue) {
        Component* c = r.Get();
        if (!c || c->listed_ == lists_build_ || !c->enabled_ || c->destroying_ ||
            !c->object_->active_in_hierarchy_)
            continue;
        c->listed_ = lists_build_;
        if (c->callbacks_ & Component::kFrameCb) put(frame_list_, c);
        if (c->callbacks_ & Component::kPhysicsCb) put(physics_list_, c);
        if (c->callbacks_ & Component::kLateCb) put(late_list_, c);
        if (c->callbacks_ & Component::kDebugDrawCb) put(debug_list_, c);
    }
}

int World::AddStageHook(FrameStage stage, std::function<void()> hook) {
    const int id = next_hook_id_++;
    if (hook) {
        hooks_.push_back(Hook{id, stage, std::move(hook)});
        ++live_hooks_[static_cast<std::size_t>(stage)];
    }
    return id;
}

void World::RemoveStageHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id && h.fn && !h.removed) {
            --live_hooks_[static_cast<std::size_t>(h.stage)];
            // One removed while hooks run may be the running one: its function stays until they end.
            if (running_hooks_ > 0) {
                h.removed = true;
                hooks_removed_ = true;
            } else {
                h.fn = nullptr;
            }
        }
}

void World::JoinStages(WorldSystem& system, std::uint32_t stages) {
    if (stages & kInputStage) input_systems_.push_back(&system);
    if (stages & kPhysicsStage) physics_systems_.push_back(&system);
    if (stages & kContactsStage) contact_systems_.push_back(&system);
    if (stages & kAnimationStage) animation_systems_.push_back(&system);
    if (stages & kLateStage) late_systems_.push_back(&system);
}

void World::RunSystems(const std::vector<WorldSystem*>& joined, void (WorldSystem::*stage)()) {
    // By index: a system added by one of the stage joins it at once.
    for (std::size_t i = 0; i < joined.size(); ++i) (joined[i]->*stage)();
}

void World::RunHooks(FrameStage stage) {
    if (live_hooks_[static_cast<std::size_t>(stage)] == 0) return;
    // By index: a hook added by one of the stage runs in this pass.
    struct Running {
        World& w;
        explicit Running(World& world) : w(world) { ++w.running_hooks_; }
        ~Running() {
            if (--w.running_hooks_ > 0 || !w.hooks_removed_) return;
            w.hooks_removed_ = false;
            for (Hook& h : w.hooks_)
                if (h.removed) {
                    h.removed = false;
                    h.fn = nullptr;
                }
        }
    } running(*this);
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        const Hook& h = hooks_[i];
        if (h.stage == stage && h.fn && !h.removed) h.fn();
    }
}

// ---------------------------------------------------------------- the frame

void World::Step() {
    // Lists hold only components that were enabled on active objects when built; a callback that
    // disables, deactivates or destroys another component clears its runnable flag, and memory is
    // freed only at the end of the frame, so iterating by index over the list is safe.
    auto run = [this](const std::vector<Component*>& list, void (Component::*cb)(), std::string_view name) {
        running_lists_ = true;
        for (std::size_t i = 0, n = list.size(); i < n; ++i) {
            Component* c = list[i];
            if (c->runnable_) CallGuarded(*c, name, [c, cb] { (c->*cb)(); });
        }
        running_lists_ = false;
    };
    in_frame_ = true;
    const std::int64_t now = real_clock_->NowMicros();
    const int steps = clock_.BeginFrame(now - last_real_us_);
    last_real_us_ = now;

    PrepareStage();
    RunSystems(input_systems_, &WorldSystem::OnInput);
    RunHooks(FrameStage::kInput);

    for (int s = 0; s < steps; ++s) {
        PrepareStage();
        clock_.BeginPhysicsStep();
        run(physics_list_, &Component::OnPhysicsStep, "OnPhysicsStep");
        RunSystems(physics_systems_, &WorldSystem::OnPhysicsStep);
        RunSystems(contact_systems_, &WorldSystem::OnContacts);
        RunHooks(FrameStage::kContacts);
        clock_.EndPhysicsStep();
    }

    PrepareStage();
    run(frame_list_, &Component::OnFrame, "OnFrame");

    scheduler_.RunDue();
    RunSystems(animation_systems_, &WorldSystem::OnAnimation);
    RunHooks(FrameStage::kAnimation);

    PrepareStage();
    run(late_list_, &Component::OnLateFrame, "OnLateFrame");
    RunSystems(late_systems_, &WorldSystem::OnLateFrame);

    scheduler_.RunEndOfFrame();

    DestroyPendingNow();
    scenes_->ProcessPending();
    DestroyPendingNow();
    in_frame_ = false;
}

std::vector<Ref<Component>> World::CollectComponents(std::uint32_t callbackMask) const {
    std::vector<Ref<Component>> all;
    for (Object* r : roots_)
        r->Walk(false, [&](const Object& o) {
            for (auto& c : o.components_)
                if (callbackMask == 0 || (c->callbacks_ & callbackMask)) all.emplace_back(c.get());
            return true;
        });
    return all;
}

void World::DebugDraw() {
    // The components that draw, in hierarchy order: the list kept with the frame's lists (brought
    // up to date here unless a frame is running, whose lists must stay as they are).
    if (!in_frame_) PrepareLists();
    const bool current = !lists_dirty_ && to_list_.empty();
    if (current && debug_list_.empty()) return;
    // The handles are taken into the room of the last pass (a pass drawn from inside this one
    // finds none and makes its own): drawing every frame allocates nothing.
    std::vector<Ref<Component>> all = std::move(drawing_);
    drawing_.clear();
    if (current)
        all.assign(debug_list_.begin(), debug_list_.end());
    else
        all = CollectComponents(Component::kDebugDrawCb);
    for (auto& r : all)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
            CallGuarded(*c, "OnDebugDraw", [c] { c->OnDebugDraw(); });
    all.clear();
    drawing_ = std::move(all);
}

void World::AppPause(bool paused) {
    for (auto& r : CollectComponents(0))
        if (Component* c = r.Get(); c && c->created_ && c->IsActiveAndEnabled())
            CallGuarded(*c, "OnAppPause", [c, paused] { c->OnAppPause(paused); });
}

void World::Quit() {
    if (quitting_) return;
    quitting_ = true;
    app_.RequestQuit();
    for (auto& r : CollectComponents(0))
        if (Component* c = r.Get(); c && c->created_ && !c->destroying_ && c->object_->active_in_hierarchy_)
            CallGuarded(*c, "OnAppQuit", [c] { c->OnAppQuit(); });
    DestroyPendingNow();
    DestroyAllNow();
}

}  // namespace engine
