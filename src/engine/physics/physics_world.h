#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/contact.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast_hit.h"
#include "engine/ref.h"
#include "engine/world_system.h"

struct btBroadphasePair;
class btCollisionObject;

namespace engine {
class Component;
}

namespace engine::physics {

class Collider;
class PhysicsWorld;
class RigidBody;
struct BulletWorld;
struct ColliderBody;
struct Touch;

// A trigger pair in contact: `a` is the trigger (the lower id when both are triggers).
struct ContactPair {
    std::uint64_t id_a = 0, id_b = 0;
    std::uint64_t epoch_a = 0, epoch_b = 0;
    Ref<Collider> a, b;
    glm::vec3 point{0.0f};
};

// Rays that all lie in one box (a melee swing's fan): the broad phase is asked once for the
// box (PhysicsWorld::BatchRays), and each RaycastAll of the batch tests only what it found there, giving
// the answer of PhysicsWorld::RaycastAll (a ray that leaves the box is asked of the whole
// broad phase). A batch holds while no collider is placed, added or removed.
class RayBatch {
public:
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float max_distance, const std::function<bool(const Collider&)>& skip);
    // Leaves out, for the rest of the batch, the colliders `skip` passes over: for rays whose skip
    // passes them over too (a swing's own body, the bodies it struck), which then need not look at
    // them. With none left a ray inside the box hits nothing, at once.
    void PassOver(const std::function<bool(const Collider&)>& skip);

private:
    friend class PhysicsWorld;
    // The batch's proxies when the segment lies in its box, else none.
    const std::vector<const void*>* Listed(const glm::vec3& origin, const glm::vec3& end) const;
    PhysicsWorld* physics_ = nullptr;
    std::uint32_t mask_ = Layers::kAll;
    QueryTriggers triggers_ = QueryTriggers::kUseGlobal;
    glm::vec3 lo_{0.0f}, hi_{0.0f};
    std::vector<const void*> proxies_;  // the broad phase's proxies met, on the mask's layers
};

