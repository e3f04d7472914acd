#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ui/local_ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class Label;
class Sprite;
class Texture;
}  // namespace engine::ui

namespace quor {

// One row of the raid lists. Its widgets keep what the scene gives them; its attack button
// enters the raid, its reward and record buttons open their popups.
class UIRaidInfoSlot : public engine::Cloneable<UIRaidInfoSlot> {
public:
    engine::ui::LocalRef<engine::ui::Texture> kMonsterTex;
    engine::ui::LocalRef<engine::ui::Label> kNameLabel;
    engine::ui::LocalRef<engine::ui::Sprite> kGaugeFGSpr;
    engine::ui::LocalRef<engine::ui::Label> kGaugeLabel;
    std::vector<engine::ui::LocalRef<engine::ui::Label>> kInfoLabel;
    engine::ui::LocalRef<engine::ui::Sprite> kClaer;
    engine::ui::LocalRef<engine::ui::Button> kRewardBtn;
    engine::ui::LocalRef<engine::ui::Button> kAttackBtn;
    engine::ui::LocalRef<engine::ui::Button> kRecordBtn;

    // Binds the row's own buttons to this row (a copy of the row binds to the copy).
    void OnCreate() override;

    // "LoadingPopup", the raid flag, then the scene "Raid_Stage".
    void OnClickAttackBtn();
    void OnClickRewardBtn();
    void OnClickRecordBtn();
    void OnClickSlot() {}
    void OnClickLBtn() {}
    void OnClickRBtn() {}
    void UpdateSlot(int) {}
};

}  // namespace quor
