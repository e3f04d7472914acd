#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace quor {

class FList;

// The raid record popup "RaidEnterPopup": one raid row per account slot.
class UIRaidEnterPopup : public FComponent {
public:
    UIRaidEnterPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<FList> _listInstance;

    void OnCreate() override;
    void Renewal(bool bChildren) override;
    int _GetElementCount() const;
    void _UpdateListSlot(int, engine::Object&) {}
};

}  // namespace quor
