#pragma once

// A pooled test object that goes back to its pool 3 s after each activation.

#include "core/object_pool.h"

namespace quor {

class ObjectPoolTest : public engine::Cloneable<ObjectPoolTest, ObjectPool> {
public:
    static constexpr float kLifeSeconds = 3.0f;

    void OnActivated() override;
    // Back to the pool.
    void Test();
};

}  // namespace quor
