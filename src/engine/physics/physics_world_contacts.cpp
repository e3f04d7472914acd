// The physics world's step and contact stage: the ballistic bodies move, every collider is placed,
// the broad phase's pairs are walked (wholly, or only the slots that may answer anew) through the
// narrow phase, and the touching pairs are brought into delivery order as exits, enters and stays,
// which physics_world_delivery.cpp delivers.

#include <algorithm>
#include <tuple>
#include <utility>

#include <btBulletCollisionCommon.h>

#include "engine/clock.h"
#include "engine/object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/kept_touch.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_place.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/touch.h"
#include "engine/physics/touch_dispatcher.h"
#include "engine/world.h"

namespace engine::physics {

void PhysicsWorld::OnPhysicsStep() {
    const float dt = world().clock().PhysicsStepSeconds();
    // A body's move may switch others off: walk a copy, and once the list changed, move only
    // those still in it.
    stepping_.assign(bodies_.begin(), bodies_.end());
    const std::uint64_t version = bodies_version_;
    for (RigidBody* b : stepping_)
        if (bodies_version_ == version || std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end())
            b->Step(dt, gravity_);
}

namespace {

// The narrow phase's answer for one slot of the broad phase's pair list into `t` (the trigger as
// `a`); the pair's ids, {0, 0} when it does not touch.
[[gnu::always_inline]] inline std::pair<std::uint64_t, std::uint64_t> IdsOf(bool touching, const Touch& t) {
    // Touches of colliders no longer registered are skipped.
    if (!touching || !t.a->IsRegistered() || !t.b->IsRegistered()) return {0, 0};
    return {t.a->id(), t.b->id()};
}

[[gnu::always_inline]] inline std::pair<std::uint64_t, std::uint64_t> TouchIds(
    btBroadphasePair& pair, bool keepable, btCollisionDispatcher& d, const btDispatcherInfo& info, Touch& t) {
    return IdsOf(TouchDispatcher::Answer(pair, keepable, d, info, t), t);
}

}  // namespace

std::pair<std::uint64_t, std::uint64_t> PhysicsWorld::TouchAt(btBroadphasePair& pair, bool keepable,
                                                              Touch& t) {
    return TouchIds(pair, keepable, bt_->dispatcher, bt_->world.getDispatchInfo(), t);
}

[[gnu::always_inline]] inline void PhysicsWorld::Note(std::size_t k,
                                                      std::pair<std::uint64_t, std::uint64_t> ids) {
    std::pair<std::uint64_t, std::uint64_t>& was = slot_ids_[k];
    if (ids != was) {
        changes_.push_back(SlotChange{k, was, ids});
        was = ids;
    }
    if (ids.first != 0) walk_.walked.push_back(k);
}

void PhysicsWorld::WalkSlots(btBroadphasePair* pairs, const std::vector<std::uint32_t>& slots) {
    // The walk of a moved collider's slots runs the narrow phase for most of them: its test is
    // compiled in. A keepable pair of these slots has a side that moved since its answer was found:
    // it is tested again without asking.
    btCollisionDispatcher& d = bt_->dispatcher;
    const btDispatcherInfo& info = bt_->world.getDispatchInfo();
    Touch* touches = bt_->touches.data();
    std::uint64_t* stamp = walk_.stamp.data();
    const char* every = walk_.every.data();
    for (const std::uint32_t k : slots) {
        if (stamp[k] == stage_) continue;
        stamp[k] = stage_;
        Touch& t = touches[k];
        const bool touching = every[k] ? TouchDispatcher::Test(pairs[k], d, info, t)
                                       : TouchDispatcher::AnswerMoved(pairs[k], d, t);
        Note(k, IdsOf(touching, t));
    }
}

void PhysicsWorld::IndexSlots() {
    walk_.always.clear();
    walk_.slots_of.resize(colliders_.size());
    for (std::vector<std::uint32_t>& slots : walk_.slots_of) slots.clear();
    for (std::size_t k = 0; k < walk_.bodies.size(); ++k) Index(k);
}

void PhysicsWorld::Index(std::size_t k) {
    const auto slot = static_cast<std::uint32_t>(k);
    if (walk_.every[k]) walk_.always.push_back(slot);
    const auto [b0, b1] = walk_.bodies[k];
    if (b0 == kNone) return;
    walk_.slots_of[b0].push_back(slot);
    walk_.slots_of[b1].push_back(slot);
}

void PhysicsWorld::Unindex(std::size_t k) {
    if (walk_.every[k]) Drop(walk_.always, k);
    const auto [b0, b1] = walk_.bodies[k];
    if (b0 == kNone) return;
    Drop(walk_.slots_of[b0], k);
    Drop(walk_.slots_of[b1], k);
}

void PhysicsWorld::Drop(std::vector<std::uint32_t>& slots, std::size_t k) {
    const auto at = std::find(slots.begin(), slots.end(), static_cast<std::uint32_t>(k));
    *at = slots.back();
    slots.pop_back();
}

void PhysicsWorld::Removed(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (o0 == leaving_ || o1 == leaving_) return;  // noted by Leave
    // Where the pair was when last walked, found among the slots of a side still listed (those of
    // a side that left are out of the lists and listed apart; both sides list the slot): the side
    // with fewer slots.
    const std::vector<std::uint32_t>* slots = nullptr;
    for (const btCollisionObject* o : {o0, o1}) {
        const Collider* c = ColliderOf(o);
        if (!c || c->physics_ != this || c->body_->index >= walk_.slots_of.size()) continue;
        const std::vector<std::uint32_t>& of = walk_.slots_of[c->body_->index];
        if (!slots || of.size() < slots->size()) slots = &of;
    }
    if (!slots) return;
    for (const std::uint32_t k : *slots) {
        const auto& objects = walk_.objects[k];
        if ((objects.first == o0 && objects.second == o1) || (objects.first == o1 && objects.second == o0))
            walk_.gaps.push_back(k);
    }
}

bool PhysicsWorld::ReportedSlots(std::size_t before, std::size_t slots) {
    const PairWatch& watch = bt_->pair_watch;
    if (watch.unnamed || watch.walked != before || watch.count != slots) return false;
    // Bullet adds a pair at the end of the list and fills a removed one's gap with the last pair:
    // a slot holds another pair than when walked only where a removed pair was (as walked, or in
    // a gap filled since) or from the fewest pairs the list held on.
    std::vector<std::size_t>& out = walk_.changed;
    out.insert(out.end(), walk_.gaps.begin(), walk_.gaps.end());
    out.insert(out.end(), walk_.unlisted.begin(), walk_.unlisted.end());
    for (std::size_t k = watch.fewest; k < slots; ++k) out.push_back(k);
    return true;
}

PhysicsWorld::Found PhysicsWorld::FindContacts() {
    std::vector<Touch>& touches = bt_->touches;
    // Bullet's collision pass without its bounds pass (Place keeps the bounds) and without the
    // persistent contact points: the narrow phase reports straight into `touches`.
    btOverlappingPairCache* cache = bt_->broadphase.getOverlappingPairCache();
    if (bounds_changed_) {
        for (ColliderBody* body : still_) KeepMoving(*body);
        bt_->broadphase.calculateOverlappingPairs(&bt_->dispatcher);
        bounds_changed_ = false;
        ++round_;
    }
    // The pairs in the list's order, as Bullet's own dispatch walks them (its walk removes none).
    btBroadphasePairArray& list = cache->getOverlappingPairArray();
    const std::size_t slots = static_cast<std::size_t>(list.size());
    // Outside component code (as the contact stage runs) every Ref holds its target's life.
    const bool outside = handles::Running() == nullptr;
    // The slots' records stand while no collider came back since it left (one that comes takes the next
    // place, one that leaves gives its place to the last one, and one whose shape or filter changed keeps its
    // place; the pairs they make or leave are in slots that changed). With the list as it was walked last,
    // only the slots of colliders that got a new transform or shape since (Bullet's update revision) can
    // answer anew, and of those only where the collider moved what its pairs' kept tests read of it (a
    // sphere's centre, a capsule's centre and axis: ColliderBody::reread), and the pairs whose test runs
    // every step. Where the broad phase added or removed pairs, the slots holding another pair than they
    // did are walked too, unless they are many. Such a partial walk notes each slot whose answer changed
    // (changes_); a whole one finds every answer anew.
    const bool listed = !walk_.whole && outside && walk_.objects.size() == slot_ids_.size();
    const bool list_same = walk_.changes == bt_->pair_watch.changes && slots == slot_ids_.size();
    const bool left = walk_.left, renewed = walk_.renewed;
    walk_.whole = false;
    walk_.left = walk_.renewed = false;
    walk_.changes = bt_->pair_watch.changes;
    walk_.walked.clear();
    changes_.clear();
    auto record = [&](std::size_t k) {
        // What the slot's pair is: its objects, its colliders' places and whether its test runs
        // every step.
        const btBroadphasePair& pair = list[static_cast<int>(k)];
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const Collider* c0 = ColliderOf(o0);
        const Collider* c1 = ColliderOf(o1);
        walk_.objects[k] = {o0, o1};
        walk_.every[k] = !c0 || !c1 || !Keepable(o0, o1);
        walk_.bodies[k] = c0 && c1 ? std::pair<std::size_t, std::size_t>{c0->body_->index, c1->body_->index}
                                   : std::pair<std::size_t, std::size_t>{kNone, kNone};
    };
    // A partial walk's answer for a slot, noted where it changed.
    auto answer = [&](std::size_t k) {
        Note(k, TouchAt(list[static_cast<int>(k)], !walk_.every[k], touches[k]));
    };
    bool patched = false;
    if (listed && !list_same) {
        const std::size_t before = slot_ids_.size();
        walk_.changed.clear();
        auto other_pair = [&](std::size_t k) {
            const btBroadphasePair& pair = list[static_cast<int>(k)];
            return walk_.objects[k] != std::pair<const void*, const void*>{pair.m_pProxy0->m_clientObject,
                                                                           pair.m_pProxy1->m_clientObject};
        };
        if (ReportedSlots(before, slots)) {
            // Of the slots that may hold another pair, those that do.
            std::vector<std::size_t>& changed = walk_.changed;
            std::sort(changed.begin(), changed.end());
            changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
            changed.erase(
                std::remove_if(changed.begin(), changed.end(),
                               [&](std::size_t k) { return k >= slots || (k < before && !other_pair(k)); }),
                changed.end());
        } else {
            for (std::size_t k = 0; k < std::min(before, slots); ++k)
                if (other_pair(k)) walk_.changed.push_back(k);
            for (std::size_t k = before; k < slots; ++k) walk_.changed.push_back(k);
        }
        patched = walk_.changed.size() * 4 <= slots;
        if (patched) {
            // The pairs of slots past the list's end left it (or moved into a gap).
            for (std::size_t k = slots; k < before; ++k) {
                if (slot_ids_[k].first != 0) changes_.push_back(SlotChange{k, slot_ids_[k], {0, 0}});
                Unindex(k);
            }
            touches.resize(slots);
            slot_ids_.resize(slots, {0, 0});
            walk_.stamp.resize(slots, 0);
            walk_.place_of.resize(slots, kNoPlace);
            walk_.objects.resize(slots);
            walk_.every.resize(slots);
            walk_.bodies.resize(slots);
            for (std::size_t k : walk_.changed) {
                if (k < before) Unindex(k);
                record(k);
                Index(k);
                walk_.stamp[k] = stage_;
                answer(k);
            }
        }
    }
    bt_->pair_watch.Walked(slots);
    walk_.gaps.clear();
    walk_.unlisted.clear();
    bool same = true;
    if (!patched && !(listed && list_same)) {
        touches.resize(slots);  // by slot
        std::swap(slot_ids_, last_slot_ids_);
        slot_ids_.resize(slots);
        std::pair<std::uint64_t, std::uint64_t>* ids_at = slot_ids_.data();
        const std::pair<std::uint64_t, std::uint64_t>* last_at = last_slot_ids_.data();
        same = slots == last_slot_ids_.size();
        walk_.objects.resize(slots);
        walk_.every.resize(slots);
        walk_.bodies.resize(slots);
        for (std::size_t k = 0; k < slots; ++k) {
            record(k);
            const auto ids = TouchAt(list[static_cast<int>(k)], !walk_.every[k], touches[k]);
            ids_at[k] = ids;
            same = same && last_at[k] == ids;
        }
        IndexSlots();
        walk_.stamp.assign(slots, 0);
        // The same pairs touching in the same slots: last stage's order stands.
        if (!same) Resort(slots);
    } else {
        btBroadphasePair* const pairs = slots != 0 ? &list[0] : nullptr;
        for (std::size_t index : walk_.moved)
            if (index < walk_.slots_of.size()) WalkSlots(pairs, walk_.slots_of[index]);
        WalkSlots(pairs, walk_.always);
        const bool pairs_current = walk_.pairs_current;
        const bool keys_same = PatchKeys(pairs_current);
        if (pairs_current && (left || (renewed && !keys_same))) {
            for (const PairKey& key : keys_) {
                const Touch& t = touches[key.slot];
                // Colliders left, and others took their places in colliders_.
                live_[key.place] = LiveOf(t);
                // Where the pairs changed, those held are taken anew, as the sorted path takes
                // them: a reference to a collider that began a new life reads it again.
                if (renewed && !keys_same) {
                    pairs_[key.place].a = t.a;
                    pairs_[key.place].b = t.b;
                }
            }
        }
        if (keys_same) {
            // The same pairs with the same colliders as found last (some in other slots): what
            // was found of them stands.
            walk_.keys_same = true;
            return pairs_current ? Found::kAllStay : Found::kSorted;
        }
        walk_.keys_same = false;
        if (pairs_current) return Found::kPatched;
    }
    walk_.keys_same = false;
    // Whether the pairs found are exactly those held, with the same registrations.
    const Touch* found_at = touches.data();
    bool all_stay = Held() == keys_.size();
    for (std::size_t k = 0; all_stay && k < keys_.size(); ++k) {
        const PairKey& key = keys_[k];
        const ContactPair* p = key.place == kNoPlace ? nullptr : &pairs_[key.place];
        const Touch& t = found_at[key.slot];
        all_stay = p && p->id_a == key.id_a && p->id_b == key.id_b && p->epoch_a == t.a->epoch_ &&
                   p->epoch_b == t.b->epoch_;
    }
    if (!all_stay) return Found::kSorted;
    // Where each touching slot's pair is held.
    walk_.place_of.assign(slots, kNoPlace);
    for (const PairKey& key : keys_) {
        live_[key.place] = LiveOf(found_at[key.slot]);
        walk_.place_of[key.slot] = key.place;
    }
    return Found::kAllStay;
}

PhysicsWorld::LivePair PhysicsWorld::LiveOf(const Touch& t) {
    return LivePair{t.a, t.b, static_cast<std::uint32_t>(t.a->body_->index),
                    static_cast<std::uint32_t>(t.b->body_->index)};
}

ContactPair PhysicsWorld::PairOf(const PairKey& key, const Touch& t) {
    ContactPair p;
    p.id_a = key.id_a;
    p.id_b = key.id_b;
    p.epoch_a = t.a->epoch_;
    p.epoch_b = t.b->epoch_;
    p.a = t.a;
    p.b = t.b;
    p.point = Glm(t.point);
    return p;
}

bool PhysicsWorld::PatchKeys(bool pairs_current) {
    // A partial walk: no collider came back since it left, so a pair found again has the
    // colliders and registrations it had. The changed slots give the pairs that
    // left (their slots' last pairs) and those that came (their slots' pairs now); one in both
    // only moved to another slot of the list (Bullet fills a gap with its last pair).
    removed_.clear();
    added_.clear();
    for (const SlotChange& c : changes_) {
        const auto slot = static_cast<std::uint32_t>(c.slot);
        if (c.was.first != 0) removed_.push_back(PairKey{c.was.first, c.was.second, slot, kNoPlace});
        if (c.now.first != 0) added_.push_back(PairKey{c.now.first, c.now.second, slot, kNoPlace});
    }
    std::sort(removed_.begin(), removed_.end(), ByIds);
    std::sort(added_.begin(), added_.end(), ByIds);
    // The moved pairs: their keys take their new slots, and they leave both lists.
    std::size_t r = 0, a = 0, kept_r = 0, kept_a = 0;
    while (r < removed_.size() || a < added_.size()) {
        if (a == added_.size() || (r < removed_.size() && ByIds(removed_[r], added_[a]))) {
            removed_[kept_r++] = removed_[r++];
        } else if (r == removed_.size() || ByIds(added_[a], removed_[r])) {
            added_[kept_a++] = added_[a++];
        } else {
            const auto at = std::lower_bound(keys_.begin(), keys_.end(), added_[a], ByIds);
            at->slot = added_[a].slot;
            walk_.place_of[at->slot] = at->place;
            ++r;
            ++a;
        }
    }
    removed_.resize(kept_r);
    added_.resize(kept_a);
    if (removed_.empty() && added_.empty()) return true;
    // The new delivery order: last stage's keys without the pairs that left, the new ones in
    // their places in it (entered_); with pairs_ current, the pairs that left free their places
    // in pairs_ (and go to exits_), those that came take places.
    const std::vector<Touch>& touches = bt_->touches;
    gone_at_.clear();
    for (const PairKey& key : removed_)
        gone_at_.push_back(static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), key, ByIds) -
                                                    keys_.begin()));
    entered_.clear();
    for (std::size_t j = 0, g = 0; j < added_.size(); ++j) {
        const auto at = static_cast<std::size_t>(
            std::lower_bound(keys_.begin(), keys_.end(), added_[j], ByIds) - keys_.begin());
        while (g < gone_at_.size() && gone_at_[g] < at) ++g;
        entered_.push_back(at - g + j);
    }
    if (pairs_current) {
        exits_.clear();
        for (std::size_t at : gone_at_) {
            const std::uint32_t place = keys_[at].place;
            exits_.push_back(pairs_[place]);
            pairs_[place].id_a = 0;
            free_.push_back(place);
        }
        for (PairKey& key : added_) {
            key.place = TakePlace();
            pairs_[key.place] = PairOf(key, touches[key.slot]);
            live_[key.place] = LiveOf(touches[key.slot]);
            walk_.place_of[key.slot] = key.place;
        }
        // The points where the pairs were walked again.
        for (std::size_t k : walk_.walked) pairs_[walk_.place_of[k]].point = Glm(touches[k].point);
    }
    // keys_ is patched in place: each stretch between the changes moves by the number of keys
    // entered less the number gone before it (where that is 0 it stays), those moving down in
    // order, then those moving up in reverse order (so that none overwrites a stretch still to
    // move), and the new keys go into the gaps left.
    const std::size_t count = keys_.size() - removed_.size() + added_.size();
    stretches_.clear();
    std::size_t i = 0, g = 0, j = 0;
    for (std::size_t k = 0; k < count;) {
        if (j < entered_.size() && entered_[j] == k) {
            ++k;
            ++j;
            continue;
        }
        if (g < gone_at_.size() && gone_at_[g] == i) {
            ++i;
            ++g;
            continue;
        }
        std::size_t n = (g < gone_at_.size() ? gone_at_[g] : keys_.size()) - i;
        if (j < entered_.size()) n = std::min(n, entered_[j] - k);
        if (i != k) stretches_.push_back(Stretch{i, k, n});
        i += n;
        k += n;
    }
    Patch(keys_, count, [this](std::size_t e) { return added_[e]; });
    // With pairs_ current the stays follow keys_ alike (those that came stay from the next stage on).
    if (pairs_current && stays_current_)
        Patch(stays_, count, [this](std::size_t e) { return StayOf(added_[e].place); });
    else
        stays_current_ = false;
    return false;
}

