#pragma once

#include <vector>

#include "core/ui/select_event.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class FComponent;

// A tab group: button i of kBtnList selects tab screen i of kTabList. The selected button shows
// its children "SelSpr" and "SelLabel" (and hides "Spr" and "Label"), the others the reverse; the
// selected tab screen is activated and refreshed, the others deactivated. The buttons that carry
// a toolkit button are bound to OnClickTab when the group is created.
class FTab : public engine::Component {
public:
    OnEventTabSelect EventCallBack;                     // optional veto
    std::vector<engine::Ref<engine::Object>> kBtnList;  // the tab buttons
    std::vector<engine::Ref<FComponent>> kTabList;      // the tab screens, in the same order
    int kSelectTab = 0;

    // Selects a tab unless EventCallBack refuses it. Indices without a screen still set the
    // buttons.
    void SetTab(int index, SelectEvent event);
    void OnClickTab(int index) { SetTab(index, SelectEvent::Click); }

    void OnCreate() override;
    void OnActivated() override { SetTab(kSelectTab, SelectEvent::Enable); }
};

}  // namespace quor
