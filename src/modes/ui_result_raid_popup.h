#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

namespace quor {

// The battle's raid result "ResultRaidPopup": its labels keep what the scene gives them; OK goes
// back to the lobby.
class UIResultRaidPopup : public FComponent {
public:
    UIResultRaidPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Label> kNameLabel;
    engine::Ref<engine::ui::Label> kDamageLabel;
    engine::Ref<engine::ui::Label> kRankLabel;
    engine::Ref<engine::ui::Label> kGaugeLabel;
    engine::Ref<engine::ui::Sprite> kGaugeFGSpr;

    void Renewal(bool) override {}
    // "LoadingPopup" on the battle's screen manager, then the scene "Lobby" (at least 3.5 s).
    void OnClickOK();
};

}  // namespace quor
