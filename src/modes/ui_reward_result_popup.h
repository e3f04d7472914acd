#pragma once

#include "core/ui/back_state.h"
#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
class Texture;
}  // namespace engine::ui

namespace quor {

// The reward board's result popup "RewardResultPopup": the icon and text (text 1083) of the row
// whose id the board left in Reward_TableID.
class UIRewardResultPopup : public FComponent {
public:
    UIRewardResultPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Texture> kIconTex;
    engine::Ref<engine::ui::Label> kText;
    int _type = 0;

    BackState OKBUTTON_BACKSTATE() const { return backstate_; }
    void OKBUTTON_BACKSTATE(BackState s) { backstate_ = s; }

    void Renewal(bool bChildren) override;
    void OnClickOK();

private:
    BackState backstate_ = BackState::None;
};

}  // namespace quor