template <class T, class Added>
void PhysicsWorld::Patch(std::vector<T>& list, std::size_t count, const Added& added) const {
    if (count > list.size()) list.resize(count);
    const auto at = [&list](std::size_t k) { return list.begin() + static_cast<std::ptrdiff_t>(k); };
    for (const Stretch& s : stretches_)
        if (s.to < s.from) std::copy(at(s.from), at(s.from + s.n), at(s.to));
    for (auto s = stretches_.rbegin(); s != stretches_.rend(); ++s)
        if (s->to > s->from) std::copy_backward(at(s->from), at(s->from + s->n), at(s->to + s->n));
    for (std::size_t e = 0; e < entered_.size(); ++e) list[entered_[e]] = added(e);
    list.resize(count);
}

std::uint32_t PhysicsWorld::TakePlace() {
    if (free_.empty()) {
        pairs_.emplace_back();
        live_.emplace_back();
        return static_cast<std::uint32_t>(pairs_.size() - 1);
    }
    const std::uint32_t place = free_.back();
    free_.pop_back();
    return place;
}

void PhysicsWorld::Resort(std::size_t slots) {
    // Bullet keeps a pair in its slot until pairs are removed (the last one moves into the gap)
    // or added (at the end): the pairs found in the slot they had keep their order from the last
    // stage, the others are sorted and merged in. Each pair is touching once, so its key orders
    // it alone: this is the order of a whole sort.
    const std::size_t last = std::min(last_slot_ids_.size(), slots);
    const std::pair<std::uint64_t, std::uint64_t>* now = slot_ids_.data();
    const std::pair<std::uint64_t, std::uint64_t>* before = last_slot_ids_.data();
    auto kept = [&](std::size_t slot) {
        return slot < last && now[slot].first != 0 && now[slot] == before[slot];
    };
    // Written in place (sized for the most there can be), then cut to what was written.
    merged_.resize(keys_.size());
    fresh_.resize(slots);
    PairKey* merged = merged_.data();
    PairKey* fresh = fresh_.data();
    std::size_t m = 0, f = 0;
    for (const PairKey& key : keys_)
        if (kept(key.slot)) merged[m++] = key;
    for (std::size_t k = 0; k < slots; ++k)
        if (now[k].first != 0 && !kept(k))
            fresh[f++] = PairKey{now[k].first, now[k].second, static_cast<std::uint32_t>(k), kNoPlace};
    std::sort(fresh, fresh + f, ByIds);
    // A pair found last stage in another slot keeps its place in pairs_.
    for (std::size_t i = 0, at = 0; i < f; ++i) {
        while (at < keys_.size() && ByIds(keys_[at], fresh[i])) ++at;
        if (at < keys_.size() && !ByIds(fresh[i], keys_[at])) fresh[i].place = keys_[at].place;
    }
    keys_.resize(m + f);
    std::merge(merged, merged + m, fresh, fresh + f, keys_.begin(), ByIds);
    stays_current_ = false;
}

