/*
 * Keeps the scene tree consistent while objects are moved, switched and given components. World
 * poses are computed on demand by climbing parent_, whereas the active state and the scene number
 * are stored in the objects and pushed down to the children when they change. Changes to the tree
 * or the component list go through TouchTree, which restamps the ancestors, and the world is told
 * so that its own lists follow. Activation and message callbacks run in the middle of these
 * methods and may change the tree, so loops that call out go by index or over a copy.
 */
#include "engine/object.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_manager.h"
#include "engine/world.h"

namespace engine {

namespace {

std::uint64_t NextTreeStamp() {
    // Every change a tree stamp tells is a change of a switch too.
    handles::MoveSwitchStamp();
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

Object::Object(World* world, std::string name)
    : world_(world), name_(std::move(name)), tree_stamp_(NextTreeStamp()) {}

void Object::TouchTree() {
    // One stamp serves the whole chain up to the root, so an answer kept for an ancestor goes
    // stale with a change below it.
    const std::uint64_t stamp = NextTreeStamp();
    for (Object* o = this; o; o = o->parent_) o->tree_stamp_ = stamp;
}

Object::~Object() = default;

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct TagTable {
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> ids;
};

TagTable& Tags() {
    static TagTable table;
    return table;
}

}  // namespace

std::uint32_t TagId(std::string_view tag) {
    TagTable& t = Tags();
    if (auto it = t.ids.find(tag); it != t.ids.end()) return it->second;
    // Numbers start at 1, leaving 0 free for KnownTagId to mean an unknown tag; as no entry is
    // erased, the size never repeats a number.
    const auto id = static_cast<std::uint32_t>(t.ids.size() + 1);
    t.ids.emplace(std::string(tag), id);
    return id;
}

std::uint32_t KnownTagId(std::string_view tag) {
    const TagTable& t = Tags();
    const auto it = t.ids.find(tag);
    return it == t.ids.end() ? 0 : it->second;
}

void Object::SetTag(std::string tag) {
    if (tag == tag_) return;
    // Runs while tag_ and tag_id_ still name the old tag, as Tag runs after both name the new one.
    world_->Untag(this);
    tag_ = std::move(tag);
    tag_id_ = TagId(tag_);
    world_->Tag(this);
}

void Object::SetActive(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    PropagateActive(parent_ ? parent_->active_in_hierarchy_ : true);
}

void Object::PropagateActive(bool parent_active) {
    const bool now = parent_active && active_self_;
    // An unchanged result ends the walk: under an object switched off by itself, a parent's change
    // alters nothing further down.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    TouchTree();
    // The frame lists follow through each component's activation (World::ComponentActivated).
    if (destroying_) return;
    // By index, since a callback may add components and reallocate the vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (active_in_hierarchy_ != now) break;  // a callback switched us back
        Component* c = components_[i].get();
        if (now)
            world_->ComponentActivated(c);
        else
            world_->ComponentDeactivated(c);
    }
    if (!children_.empty()) PropagateToChildren();
}

void Object::PropagateToChildren() {
    // Callbacks may re-parent or add children, so walk a copy and skip those that have left.
    const auto children = children_;
    for (Object* c : children)
        if (c->parent_ == this) c->PropagateActive(active_in_hierarchy_);
}

bool Object::SetParent(Object* parent, bool keep_world_pose) {
    if (parent == parent_) return true;
    // IsChildOf counts the object itself, so this also refuses being its own parent; a cycle would
    // make the walks up parent_ endless.
    if (parent && (parent->IsChildOf(this) || parent->world_ != world_)) return false;
    glm::vec3 pos{}, scale{};
    glm::quat rot{};
    // The pose has to be read while the old parent still applies.
    if (keep_world_pose) {
        pos = Position();
        rot = Rotation();
        scale = LossyScale();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
        // The old ancestors need their stamp here, as the TouchTree below climbs the new chain
        // only.
        parent_->TouchTree();
    } else {
        world_->DetachRoot(this);
    }
    parent_ = parent;
    TouchTree();
    if (parent_) {
        parent_->children_.push_back(this);
        SetSceneRecursive(parent_->scene_);
    } else {
        world_->AttachRoot(this);
    }
    if (keep_world_pose) {
        SetPosition(pos);
        SetRotation(rot);
        glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3; an axis where the parent has 0
        // takes the world scale unchanged to avoid dividing by zero.
        for (int i = 0; i < 3; ++i) local_scale_[i] = ps[i] != 0.0f ? scale[i] / ps[i] : scale[i];
    }
    world_->ObjectMoved(this);
    // Comes last, so that activation callbacks see the new parent, scene and pose.
    PropagateActive(parent_ ? parent_->active_in_hierarchy_ : true);
    return true;
}

void Object::SetSceneRecursive(int scene) {
    scene_ = scene;
    for (Object* c : children_) c->SetSceneRecursive(scene);
}

int Object::SiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : world_->Roots();
    auto it = std::find(sib.begin(), sib.end(), this);
    return it == sib.end() ? -1 : static_cast<int>(it - sib.begin());
}

