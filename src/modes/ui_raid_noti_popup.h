#pragma once

#include "core/ui/f_component.h"

namespace quor {

// The battle's raid notice "RaidNotiPopup": a tap on its background enters the raid.
class UIRaidNotiPopup : public FComponent {
public:
    UIRaidNotiPopup() : FComponent(TYPE::Popup) {}

    void OnClickBG();
};

}  // namespace quor
