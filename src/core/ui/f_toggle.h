#pragma once

#include <vector>

#include "core/ui/select_event.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

// A switch shown by one object per state: object i of kBtnList is active exactly when i is the
// selected state. Clicking the shown object of a two-state toggle switches to the other state.
// The state objects that carry a button are bound to OnClickToggle when the toggle is created.
class FToggle : public engine::Component {
public:
    OnEventTabSelect EventCallBack;                     // optional veto
    std::vector<engine::Ref<engine::Object>> kBtnList;  // one object per state
    int kSelect = 0;

    // Selects a state unless EventCallBack refuses it.
    void SetToggle(int state, SelectEvent event);
    // A click on the object of `clickedState`: the click sound, then state 1 when the clicked
    // state is 0 and 0 otherwise.
    void OnClickToggle(int clickedState);

    void OnCreate() override;
    void OnActivated() override { SetToggle(kSelect, SelectEvent::Enable); }
};

}  // namespace quor
