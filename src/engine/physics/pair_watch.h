#pragma once

// The broad phase's count of the pairs it adds and removes; only the physics sources include this.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <btBulletCollisionCommon.h>

namespace engine::physics {

// Counts the pairs the broad phase adds to its list and removes from it: while the count stands,
// each slot of the list holds the pair it held (Bullet adds at the end and fills a gap with the
// last pair, and calls this for each).
struct PairWatch : btOverlappingPairCallback {
    std::uint64_t changes = 0;
    // Told of each pair removed, as it goes (both objects are still there).
    std::function<void(const btCollisionObject*, const btCollisionObject*)> on_removed;
    // Since the last walk of the list: the pairs it held then, now and at the fewest, and whether
    // pairs left unnamed.
    std::size_t walked = 0, count = 0, fewest = 0;
    bool unnamed = false;
    void Walked(std::size_t size) {
        walked = count = fewest = size;
        unnamed = false;
    }
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override {
        ++changes;
        ++count;
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
        ++changes;
        if (on_removed)
            on_removed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                       static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (count == 0) unnamed = true;
        count = count == 0 ? 0 : count - 1;
        fewest = std::min(fewest, count);
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {
        ++changes;
        unnamed = true;
    }
};

}  // namespace engine::physics