void Object::SetSiblingIndex(int index) {
    auto& sib = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end()) return;
    sib.erase(it);
    // The index counts the list without this object: moving A in [A, B, C] to 2 leaves [B, C],
    // then gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    if (parent_) parent_->TouchTree();
    world_->ObjectMoved(this);
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Object* Object::FindChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B" finds the same as "A/B".
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (Object* c : cur->children_)
            if (!c->destroying_ && c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    // A path with no names in it finds nothing rather than this object.
    return cur == this ? nullptr : const_cast<Object*>(cur);
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

glm::mat4 Object::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_);
    m *= glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

glm::mat4 Object::LocalToWorldMatrix() const {
    return parent_ ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Object::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Object::Position() const {
    if (!parent_) return local_position_;
    return glm::vec3(parent_->LocalToWorldMatrix() * glm::vec4(local_position_, 1.0f));
}

void Object::SetPosition(const glm::vec3& p) {
    local_position_ = parent_ ? glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
}

glm::quat Object::Rotation() const {
    return parent_ ? parent_->Rotation() * local_rotation_ : local_rotation_;
}

void Object::SetRotation(const glm::quat& r) {
    // The inverse cancels the parent in Rotation(), which multiplies parent by local.
    local_rotation_ = parent_ ? glm::inverse(parent_->Rotation()) * r : r;
}

// Multiplies axis by axis, so the shear that a rotated child gets under an unevenly scaled parent
// is not shown.
glm::vec3 Object::LossyScale() const { return parent_ ? parent_->LossyScale() * local_scale_ : local_scale_; }

glm::vec3 Object::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Object::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Object::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void* Object::FindComponent(const void* key, void* (*cast)(Component*)) const {
    Found& quick = quick_[QuickSlot(key)];
    // The quick slot can miss because another type shares it; found_ still has the answer for
    // every type asked since the last change.
    for (const Found& f : found_)
        if (f.type == key) {
            quick = f;
            return f.component;
        }
    void* out = nullptr;
    for (auto& c : components_)
        if (!c->destroying_)
            if (void* t = cast(c.get())) {
                out = t;
                break;
            }
    found_.push_back(Found{key, out});
    quick = found_.back();
    return out;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    if (!component || component->object_) return nullptr;
    Component* c = component.get();
    c->object_ = this;
    c->world_ = world_;
    component_callbacks_ |= c->callbacks_;
    components_.push_back(std::move(component));
    // A kept null for this type would otherwise hide the new component.
    ForgetFoundComponents();
    TouchTree();
    // Only a component with a per-frame or drawing callback joins a list.
    if (c->callbacks_ & Component::kListedCb) world_->ComponentAdded(c);
    if (destroying_) {
        c->destroying_ = true;
    } else if (active_in_hierarchy_) {
        world_->ComponentActivated(c);
    }
    return c;
}

void Object::SendMessage(std::string_view name, const MessageArg& arg) {
    if (!active_in_hierarchy_ || destroying_) return;
    const std::uint64_t key = Component::MessageKey(name);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroying_ && c->HasKey(key)) c->ReceiveKeyed(name, key, arg);
    }
}

void Object::BroadcastMessage(std::string_view name, const MessageArg& arg) {
    if (!active_in_hierarchy_ || destroying_) return;
    // A receiver may make this reference read as gone, in which case the children get nothing.
    Ref<Object> self(this);
    SendMessage(name, arg);
    if (!self) return;
    const auto children = children_;
    for (Object* c : children) c->BroadcastMessage(name, arg);
}

bool Object::IsKeptAlive() const { return scene_ == SceneManager::kKeepAliveScene; }

void Object::BeginNewLife() {
    life_domain_ = true;
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            world_->scheduler().ForgetOwner(c.get());
            c->NewLife();
        }
        o->NewLife();
        // Skipping a marked child leaves out its whole subtree; only the starting object is taken
        // whatever its mark.
        for (Object* ch : o->children_)
            if (!ch->life_domain_) stack.push_back(ch);
    }
}

// Gives the nearest marked object upwards, itself included, or the root when none is marked.
const Handled* Object::LifeDomain() const {
    const Object* o = this;
    while (!o->life_domain_ && o->parent_) o = o->parent_;
    return o;
}

void SendMessage(Object* obj, std::string_view name, const MessageArg& arg) {
    if (obj) obj->SendMessage(name, arg);
}
void BroadcastMessage(Object* obj, std::string_view name, const MessageArg& arg) {
    if (obj) obj->BroadcastMessage(name, arg);
}

}  // namespace engine
