#pragma once

// The memo of ray tests the physics world's queries keep; only the physics sources include this.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <btBulletCollisionCommon.h>

namespace engine::physics {

// The answers of Bullet's test of a ray against a capsule or a sphere, for many asked lately. The
// test is an iterative search (the costliest part of a melee swing) and a pure function of the ray,
// the body's pose and shape and the nearest hit the callback holds so far, all kept here bit for
// bit: an answer kept is the answer the test would give. Attacks ask the same ones again (a
// swing's event reached twice, a fighter striking one who stands still, swing after swing while
// the crowd's other fighters strike too). Each answer is kept in the place its ray and body lead
// to, where a later answer leading there takes over.
class RayMemo {
public:
    struct Ask {
        btVector3 from, to;
        const btCollisionObject* object = nullptr;
        btTransform pose;
        const btCollisionShape* shape = nullptr;
        btVector3 dims, scaling;
        btScalar margin = 0;
        int axis = 0;
        btScalar closest = 0;  // the callback's nearest hit before the test
        bool all = false;
        bool operator==(const Ask& o) const {
            return object == o.object && shape == o.shape && all == o.all && axis == o.axis &&
                   Same(&margin, &o.margin, 1) && Same(&closest, &o.closest, 1) && Same(from, o.from) &&
                   Same(to, o.to) && Same(pose.getOrigin(), o.pose.getOrigin()) &&
                   Same(pose.getBasis()[0], o.pose.getBasis()[0]) &&
                   Same(pose.getBasis()[1], o.pose.getBasis()[1]) &&
                   Same(pose.getBasis()[2], o.pose.getBasis()[2]) && Same(dims, o.dims) &&
                   Same(scaling, o.scaling);
        }
    };
    // What the test did to the callback: no hit, or one hit with the nearest hit after it.
    struct Answer {
        bool hit = false;
        btScalar fraction = 0;
        btVector3 normal{0, 0, 0};
        btScalar closest = 0;
    };

    const Answer* Find(const Ask& ask) const {
        const Entry& e = entries_[Place(ask)];
        return e.used && e.ask == ask ? &e.answer : nullptr;
    }
    void Keep(const Ask& ask, const Answer& answer) { entries_[Place(ask)] = Entry{true, ask, answer}; }

private:
    static constexpr int kPlaceBits = 8;
    // A mix of the ray's ends, the body and its position.
    static std::size_t Place(const Ask& ask) {
        static_assert(sizeof(btScalar) == sizeof(std::uint32_t));
        std::uint32_t words[9];
        std::memcpy(words, ask.from.m_floats, sizeof(btScalar) * 3);
        std::memcpy(words + 3, ask.to.m_floats, sizeof(btScalar) * 3);
        std::memcpy(words + 6, ask.pose.getOrigin().m_floats, sizeof(btScalar) * 3);
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(ask.object);
        for (std::uint32_t w : words) h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(h >> (64 - kPlaceBits));
    }
    static bool Same(const btScalar* a, const btScalar* b, int n) {
        return std::memcmp(a, b, sizeof(btScalar) * n) == 0;
    }
    static bool Same(const btVector3& a, const btVector3& b) { return Same(a.m_floats, b.m_floats, 3); }
    struct Entry {
        bool used = false;
        Ask ask;
        Answer answer;
    };
    std::array<Entry, std::size_t{1} << kPlaceBits> entries_;
};

}  // namespace engine::physics