// Collision of one world on Bullet's collision world (broad phase, shapes, narrow phase, ray and
// shape tests; no dynamics). Colliders and rigid bodies register themselves while active and
// enabled. Each physics step, after the OnPhysicsStep of every component and system:
//   the ballistic bodies move (OnPhysicsStep), then (OnContacts) every collider is placed from its
//   object's transform and the trigger contacts are found and delivered: exits, then enters, each
//   ordered by (trigger id, other id), then stays, by trigger id, each trigger's stays in the order
//   of the other ids turned round to start at a place that changes from step to step (StayTurn);
//   each goes to the components of both colliders' objects (enabled components of active objects;
//   none that was destroyed meanwhile).
// A trigger's stays start at another place each step because a receiver may gate them with one
// countdown shared by all of them (Component::ContactStayDue), due at one stay of the step: in a
// fixed order, a countdown whose period in stays is a multiple of the number inside falls due on
// the same collider at every check, and the others are never heard again while they stay.
// A collider switched off, deactivated, destroyed or returned to a pool leaves its contacts: the
// exit is delivered in the next contact stage (to a side still there). One switched on or moved
// inside a trigger enters in the next contact stage. A stay follows from the second step inside.
//
// Queries see the colliders where the last contact stage (or SyncTransforms, or their
// registration) put them, and answer in a stable order: distance, then collider id.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Layers& layers() { return layers_; }
    const Layers& layers() const { return layers_; }

    // Whether queries see triggers by default (kUseGlobal).
    bool queries_hit_triggers() const { return queries_hit_triggers_; }
    void set_queries_hit_triggers(bool v) { queries_hit_triggers_ = v; }
    const glm::vec3& gravity() const { return gravity_; }
    void set_gravity(const glm::vec3& g) { gravity_ = g; }

    // --- queries (direction need not be unit length; a zero direction hits nothing) ---
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr,
                 float max_distance = kInfinity, std::uint32_t layer_mask = Layers::kAll,
                 QueryTriggers triggers = QueryTriggers::kUseGlobal);
    bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float max_distance = kInfinity,
                 std::uint32_t layer_mask = Layers::kAll,
                 QueryTriggers triggers = QueryTriggers::kUseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, max_distance, layer_mask, triggers);
    }
    // Every collider the ray crosses (one hit each, the first point), nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float max_distance = kInfinity,
                                       std::uint32_t layer_mask = Layers::kAll,
                                       QueryTriggers triggers = QueryTriggers::kUseGlobal);
    // The same, without testing the colliders for which `skip` is true (they are never hit).
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float max_distance, std::uint32_t layer_mask, QueryTriggers triggers,
                                       const std::function<bool(const Collider&)>& skip);
    // The rays of a batch lying in the box lo..hi (see RayBatch).
    RayBatch BatchRays(const glm::vec3& lo, const glm::vec3& hi, std::uint32_t layer_mask,
                       QueryTriggers triggers = QueryTriggers::kUseGlobal);
    // A sphere swept from origin along direction; colliders it starts inside are not hit.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    RaycastHit* hit = nullptr, float max_distance = kInfinity,
                    std::uint32_t layer_mask = Layers::kAll,
                    QueryTriggers triggers = QueryTriggers::kUseGlobal);
    std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float max_distance = kInfinity,
                                          std::uint32_t layer_mask = Layers::kAll,
                                          QueryTriggers triggers = QueryTriggers::kUseGlobal);
    // Colliders touching or inside the shape, by collider id.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         std::uint32_t layer_mask = Layers::kAll,
                                         QueryTriggers triggers = QueryTriggers::kUseGlobal);
    // A capsule between the centres of its two end spheres.
    std::vector<Collider*> OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                          std::uint32_t layer_mask = Layers::kAll,
                                          QueryTriggers triggers = QueryTriggers::kUseGlobal);
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& half_extents,
                                      const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                      std::uint32_t layer_mask = Layers::kAll,
                                      QueryTriggers triggers = QueryTriggers::kUseGlobal);

    // Places every registered collider from its object's transform now.
    void SyncTransforms();

    std::size_t ColliderCount() const { return colliders_.size(); }
    // Trigger pairs in contact after the last contact stage, by (trigger id, other id).
    std::vector<ContactPair> Contacts() const;
    // Where the `count` stays of a trigger start in their order by the other's id, in the
    // trigger's contact stage with stays after `before` such stages (since the collider was made):
    // a mix of that count, so that for any period a countdown shared by the stays falls due on
    // each of them in turn as it were at random, the same in every run.
    static std::size_t StayTurn(std::uint64_t before, std::size_t count);

    void OnPhysicsStep() override;
    void OnContacts() override;

    // --- used by Collider and RigidBody ---
    void Register(Collider* c);
    void Unregister(Collider* c);
    void ShapeChanged(Collider* c);
    void Register(RigidBody* b);
    void Unregister(RigidBody* b);