void PhysicsWorld::Sorted(std::vector<ContactPair>& out) const {
    const std::vector<Touch>& touches = bt_->touches;
    out.reserve(keys_.size());
    for (const PairKey& key : keys_) out.push_back(PairOf(key, touches[key.slot]));
}

std::vector<PhysicsWorld::Event>& PhysicsWorld::Stays() {
    if (!stays_current_) {
        stays_.resize(keys_.size());
        for (std::size_t k = 0; k < keys_.size(); ++k) stays_[k] = StayOf(keys_[k].place);
        stays_current_ = true;
    }
    return stays_;
}

void PhysicsWorld::OnContacts() {
    ++stage_;
    if (layers_.matrix_version() != matrix_version_) {
        // The broad phase keeps the pairs it has and looks for new ones only where bounds move:
        // after a change of the matrix every collider joins it again.
        matrix_version_ = layers_.matrix_version();
        for (Collider* c : colliders_) c->body_->layer = -1;
    }
    still_.clear();
    walk_.moved.clear();
    const bool outside = handles::Running() == nullptr;
    sides_.resize(colliders_.size());
    plain_at_.resize(colliders_.size(), 0);
    for (std::size_t k = 0; k < colliders_.size(); ++k) {
        Collider* c = colliders_[k];
        ColliderBody& body = *body_at_[k];
        Side& side = sides_[k];
        const Seen seen = Seen::Of(c, outside);
        if (side.collider != c || !(side.seen == seen) || side.epoch != body.epoch) {
            // Another side than last stage's: looked up anew.
            side.collider = c;
            side.seen = seen;
            side.epoch = body.epoch;
            side.switched = side.stamp = 0;
            plain_at_[k] = 0;
        } else {
            // With a receiver its countdown is asked again (a select: which sides have one is
            // data, not a pattern).
            side.stamp &= side.receiver ? 0 : ~std::uint64_t{0};
        }
        if (!Place(c, body) && body.in_world && body.moved_in + 1 == round_) still_.push_back(&body);
        if (body.revised) {
            body.revised = false;
            if (body.reread) {
                body.reread = false;
                walk_.moved.push_back(k);
            }
        }
        if (c->Life() != body.walked_life) {
            body.walked_life = c->Life();
            walk_.renewed = true;  // what a Ref holds of it changed
        }
    }
    const Found found = FindContacts();
    if (found == Found::kPatched) {
        // The pairs that left exit, those that came enter, all others stay, each in delivery
        // order (exits live after the places while delivering).
        std::vector<Event>& events = delivery_;
        const std::size_t current_count = pairs_.size();
        events.resize(exits_.size() + entered_.size());
        Event* out = events.data();
        for (std::size_t k = 0; k < exits_.size(); ++k)
            *out++ = Event{Event::kExit, static_cast<std::uint32_t>(current_count + k)};
        for (std::size_t k : entered_) *out++ = Event{Event::kEnter, keys_[k].place};
        const std::vector<Event>& stays = Stays();
        walk_.pairs_current = true;
        if (events.empty() && stays.empty()) return;
        pairs_.insert(pairs_.end(), exits_.begin(), exits_.end());
        Deliver(events.data(), events.size());
        // The stays but those that entered (they stay from the next stage on).
        const std::vector<Event>& turned = Turned(stays.data(), stays.size(), &entered_);
        Deliver(turned.data(), turned.size());
        DropSwitchedOff(current_count);
        walk_.pairs_current = Held() == keys_.size();
        return;
    }
    if (found == Found::kAllStay) {
        // The same pairs as last step, each with the same registrations: all stay, in the same
        // order; only the points move (where the pairs were walked again).
        const std::vector<Touch>& touches = bt_->touches;
        if (walk_.keys_same) {
            for (std::size_t k : walk_.walked) pairs_[walk_.place_of[k]].point = Glm(touches[k].point);
        } else {
            for (const PairKey& key : keys_) pairs_[key.place].point = Glm(touches[key.slot].point);
        }
        const std::vector<Event>& stays = Stays();
        if (!stays.empty()) {
            const std::vector<Event>& events = Turned(stays.data(), stays.size(), nullptr);
            Deliver(events.data(), events.size());
            DropSwitchedOff(pairs_.size());
        }
        walk_.pairs_current = Held() == keys_.size();
        return;
    }
    std::vector<ContactPair>& now = now_;
    now.clear();
    Sorted(now);

    // Each pair found that is held (at its key's place) with the same registrations stays; one
    // held with others exits and enters, one not held enters; the pairs held and not found exit.
    std::vector<ContactPair>& exits = exits_;
    exits.clear();
    std::vector<Event>& current = events_;  // kind per entry of `now`
    current.clear();
    matched_.assign(pairs_.size(), 0);
    for (std::size_t j = 0; j < now.size(); ++j) {
        const std::uint32_t place = keys_[j].place;
        const ContactPair* held = place == kNoPlace ? nullptr : &pairs_[place];
        if (!held || held->id_a != now[j].id_a || held->id_b != now[j].id_b) {
            current.push_back(Event{Event::kEnter, static_cast<std::uint32_t>(j)});
            continue;
        }
        matched_[place] = 1;
        const bool same = held->epoch_a == now[j].epoch_a && held->epoch_b == now[j].epoch_b;
        if (!same) exits.push_back(*held);
        current.push_back(Event{same ? Event::kStay : Event::kEnter, static_cast<std::uint32_t>(j)});
    }
    for (std::size_t place = 0; place < pairs_.size(); ++place)
        if (pairs_[place].id_a != 0 && !matched_[place]) exits.push_back(pairs_[place]);
    auto key = [](const ContactPair& p) { return std::tie(p.id_a, p.id_b); };
    std::sort(exits.begin(), exits.end(),
              [&](const ContactPair& x, const ContactPair& y) { return key(x) < key(y); });
    // The pairs found are held anew, in delivery order.
    std::swap(pairs_, now);
    free_.clear();
    live_.resize(pairs_.size());
    walk_.place_of.resize(bt_->touches.size());
    stays_current_ = false;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        PairKey& found = keys_[k];
        found.place = static_cast<std::uint32_t>(k);
        live_[k] = LiveOf(bt_->touches[found.slot]);
        walk_.place_of[found.slot] = found.place;
    }

    std::vector<Event>& events = delivery_;
    events.clear();
    const std::size_t exit_base = pairs_.size();
    for (std::size_t k = 0; k < exits.size(); ++k)
        events.push_back(Event{Event::kExit, static_cast<std::uint32_t>(exit_base + k)});
    for (const Event& c : current)
        if (c.kind == Event::kEnter) events.push_back(c);
    const std::size_t first_stay = events.size();
    for (const Event& c : current)
        if (c.kind == Event::kStay) events.push_back(StayOf(c.pair));
    Turn(events.data() + first_stay, events.size() - first_stay);
    walk_.pairs_current = true;
    if (events.empty()) {
        return;
    }
    // Exits live after the current pairs while delivering.
    const std::size_t current_count = pairs_.size();
    pairs_.insert(pairs_.end(), exits.begin(), exits.end());
    Deliver(events.data(), events.size());
    DropSwitchedOff(current_count);
    walk_.pairs_current = Held() == keys_.size();
}

