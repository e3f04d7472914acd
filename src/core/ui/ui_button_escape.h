#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace quor {

// One entry of the back-key stack. An escape handler is pushed when its object becomes active
// (when it is the only active handler in its own subtree and not in the stack yet) and removed
// when its object becomes inactive (only while the stack holds more than one entry) or when it
// is destroyed. The back key runs the button on the same object of the topmost entry whose
// object is still active. The stack is process-wide and outlives scene loads.
class UIButtonEscape : public engine::Component {
public:
    // Most recent last (handlers that are gone are left out).
    static std::vector<UIButtonEscape*> ButtonEscapeList();
    // Once per frame (the app manager's frame): when the back key went down in this frame, the
    // button of the topmost active entry runs its click handlers. An entry without a button does
    // nothing; entries whose object is no longer active are passed over.
    static void PollEscape();
    // Runs the back action now, as PollEscape does when the key went down; false when no entry
    // ran.
    static bool Escape();
    // Empties the stack (a new world).
    static void ClearStack();

    int depth = -1;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    bool OnlyActiveHandlerBelow() const;
};

}  // namespace quor
