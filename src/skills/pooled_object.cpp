/*
 * Folds the pool's failure cases (no manager, no result, empty list, null first entry) into one
 * null return, so callers test a single pointer.
 */
#include "skills/pooled_object.h"

#include "core/qlog.h"

namespace quor {

engine::Object* PopPooled(eUnitType type, std::int32_t index) {
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    auto objs = pool ? pool->PopObject(type, index, 1) : std::nullopt;
    if (!objs || objs->empty() || !objs->front()) {
        QLOG(Level2, " objs null");
        return nullptr;
    }
    return objs->front();
}

}  // namespace quor
