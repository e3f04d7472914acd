#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

namespace quor {

// The raid reward popup "RaidRewardPopup": its icon and label keep what the scene gives them.
class UIRaidRewardPopup : public FComponent {
public:
    UIRaidRewardPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Sprite> kRewardIconSpr;
    engine::Ref<engine::ui::Label> kRewardLabel;

    void Renewal(bool) override {}
    void OnClick_OKBtn() { OnClickClose(); }
};

}  // namespace quor
