#pragma once

// The check that leaves a collider standing where its object chain stands as when it was last
// placed, compiled into the registration and the contact stage's walk of the colliders; only the
// physics sources include this.

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/physics_world.h"
#include "engine/same_bits.h"

namespace engine::physics {

// Whether the object chain stands as it did when the collider was last placed: each level the
// same object with the very pose kept (a pose set anew to equal values, or to zeros of the
// other sign, is placed anew, to the same place).
[[gnu::always_inline]] inline bool ChainUnchanged(const ColliderBody& body, const Object& o) {
    if (body.chain_depth == 0) return false;
    const Object* at = &o;
    for (int i = 0; i < body.chain_depth; ++i, at = at->Parent()) {
        const PlacedLevel& l = body.chain[i];
        if (at != l.object || !SameBits(at->LocalPosition(), l.position) ||
            !SameBits(at->LocalRotation(), l.rotation) || !SameBits(at->LocalScale(), l.scale))
            return false;
    }
    return at == nullptr;
}

// Most colliders stand still in a step: their check is compiled into the contact stage's walk of
// the colliders.
[[gnu::always_inline]] inline bool PhysicsWorld::Place(Collider* c) { return Place(c, *c->body_); }

[[gnu::always_inline]] inline bool PhysicsWorld::Place(Collider* c, const ColliderBody& body) {
    const Object& o = c->object();
    // Unmoved and unchanged (a shape change, a trigger switch's too, clears the size and places the
    // collider at once): Bullet's object stands as it is.
    if (body.in_world && body.dims.x >= 0.0f && body.layer == o.layer() && ChainUnchanged(body, o))
        return false;
    return PlaceAnew(c);
}

}  // namespace engine::physics
