/*
 * Each activation runs the base class's step, then schedules a delayed ObjectPool::Destroy.
 */
#include "devtools/object_pool_test.h"

namespace quor {

void ObjectPoolTest::OnActivated() {
    ObjectPool::OnActivated();
    Invoke(
        "Test", [this] { Test(); }, kLifeSeconds);
}

void ObjectPoolTest::Test() { ObjectPool::Destroy(); }

}  // namespace quor