private:
    friend class RayBatch;
    struct Event {
        enum Kind : std::uint32_t { kExit, kEnter, kStay } kind;
        std::uint32_t pair;  // index into pairs_ while delivering
        // A stay's sides: its colliders' places in colliders_ (and sides_) as live_ has them.
        std::uint32_t ia = 0, ib = 0;
    };

    struct PairKey {
        std::uint64_t id_a, id_b;
        std::uint32_t slot;   // in the broad phase's pair list, and of its touch (touches are by slot)
        std::uint32_t place;  // where pairs_ holds the pair (kNoPlace: not held yet)
    };
    static constexpr std::uint32_t kNoPlace = static_cast<std::uint32_t>(-1);

    // What a Ref taken at some moment holds of a collider.
    struct Seen {
        std::uint32_t index, generation, life;
        // `outside`: no component's code runs (handles::Running() is none).
        static Seen Of(const Collider* c, bool outside);
        bool Still(const Collider* c) const;
        bool operator==(const Seen&) const = default;
    };

    // A pair found in this contact stage, with its colliders as found and their places in
    // colliders_ (and so in sides_).
    struct LivePair {
        Collider* a;
        Collider* b;
        std::uint32_t ia, ib;
    };

    // A registered collider as the contact stage sees it, by its place in colliders_ at the
    // stage's start: what a Ref taken then holds of it and its registration then (set as the
    // stage starts), and whether it is still that one and what its object hears of stays (looked
    // up again once a switch moved: handles::SwitchStamp). What its switches give is kept from
    // stage to stage while the side and the stamp stand; its receiver's countdown is asked in
    // each stage.
    struct alignas(64) Side {
        // What each stage's walk of the colliders reads of every side, in its first line.
        Collider* collider = nullptr;
        Seen seen{};
        bool ok = false;       // the one seen, registered as then and not being destroyed
        bool hears = false;    // a component of its object may take stays
        bool quiet = false;    // its object has at most one component that hears stays
        bool counted = false;  // quiet, and its receiver (if any) has a countdown
        std::uint64_t epoch = 0;
        std::uint64_t stamp = 0;     // the switch stamp when looked up (0: not since it was taken, or its
                                     // receiver's countdown is to be asked again)
        std::uint64_t switched = 0;  // the switch stamp when its switches were read (0: not yet)
        Component* receiver = nullptr;
        std::uint32_t index = 0;  // the receiver's place in its object's list
        // As a trigger: how many of its stays in a row its last run met (the next run's length
        // as a guess, checked before it is used).
        std::uint32_t run = 0;
        StayCountdown countdown;  // the receiver's gate, where it is a countdown
    };

    // Places the collider; true when Bullet's object got new bounds or joined the broad phase.
    bool Place(Collider* c);
    bool Place(Collider* c, const ColliderBody& body);  // the collider's own body
    // Place for a collider that moved or changed since it was last placed (or was never placed).
    bool PlaceAnew(Collider* c);
    // Bullet's object got new bounds, or joined or left the broad phase.
    void BoundsChanged(ColliderBody& body);
    // Bullet's object joins or leaves Bullet's world, and the colliders listed on its layer.
    void Join(ColliderBody& body);
    void Leave(ColliderBody& body);
    // The list of the layer Bullet's object is on (none for a layer out of range).
    std::vector<ColliderBody*>* LayerList(const ColliderBody& body);
    // Keeps a collider in the broad phase's tree of moving ones through the next round.
    void KeepMoving(ColliderBody& body);
    void Refilter(Collider* c);
    bool SeesTriggers(QueryTriggers t) const;
    std::vector<Collider*> Overlap(const void* shape, const glm::vec3& pos, const glm::quat& rot,
                                   std::uint32_t mask, QueryTriggers triggers);
    // RaycastAll, through the batch's proxies when it is given.
    std::vector<RaycastHit> RaycastAllOf(const glm::vec3& origin, const glm::vec3& direction,
                                         float max_distance, std::uint32_t layer_mask, QueryTriggers triggers,
                                         const std::function<bool(const Collider&)>& skip,
                                         const RayBatch* batch);
    std::vector<RaycastHit> Sweep(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                  float max_distance, std::uint32_t mask, QueryTriggers triggers, bool all);
    // What FindContacts found: the pairs are exactly those pairs_ holds, with the same
    // registrations (all stay; live_ is set); pairs_ and live_ were brought to the pairs found
    // (exits_ holds those that left, entered_ the places in keys_ of those that came); or keys_
    // is the pairs found, to be compared with pairs_.
    enum class Found { kAllStay, kPatched, kSorted };
    // Finds the touching pairs (keys_ in delivery order).
    Found FindContacts();
    // After a partial walk: brings keys_ to the pairs found from the slots changed, and pairs_
    // and live_ with them when `pairs_current`; true when the same pairs were found (only slots
    // moved), so that nothing changed but their slots.
    bool PatchKeys(bool pairs_current);
    // Moves the stretches of a list that follows keys_ as PatchKeys moves those of keys_ (to
    // `count` entries), and puts added(e) at the e-th place entered.
    template <class T, class Added>
    void Patch(std::vector<T>& list, std::size_t count, const Added& added) const;
    static LivePair LiveOf(const Touch& t);
    static ContactPair PairOf(const PairKey& key, const Touch& t);
    // Delivery order: by the trigger's id, then the other's.
    static bool ByIds(const PairKey& x, const PairKey& y) {
        return x.id_a != y.id_a ? x.id_a < y.id_a : x.id_b < y.id_b;
    }
    // The narrow phase's answer for one slot of the broad phase's list (the touch by slot), where
    // `keepable` is what the slot's record says (the pair's answer may be kept: Walk::every unset).
    std::pair<std::uint64_t, std::uint64_t> TouchAt(btBroadphasePair& pair, bool keepable, Touch& t);
    // A partial walk's answer for a slot (its touching pair's ids): noted in changes_ where it
    // changed, and the slot listed in walk_.walked where it touches.
    void Note(std::size_t k, std::pair<std::uint64_t, std::uint64_t> ids);
    // A partial walk over the slots (of the broad phase's list `pairs`) not walked yet in this
    // stage, those of a collider placed anew since its pairs were last walked or those whose test
    // runs every step: each one's answer (as TouchAt gives it) is noted.
    void WalkSlots(btBroadphasePair* pairs, const std::vector<std::uint32_t>& slots);
    // Lists each collider's slots and the slots tested every step from the slots' records.
    void IndexSlots();
    // Adds a slot's record to those lists, or takes it out of them.
    void Index(std::size_t k);
    void Unindex(std::size_t k);
    static void Drop(std::vector<std::uint32_t>& slots, std::size_t k);
    // A collider at the place leaves: its slots leave the lists, and the last collider's slots
    // go with it to the place (or, with the lists not kept, the next walk is whole).
    void Unlist(std::size_t place);
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Lists in walk_.changed the slots that may hold another pair than when the list was last
    // walked (before: its size then), from what the broad phase reported since; false when the
    // reports do not add up to the list as it is.
    bool ReportedSlots(std::size_t before, std::size_t slots);
    // The broad phase removes the pair of the two objects: its slot as last walked is noted
    // (by Leave, for the pairs of the object leaving).
    void Removed(const btCollisionObject* o0, const btCollisionObject* o1);
    // Puts keys_ in delivery order again after some slots of the broad phase's pair list changed.
    void Resort(std::size_t slots);
    // The pairs held in pairs_ (its places less the free ones).
    std::size_t Held() const { return pairs_.size() - free_.size(); }
    // A place in pairs_ and live_ for a pair that came.
    std::uint32_t TakePlace();
    // The pairs found, as contact pairs in delivery order.
    void Sorted(std::vector<ContactPair>& out) const;
    // A stay for each pair of keys_, in delivery order: patched with keys_ where a partial walk
    // found pairs_ current, else made again after keys_ changed or a collider left colliders_
    // (the places of its stays' sides moved).
    std::vector<Event>& Stays();
    // The stays to deliver, each trigger's turned to start where StayTurn says: of `stays` (n),
    // leaving out those at the places `skip` lists (ascending; the pairs that entered, which stay
    // from the next stage on); held in turned_ until the next stage.
    const std::vector<Event>& Turned(const Event* stays, std::size_t n, const std::vector<std::size_t>* skip);
    // Turns each trigger's stays of stays[0, n) (a trigger's stays lie together) in place.
    void Turn(Event* stays, std::size_t n);
    // The stay of the pair at a place of pairs_ (live_ set).
    Event StayOf(std::uint32_t place) const {
        const LivePair& live = live_[place];
        return Event{Event::kStay, place, live.ia, live.ib};
    }
    void DropSwitchedOff(std::size_t current_count);
    // Delivers the events in their order (the exits, then the enters, then the stays, each in
    // delivery order; the stays may come in stretches, each delivered as it would be among the rest).
    void Deliver(const Event* events, std::size_t n);
    // The side at a place of sides_, looked up again where a switch moved since.
    Side& SideAt(std::uint32_t place) {
        Side& side = sides_[place];
        if (side.stamp != handles::SwitchStamp()) LookUp(place);
        return side;
    }
    void LookUp(std::uint32_t place);
    // The switch stamp once the side at a place is looked up at `stamp` (where it was not, the
    // look-up ran a component's code: the stamp is read again).
    std::uint64_t LookedUp(std::uint32_t place, std::uint64_t stamp) {
        if (sides_[place].stamp == stamp) return stamp;
        LookUp(place);
        return handles::SwitchStamp();
    }
    // The pair's colliders, or nullptr where a Ref taken as the stage started would read as gone.
    Collider* SideA(const LivePair& live) const;
    Collider* SideB(const LivePair& live) const;
    // The side's gate asked for one stay (through its countdown where it has one), and a gate
    // without a countdown asked for the next `n` up to the first due one (how many passed).
    static bool Due(const Side& side, const StayCountdown& countdown);
    static std::size_t Passed(const Side& side, std::size_t n);
    // Delivers a due stay to one side of a quiet pair (its receiver hears it, then the
    // components after it as the whole path has them).
    void StayTo(Collider* to, const Side& side, Collider* other, const glm::vec3& point);
    // Delivers the quiet stays that start at `events` (of `n`, all stays: they come last), run by run, each
    // run taken up as Deliver would take it up where the last one stopped; the number delivered (0: the first
    // needs the whole path).
    std::size_t QuietStays(const Event* events, std::size_t n);
    // Delivers the quiet stays of one trigger from events[from] (a stay of a pair found in this
    // stage, still held); where it stopped: past the trigger's stays, or at the first that needs
    // the whole path (`from`: the first). A stay is quiet when both sides are still there and
    // each side's object has at most one component that hears stays.
    std::size_t QuietRun(const Event* events, std::size_t from, std::size_t n);
    // Where the stays of the trigger of events[from] end in events[0, n) (a trigger's stays lie
    // together): its side's guess where that holds (the last of the guessed stays is the
    // trigger's, the next one is not), else found by walking them (the guess kept for the next).
    std::size_t RunEnd(const Event* events, std::size_t from, std::size_t n);
    // The quiet stays of the trigger of `side_a` (looked up: still there and quiet; `a` its
    // collider; events[i, n) are all its stays there) from events[i] up to the first handler after which the
    // side is to be looked up again (one after which a switch moved, or one no countdown called for): true
    // with `i` past the stay heard, false with `i` where they stopped. The trigger's gate is asked once for
    // each stretch of stays whose other side hears none.
    bool QuietUpToHandler(const Event* events, std::size_t& i, std::size_t n, Collider* a,
                          const Side& side_a);
    // A stay due at the trigger's gate: the trigger's side hears it, then the other side.
    void DueStay(const Event& e, Collider* a, const Side& side_a);
    // The other side after the trigger's handler ran: read again (a handler may destroy), and by
    // the whole path, as the handler may have changed what it hears.
    void OtherAfter(const LivePair& live, const glm::vec3& point);

    Layers layers_;
    bool queries_hit_triggers_ = true;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<BulletWorld> bt_;
    std::vector<Collider*> colliders_;    // by registration
    std::vector<ColliderBody*> body_at_;  // beside colliders_: each one's body
    // The colliders in Bullet's world by their layer there, in no order (see ColliderBody::layer_place).
    std::array<std::vector<ColliderBody*>, Layers::kCount> on_layer_;
    std::vector<RigidBody*> bodies_;
    std::vector<RigidBody*> stepping_;  // the copy walked by a step
    std::uint64_t bodies_version_ = 0;  // moves on with each change of bodies_
    // The pairs in contact, each at the place it took as it came (keys_ gives their delivery
    // order). A pair that leaves frees its place (id_a 0), for the next one that comes; live_ is
    // beside them. While delivering, the pairs that left follow the places.
    std::vector<ContactPair> pairs_;
    std::vector<std::uint32_t> free_;  // the places of pairs_ that hold no pair
    // Scratch lists of the contact stage, kept to spare allocations.
    std::vector<ContactPair> now_, exits_;
    std::vector<char> matched_;  // per place of pairs_: found again (while sorting anew)
    // The touching pairs in delivery order. At the end of a stage each key's place holds its pair
    // or, where a handler dropped it, none; every pair held is at a key's place.
    std::vector<PairKey> keys_;
    // Per slot of the broad phase's pair list: the touching pair's ids ({0, 0}: none), in this
    // stage and the last one; and the touch found there.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> slot_ids_, last_slot_ids_;
    // What the walk of the broad phase's pairs keeps from stage to stage (see FindContacts).
    struct Walk {
        bool whole = true;          // the next walk goes over every slot
        bool left = false;          // colliders left since the last walk
        bool renewed = false;       // colliders began a new life since the last walk
        std::uint64_t changes = 0;  // the pair list's changes when last walked
        // Each collider's slots (in no order), by its place in colliders_.
        std::vector<std::vector<std::uint32_t>> slots_of;
        // Per slot: the pair's objects (a collider keeps its own while registered, where a proxy
        // made anew may take the freed place of another's), its colliders' places (kNone: not
        // both colliders) and whether its test runs every step.
        std::vector<std::pair<const void*, const void*>> objects;
        std::vector<std::pair<std::size_t, std::size_t>> bodies;
        std::vector<char> every;
        std::vector<std::size_t> changed;     // slots holding another pair than when last walked
        std::vector<std::uint32_t> unlisted;  // slots of the colliders that left since the last walk
        std::vector<std::uint32_t> gaps;      // slots, as last walked, of the pairs removed since
        std::vector<std::uint32_t> always;    // slots whose test runs every step (in no order)
        std::vector<std::size_t> moved;       // places of the colliders placed anew that are reread
        std::vector<std::uint64_t> stamp;     // per slot: the stage that walked it
        std::vector<std::size_t> walked;      // the touching slots walked in this stage
        std::vector<std::uint32_t> place_of;  // per touching slot: its pair's place in pairs_
        bool keys_same = false;               // this stage found the last one's pairs, colliders and lives
        bool pairs_current = false;           // pairs_ holds the pairs found, as found (none dropped)
    } walk_;
    std::vector<PairKey> fresh_, merged_;  // scratch of Resort
    // A slot whose touching pair's ids changed in a partial walk ({0, 0}: none).
    struct SlotChange {
        std::size_t slot;
        std::pair<std::uint64_t, std::uint64_t> was, now;
    };
    std::vector<SlotChange> changes_;
    // Scratch of PatchKeys.
    std::vector<PairKey> removed_, added_;
    std::vector<std::size_t> entered_;  // places in keys_ of the pairs that entered
    std::vector<std::size_t> gone_at_;  // last stage's places in keys_ of the pairs that left
    // A stretch of keys_ that PatchKeys moves: keys_[from, from + n) go to [to, to + n).
    struct Stretch {
        std::size_t from, to, n;
    };
    std::vector<Stretch> stretches_;
    std::vector<LivePair> live_;  // beside pairs_' places (set by each stage, read while delivering)
    std::vector<Side> sides_;     // by place in colliders_ at the stage's start
    // Beside sides_: the switch stamp of the look-up that found the side plain (still there and
    // counted, without a receiver: as the other side of a stay it only lowers the trigger's
    // countdown), else 0.
    std::vector<std::uint64_t> plain_at_;
    std::vector<Event> events_, delivery_;
    std::uint64_t heard_ = 0;  // the contact handlers called (gates not counted)
    std::size_t dropped_ = 0;  // pairs marked with id 0 while delivering
    std::uint64_t stage_ = 0;  // contact stages run
    std::uint64_t next_id_ = 1;
    std::uint64_t next_epoch_ = 1;
    std::uint64_t matrix_version_ = 0;
    // The broad phase's rounds of upkeep, and whether any bounds changed since the last one.
    std::uint64_t round_ = 1;
    bool bounds_changed_ = false;
    // Placed in this contact stage unmoved, with bounds changed in the last round.
    std::vector<ColliderBody*> still_;
    const btCollisionObject* leaving_ = nullptr;  // Bullet's object that Leave takes out

    // What Stays gives, and whether it follows keys_ as it stands.
    std::vector<Event> stays_;
    bool stays_current_ = false;
    std::vector<Event> turned_;  // what Turned gives
};

}  // namespace engine::physics
