#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/message_arg.h"
#include "engine/ref.h"

namespace engine {

class World;

// The number a tag is interned under (the same text, the same number, for the whole process);
// tags are compared by it where speed counts.
std::uint32_t TagId(std::string_view tag);
// The number of a tag that was interned already (an object carries it or did), else 0.
std::uint32_t KnownTagId(std::string_view tag);

// A scene object: name, active flag, tag, layer, a transform (parent, ordered children, local
// position/rotation/scale) and components. Made and owned by a World (World::CreateObject);
// destroyed by World::Destroy at the end of the frame.
class Object : public Handled {
public:
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    // The tag's interned number (TagId).
    std::uint32_t tag_id() const { return tag_id_; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return active_self_; }
    bool ActiveInHierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool active);
    bool IsBeingDestroyed() const { return destroying_; }

    // --- hierarchy ---
    Object* Parent() const { return parent_; }
    // Re-parents (nullptr: to the root). Keeps the world pose when keep_world_pose is set.
    // Refuses (returns false) a parent that is this object or one of its descendants.
    bool SetParent(Object* parent, bool keep_world_pose = true);
    const std::vector<Object*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Object* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped
    Object* Root() {
        Object* o = this;
        while (o->parent_) o = o->parent_;
        return o;
    }
    bool IsChildOf(const Object* ancestor) const;  // true for the object itself
    // A number that changes whenever something below this object (itself included) changes in a
    // way GetComponentsInChildren could tell: an object joins, leaves or moves among the children,
    // goes active or inactive in the hierarchy, starts being destroyed, or gains or loses a
    // component (or one starts being destroyed). Never 0, never given twice in a process: an
    // answer kept with the number is current while the number is the same.
    std::uint64_t TreeStamp() const { return tree_stamp_; }
    // Descendant by relative path "A/B/C" (inactive ones included); nullptr if absent.
    Object* FindChild(std::string_view path) const;
    // "Root/.../Name".
    std::string Path() const;

    // --- transform ---
    const glm::vec3& LocalPosition() const { return local_position_; }
    void SetLocalPosition(const glm::vec3& p) { local_position_ = p; }
    const glm::quat& LocalRotation() const { return local_rotation_; }
    void SetLocalRotation(const glm::quat& r) { local_rotation_ = r; }
    const glm::vec3& LocalScale() const { return local_scale_; }
    void SetLocalScale(const glm::vec3& s) { local_scale_ = s; }
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& r);
    glm::vec3 LossyScale() const;
    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 Forward() const;  // +Z
    glm::vec3 Right() const;    // +X
    glm::vec3 Up() const;       // +Y

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->callbacks_ = CallbackMaskOf<T>();
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(std::move(c))));
    }
    // Adds an already made component (keeps its callback bits); OnCreate runs at once on an
    // active object.
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The callback bits of every component ever added (a component's own bits decide).
    std::uint32_t ComponentCallbacks() const { return component_callbacks_; }

    // The first component of the type that is not being destroyed. The answers are kept by type
    // (a missing one too) until the component list changes or one of them starts being destroyed:
    // a battle asks each character for the same few components many times a step, and each
    // component passed over costs a failed cast. The last answer of each of a few slots (by the
    // type's address) is asked first: a sensed part of a character is asked for a dozen types.
    template <class T>
    T* GetComponent() const {
        const void* key = &typeid(T);
        const Found& quick = quick_[QuickSlot(key)];
        if (quick.type == key) return static_cast<T*>(quick.component);
        return static_cast<T*>(FindComponent(key, &CastTo<T>));
    }
    // For the world: the component list or a component's destruction mark changed.
    void ForgetFoundComponents() {
        found_.clear();
        quick_ = {};
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then the descendants depth first in child order. Inactive objects are skipped
    // unless include_inactive.
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const {
        T* found = nullptr;
        Walk(include_inactive, [&](const Object& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
        std::vector<T*> out;
        Walk(include_inactive, [&](const Object& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Self first, then the ancestors (inactive ones skipped unless include_inactive).
    template <class T>
    T* GetComponentInParent(bool include_inactive = false) const {
        for (const Object* o = this; o; o = o->parent_)
            if (include_inactive || o->active_in_hierarchy_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // --- named messages (nothing happens on an inactive object) ---
    void SendMessage(std::string_view name, const MessageArg& arg = {});
    // To this object and every active descendant, depth first.
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {});

    // --- scenes ---
    int SceneId() const { return scene_; }
    bool IsKeptAlive() const;

    // For pools, when the object is handed out again: the object, its descendants and their
    // components start a new life. References taken by their own tree keep working; every other
    // reference to them reads as gone from now on (see Handled), and the old life's routines and
    // delayed calls stop. A descendant that starts lives of its own (another pooled object
    // attached below) is left as it is. The object becomes the domain of its tree's lives.
    void BeginNewLife();
    // Makes the object the domain of its tree's lives without starting a new one (a pool marks
    // the objects it makes).
    void MarkLifeDomain() { life_domain_ = true; }
    bool IsLifeDomain() const { return life_domain_; }
    const Handled* LifeDomain() const override;

private:
    friend class World;
    Object(World* world, std::string name);

    // Visits self and descendants in hierarchy order; f returns false to stop.
    template <class F>
    bool Walk(bool include_inactive, F&& f) const {
        if (!include_inactive && !active_in_hierarchy_) return true;
        if (!f(*this)) return false;
        for (Object* c : children_)
            if (!c->Walk(include_inactive, f)) return false;
        return true;
    }
    void PropagateActive(bool parent_active);
    // The children's part of PropagateActive, out of line (most objects switched have none).
    [[gnu::noinline]] void PropagateToChildren();
    void SetSceneRecursive(int scene);
    // A new TreeStamp for this object and every ancestor.
    void TouchTree();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint32_t tag_id_ = 0;  // set by the world when it makes the object
    std::size_t tag_slot_ = 0;  // in the world's list of the objects with this tag
    std::uint32_t component_callbacks_ = 0;
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroying_ = false;
    bool life_domain_ = false;
    int scene_ = 0;
    std::size_t world_index_ = 0;  // slot in the world's object list
    Object* parent_ = nullptr;
    std::uint64_t tree_stamp_;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's answers by type (typeid's address), as the type's pointer.
    struct Found {
        const void* type = nullptr;
        void* component = nullptr;
    };
    static constexpr std::size_t kQuickSlots = 8;
    static std::size_t QuickSlot(const void* key) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >>
                                        61);
    }
    template <class T>
    static void* CastTo(Component* c) {
        return static_cast<void*>(dynamic_cast<T*>(c));
    }
    // The answer for the type of `key` (cast by `cast`): from the kept answers, else found now and
    // kept; either way it becomes its slot's quick answer.
    [[gnu::noinline]] void* FindComponent(const void* key, void* (*cast)(Component*)) const;
    mutable std::vector<Found> found_;
    mutable std::array<Found, kQuickSlots> quick_{};
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

bool Component::IsActiveAndEnabled() const {
    return object_ && enabled_ && !destroying_ && object_->ActiveInHierarchy();
}

// Null-safe forms.
void SendMessage(Object* obj, std::string_view name, const MessageArg& arg = {});
void BroadcastMessage(Object* obj, std::string_view name, const MessageArg& arg = {});

}  // namespace engine
