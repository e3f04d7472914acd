#pragma once

// What the physics world holds of Bullet: its collision world with the broad phase and the
// contact stage's narrow phase, the touches found by slot and the memo of ray tests; only the
// physics sources include this.

#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/pair_watch.h"
#include "engine/physics/ray_memo.h"
#include "engine/physics/touch.h"
#include "engine/physics/touch_dispatcher.h"
#include "engine/physics/trigger_pair_filter.h"

namespace engine::physics {

struct BulletWorld {
    PairWatch pair_watch;  // outlives the broad phase
    btDefaultCollisionConfiguration config;
    TouchDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    TriggerPairFilter pair_filter;
    std::vector<Touch> touches;
    RayMemo rays;
};

}  // namespace engine::physics
