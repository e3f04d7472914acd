#pragma once

// On the target cursor's arrow: once the cursor that made it has moved its destination away from
// the arrow (the next ground tap), the arrow goes at once.

#include "engine/component.h"
#include "engine/ref.h"

namespace quor {

class TargetCursor;

class TargetCursorFadeOut : public engine::Cloneable<TargetCursorFadeOut> {
public:
    void OnFrame() override;

    engine::Ref<TargetCursor> cursor;
};

}  // namespace quor
