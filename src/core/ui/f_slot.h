#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

// A small base for slot components of list rows: the owner object, the item index and the
// database id of what the slot shows (-1 while it shows nothing).
class FSlot : public engine::Component {
public:
    engine::Ref<engine::Object> ParentGO;
    int mIndex = -1;
    std::int64_t mDBID = -1;

    int Index() const { return mIndex; }
    std::int64_t DBID() const { return mDBID; }

    virtual void UpdateSlot(int /*index*/, engine::Object* /*data*/) {}
    virtual void OnClickSlot() {}
};

}  // namespace quor
