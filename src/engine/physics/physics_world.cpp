// The physics world's registration of colliders and rigid bodies and the placing of colliders from
// their objects' transforms into Bullet's world; the queries, the contact stage and the delivery
// of contacts and stays are in the other physics_world_*.cpp files.

#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/physics_world_place.h"
#include "engine/physics/rigid_body.h"
#include "engine/world.h"

namespace engine::physics {

namespace {

std::unique_ptr<btCollisionShape> MakeShape(ShapeKind kind, const glm::vec3& dims) {
    constexpr float kMin = 1e-4f;
    switch (kind) {
        case ShapeKind::kSphere:
            return std::make_unique<btSphereShape>(std::max(dims.x, kMin));
        case ShapeKind::kCapsule: {
            const float r = std::max(dims.x, kMin);
            const float h = dims.y * 2.0f;
            const int axis = static_cast<int>(dims.z);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ShapeKind::kBox: {
            const glm::vec3 half = glm::max(dims, glm::vec3(kMin));
            auto box = std::make_unique<btBoxShape>(Bt(half));
            box->setMargin(std::min(0.001f, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
    }
    return nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), bt_(std::make_unique<BulletWorld>()) {
    bt_->pair_filter.layers = &layers_;
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->pair_filter);
    bt_->broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&bt_->pair_watch);
    bt_->pair_watch.on_removed = [this](const btCollisionObject* o0, const btCollisionObject* o1) {
        Removed(o0, o1);
    };
    // Bounds are brought up to date by Place, for the colliders that moved.
    bt_->world.setForceUpdateAllAabbs(false);
    // Pairs are found when a collider's bounds leave their tree leaf, which is stretched ahead
    // along the motion by a half size: a collider walking on meets the tree every few steps,
    // one standing still never (instead of every moved collider against the tree each step).
    // The pair list is thus whole after each bounds change; the broad phase's round of upkeep
    // (FindContacts) only trims stale pairs and moves colliders whose bounds did not change in
    // the last round into its tree of standing ones. Moving back costs a fresh search with
    // unstretched bounds, so a round runs only after bounds changed, and a collider that moves
    // each frame while the steps run more often stays among the moving (KeepMoving).
    bt_->broadphase.m_deferedcollide = false;
    bt_->broadphase.setVelocityPrediction(1.0f);
    // A round trims the stale pairs (whose leaves no longer meet) among as many of the list as the
    // broad phase's searches found new pairs since the last round, and at least a hundredth of it
    // (not a tenth): a stale pair costs only its kept test while a side moves, less than looking a
    // tenth of the list over each round.
    bt_->broadphase.m_cupdates = 1;
}

PhysicsWorld::~PhysicsWorld() {
    const auto left = colliders_;
    for (Collider* c : left) Unregister(c);
    const auto bodies = bodies_;
    for (RigidBody* b : bodies) Unregister(b);
    bt_->pair_watch.on_removed = nullptr;  // the walk's records go before Bullet's world
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider* c) {
    if (!c || c->physics_) return;
    if (c->id_ == 0) c->id_ = next_id_++;
    c->epoch_ = next_epoch_++;
    c->physics_ = this;
    handles::MoveSwitchStamp();
    if (!c->body_) {
        c->body_ = std::make_unique<ColliderBody>();
        c->body_->object.setUserPointer(c);
        c->body_->object.setActivationState(DISABLE_DEACTIVATION);
        c->body_->object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    c->body_->epoch = c->epoch_;
    // Back since the last walk: its pairs found next must not pass for those it left with.
    if (c->body_->left_in == stage_ + 1) walk_.whole = true;
    c->body_->index = colliders_.size();
    colliders_.push_back(c);
    body_at_.push_back(c->body_.get());
    walk_.slots_of.resize(colliders_.size());
    Place(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c || c->physics_ != this) return;
    ColliderBody& body = *c->body_;
    if (body.in_world) {
        Leave(body);
        BoundsChanged(body);
    }
    body.in_world = false;
    const std::size_t i = body.index;
    Unlist(i);
    if (i + 1 != colliders_.size()) {
        colliders_[i] = colliders_.back();
        body_at_[i] = body_at_.back();
        body_at_[i]->index = i;
    }
    colliders_.pop_back();
    body_at_.pop_back();
    c->physics_ = nullptr;
    body.left_in = stage_ + 1;
    walk_.left = true;
    stays_current_ = false;  // the stays hold their sides' places: the last collider may take this one's
    handles::MoveSwitchStamp();
}

void PhysicsWorld::Unlist(std::size_t place) {
    std::vector<std::vector<std::uint32_t>>& slots_of = walk_.slots_of;
    if (walk_.whole || slots_of.size() != colliders_.size()) {
        walk_.whole = true;
        return;
    }
    // Its slots leave the lists; they read as holding other pairs (its pairs leave the broad
    // phase's list, and another collider's object may later take the place of its own).
    for (const std::uint32_t k : slots_of[place]) {
        walk_.unlisted.push_back(k);
        const auto [b0, b1] = walk_.bodies[k];
        Drop(slots_of[b0 == place ? b1 : b0], k);
        if (walk_.every[k]) Drop(walk_.always, k);
        walk_.objects[k] = {nullptr, nullptr};
        walk_.bodies[k] = {kNone, kNone};
        walk_.every[k] = 0;
    }
    slots_of[place].clear();
    // The last collider's slots go with it to the place.
    const std::size_t last = colliders_.size() - 1;
    if (place != last) {
        std::swap(slots_of[place], slots_of[last]);
        for (const std::uint32_t k : slots_of[place]) {
            auto& [b0, b1] = walk_.bodies[k];
            if (b0 == last) b0 = place;
            if (b1 == last) b1 = place;
        }
    }
    slots_of.pop_back();
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (!c || c->physics_ != this) return;
    c->body_->dims = glm::vec3(-1.0f);  // rebuilt at once
    Place(c);
}

void PhysicsWorld::Register(RigidBody* b) {
    if (b && std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) {
        bodies_.push_back(b);
        ++bodies_version_;
    }
}

void PhysicsWorld::Unregister(RigidBody* b) {
    auto it = std::find(bodies_.begin(), bodies_.end(), b);
    if (it != bodies_.end()) {
        bodies_.erase(it);
        ++bodies_version_;
    }
}

// ---------------------------------------------------------------- placing

namespace {

bool Uniform(const glm::vec3& s) { return s.x == s.y && s.y == s.z; }

// The world pose of a point in the object's space, the object's world rotation and scale, in one
// walk of the object chain that keeps it in the body (see ChainUnchanged; a chain deeper than
// the body holds is kept as not known). With uniform scales along the chain (no shear) this
// composes position, rotation and scale level by level, else it goes through the matrices.
void PlaceChain(ColliderBody& body, const Object& o, const glm::vec3& local, glm::vec3* pos, glm::quat* rot,
                glm::vec3* scale) {
    glm::vec3 p = local;
    glm::quat r = o.LocalRotation();
    glm::vec3 sc = o.LocalScale();
    bool uniform = true;
    int depth = 0;
    for (const Object* at = &o; at; at = at->Parent(), ++depth) {
        const glm::vec3& level_scale = at->LocalScale();
        if (depth < ColliderBody::kChain)
            body.chain[depth] = PlacedLevel{at, at->LocalPosition(), at->LocalRotation(), level_scale};
        uniform = uniform && Uniform(level_scale);
        if (!uniform) continue;
        p = at->LocalPosition() + at->LocalRotation() * (level_scale * p);
        if (at != &o) {
            r = at->LocalRotation() * r;
            sc = level_scale * sc;
        }
    }
    body.chain_depth = depth <= ColliderBody::kChain ? depth : 0;
    if (!uniform) {
        *pos = glm::vec3(o.LocalToWorldMatrix() * glm::vec4(local, 1.0f));
        *rot = o.Rotation();
        *scale = o.LossyScale();
        return;
    }
    *pos = p;
    *rot = r;
    *scale = sc;
}

// Whether the two hold the same bits in x, y and z.
bool SameXyz(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, sizeof(btScalar) * 3) == 0;
}

// Whether the kept tests of the object's pairs (see KeptTouch) read of it at the pose what they
// read at its pose now: a sphere's centre (Bullet's sphere-sphere test reads the centres alone)
// or a capsule's centre and axis (the ends of its segment).
bool ReadAsBefore(const btCollisionObject& o, const btTransform& pose) {
    const btTransform& now = o.getWorldTransform();
    if (!SameXyz(now.getOrigin(), pose.getOrigin())) return false;
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) return true;
    if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const int axis = static_cast<const btCapsuleShape*>(shape)->getUpAxis();
    return SameXyz(now.getBasis().getColumn(axis), pose.getBasis().getColumn(axis));
}

}  // namespace

bool PhysicsWorld::PlaceAnew(Collider* c) {
    ColliderBody& body = *c->body_;
    const Object& o = c->object();
    glm::vec3 pos, scale;
    glm::quat rot;
    PlaceChain(body, o, c->center(), &pos, &rot, &scale);
    const glm::vec3 dims = c->WorldDims(scale);
    const bool refilter = body.layer != o.layer() || body.trigger != c->is_trigger();
    const bool reshape = dims != body.dims || !body.shape;
    if (!reshape && !refilter && body.in_world && pos == body.position && rot == body.rotation) return false;
    if (reshape || refilter) {
        // Its pairs are made anew, in slots the next walk finds changed.
        if (body.in_world) Leave(body);
        body.in_world = false;
        if (reshape) {
            body.shape = MakeShape(c->kind(), dims);
            body.dims = dims;
            body.object.setCollisionShape(body.shape.get());
        }
        body.layer = o.layer();
        body.trigger = c->is_trigger();
        body.object.setUserIndex(body.layer);
        body.object.setUserIndex2(body.trigger ? 1 : 0);
    }
    body.position = pos;
    body.rotation = rot;
    btTransform t;
    t.setOrigin(Bt(pos));
    t.setRotation(Bt(rot));
    if (!body.in_world || !ReadAsBefore(body.object, t)) body.reread = true;
    body.object.setWorldTransform(t);
    body.revised = true;
    body.segment.stale = true;
    if (!body.in_world) {
        Join(body);
        body.in_world = true;
    } else {
        bt_->world.updateSingleAabb(&body.object);
    }
    BoundsChanged(body);
    return true;
}

void PhysicsWorld::Join(ColliderBody& body) {
    bt_->world.addCollisionObject(&body.object);
    if (std::vector<ColliderBody*>* listed = LayerList(body)) {
        body.layer_place = listed->size();
        listed->push_back(&body);
    }
}

void PhysicsWorld::Leave(ColliderBody& body) {
    // Every pair of its proxy leaves the broad phase's list: the slots of its pairs as last walked
    // are noted at once (Removed passes over them).
    if (body.index < walk_.slots_of.size()) {
        const std::vector<std::uint32_t>& slots = walk_.slots_of[body.index];
        walk_.gaps.insert(walk_.gaps.end(), slots.begin(), slots.end());
    }
    leaving_ = &body.object;
    // Bullet's removal of the object frees the tests of its pairs in one walk of the pair list,
    // then removes them in another (destroying the proxy, each test freed as its pair goes): the
    // proxy is destroyed first, so that the removal only takes the object out of the world's list.
    if (btBroadphaseProxy* proxy = body.object.getBroadphaseHandle()) {
        bt_->broadphase.destroyProxy(proxy, &bt_->dispatcher);
        body.object.setBroadphaseHandle(nullptr);
    }
    bt_->world.removeCollisionObject(&body.object);
    leaving_ = nullptr;
    if (std::vector<ColliderBody*>* listed = LayerList(body)) {
        (*listed)[body.layer_place] = listed->back();
        (*listed)[body.layer_place]->layer_place = body.layer_place;
        listed->pop_back();
    }
}

std::vector<ColliderBody*>* PhysicsWorld::LayerList(const ColliderBody& body) {
    // The layer Bullet's object holds (the one queries read), kept while it is in the world.
    const int layer = body.object.getUserIndex();
    return Layers::MaskOf(layer) != 0 ? &on_layer_[static_cast<std::size_t>(layer)] : nullptr;
}

void PhysicsWorld::BoundsChanged(ColliderBody& body) {
    body.moved_in = round_;
    bounds_changed_ = true;
}

void PhysicsWorld::KeepMoving(ColliderBody& body) {
    // Bullet moves the colliders whose bounds it was not given in the last round to its tree of
    // standing ones; the same bounds given again keep them in the moving tree, without a search.
    btBroadphaseProxy* proxy = body.object.getBroadphaseHandle();
    if (!body.in_world || !proxy) return;
    const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
    bt_->broadphase.setAabb(proxy, lo, hi, &bt_->dispatcher);
}

void PhysicsWorld::SyncTransforms() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) Place(colliders_[i]);
}

}  // namespace engine::physics