std::size_t PhysicsWorld::StayTurn(std::uint64_t before, std::size_t count) {
    if (count < 2) return 0;
    // SplitMix64's step and finaliser: each bit of the place hangs on all bits of the count (a
    // turn that moves on by a fixed step would meet some countdown's period again).
    std::uint64_t x = (before + 1) * 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
    return static_cast<std::size_t>(x % count);
}

const std::vector<PhysicsWorld::Event>& PhysicsWorld::Turned(const Event* stays, std::size_t n,
                                                             const std::vector<std::size_t>* skip) {
    turned_.clear();
    std::size_t k = 0;
    if (skip)
        for (std::size_t at : *skip) {
            turned_.insert(turned_.end(), stays + k, stays + at);
            k = at + 1;
        }
    turned_.insert(turned_.end(), stays + k, stays + n);
    Turn(turned_.data(), turned_.size());
    return turned_;
}

void PhysicsWorld::Turn(Event* stays, std::size_t n) {
    for (std::size_t from = 0; from < n;) {
        const std::uint32_t ia = stays[from].ia;
        std::size_t end = from + 1;
        while (end < n && stays[end].ia == ia) ++end;
        const std::size_t turn = StayTurn(live_[stays[from].pair].a->body_->stay_stages++, end - from);
        std::rotate(stays + from, stays + from + turn, stays + end);
        from = end;
    }
}

void PhysicsWorld::DropSwitchedOff(std::size_t current_count) {
    // A handler may have switched colliders off: their pairs were marked with id 0, and their
    // places are free (the places of the pairs delivered are those of keys_).
    pairs_.resize(current_count);
    if (dropped_ == 0) return;
    dropped_ = 0;
    for (const PairKey& key : keys_)
        if (pairs_[key.place].id_a == 0) free_.push_back(key.place);
}

std::vector<ContactPair> PhysicsWorld::Contacts() const {
    std::vector<ContactPair> out;
    for (const PairKey& key : keys_)
        if (key.place != kNoPlace && pairs_[key.place].id_a != 0) out.push_back(pairs_[key.place]);
    return out;
}

}  // namespace engine::physics
