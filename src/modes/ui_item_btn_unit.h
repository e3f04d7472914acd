#pragma once

#include <array>
#include <string>

#include "engine/ref.h"
#include "engine/ui/color.h"
#include "modes/ui_hold_tooltip_unit.h"

namespace engine::ui {
class Button;
class Label;
class Sprite;
}  // namespace engine::ui

namespace quor {

class UIGameMainPanel;

// A consumable quick slot of the battle HUD (HP potion, MP potion, attack scroll, defence
// scroll): its count, a use with its cooldown (5 s, 20 s for a scroll in the tower), the hold
// tooltip of the item. The automatic controller of the player's character presses the potion
// buttons too (IsOnItem, then OnClickItem).
class UIItemBtnUnit : public UIHoldTooltipUnit {
public:
    enum class QuickSlot : int { HP_POTION = 0, MP_POTION = 1, ATTACK_RATE_BUFF = 2, DEFENSE_RATE_BUFF = 3 };

    static constexpr float fBuffCoolTime = 20.0f;
    static constexpr float fItemCoolTime = 5.0f;
    static constexpr float kStageBuffSeconds = 120.0f;
    static constexpr float kTowerBuffSeconds = 20.0f;
    static const std::array<std::string, 4> item_texts;
    // The tooltip row (item type 17) of each slot.
    static constexpr int kTooltipItemType = 17;
    static constexpr std::array<int, 4> kTooltipItemIndex = {4, 5, 2, 3};

    engine::Ref<engine::ui::Sprite> kTex;
    engine::Ref<engine::ui::Sprite> kTimeTex;
    engine::Ref<engine::ui::Label> kText;
    engine::ui::Color activeTextColor = engine::ui::Color::White();
    bool _bcooltime = false;
    int _index = 0;
    float _nowtime = 0.0f;
    float _maxtime = 0.0f;
    int _count = 0;

    int COUNT() const { return _count; }

    void OnBegin() override;
    void OnFrame() override;

    // The slot with `count` units, idle, cooldown length 5 s.
    void InitItem(int slot, int count);
    bool IsOnItem() const { return !_bcooltime && _count > 0; }
    // Uses one unit: the potion or the scroll's buff, then the cooldown. Nothing while cooling,
    // at count 0, or while the player's character is dead.
    void OnClickItem();

    // Icon, Time (filled sprite) and Label below a button object named `name`.
    static engine::Object* Build(engine::Object* parent, const std::string& name);

protected:
    void FillTooltip(UIGameTooltipPopup& tooltip) override;
    const engine::ui::Widget* TimeWidget() const override;

private:
    engine::ui::Button* button() const;
    UIGameMainPanel* panel() const;
    // The count, the button's enabled state and the label's colour.
    void ShowCount();
};

}  // namespace quor
