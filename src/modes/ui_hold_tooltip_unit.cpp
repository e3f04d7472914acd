/*
 * Opens one shared tooltip while a button is held and sets it beside that button. BindHold routes
 * the button's press and release to OnPress and OnRelease, which set and clear m_startTime.
 * HoldTooltipStep compares that time with the clock, then has the derived unit fill the popup
 * before Place moves it. ReadRoot must have run by then, since Place picks the side from
 * rootWidth_.
 */
#include "modes/ui_hold_tooltip_unit.h"

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_tooltip_popup.h"

namespace quor {

void UIHoldTooltipUnit::ReadRoot() {
    if (const engine::ui::Root* root = engine::ui::Root::Find(object())) {
        rootWidth_ = root->ManualWidth();
        rootHeight_ = root->ManualHeight();
    }
}

void UIHoldTooltipUnit::OnPress() { m_startTime = world().clock().GameTimeSeconds(); }

void UIHoldTooltipUnit::OnRelease() {
    m_startTime = -1.0f;
    if (GameUIManager* game = GameUIManager::Instance(); game && game->GetActiveUI(UIGameTooltipPopup::kName))
        game->HideUI(UIGameTooltipPopup::kName);
}

void UIHoldTooltipUnit::BindHold(engine::ui::Button& button) {
    // The handler holds a Ref instead of a bare this, so a press that comes after the unit is gone
    // finds null and does nothing.
    engine::Ref<UIHoldTooltipUnit> ref = this;
    button.AddPressHandler([ref](bool down) {
        if (UIHoldTooltipUnit* u = ref.Get()) down ? u->OnPress() : u->OnRelease();
    });
}

int UIHoldTooltipUnit::convertScreenX(engine::ui::Anchor::Side side, int x) const {
    using Side = engine::ui::Anchor::Side;
    switch (side) {
        case Side::BottomLeft:
        case Side::Left:
        case Side::TopLeft:
            return x;
        case Side::TopRight:
        case Side::Right:
        case Side::BottomRight:
            return x + rootWidth_;
        case Side::Top:
        case Side::Bottom:
        case Side::Center:
            break;
    }
    return x + rootWidth_ / 2;
}

void UIHoldTooltipUnit::HoldTooltipStep() {
    // A press at game time 0 reads as no press.
    if (m_startTime <= 0.0f) return;
    if (world().clock().GameTimeSeconds() - m_startTime <= kHoldSeconds) return;
    GameUIManager* game = GameUIManager::Instance();
    // A tooltip that is already active ends the step here, so one hold fills and places it once
    // and not on every later frame.
    if (!game || game->GetActiveUI(UIGameTooltipPopup::kName)) return;
    auto* tooltip = dynamic_cast<UIGameTooltipPopup*>(game->ShowUI(UIGameTooltipPopup::kName, 0.0f, true));
    if (!tooltip) return;
    FillTooltip(*tooltip);
    Place(*tooltip);
}

void UIHoldTooltipUnit::Place(UIGameTooltipPopup& tooltip) const {
    engine::Object* popup = tooltip.popupObject.Get();
    const engine::ui::Anchor* anchor = engine::ui::Anchor::Find(object());
    if (!popup || !anchor) return;
    const glm::vec3 local = object().LocalPosition();
    const int a = convertScreenX(anchor->GetSide(), static_cast<int>(local.x));
    const engine::ui::Widget* time = TimeWidget();
    const float t = time ? time->Width() : 0.0f;
    const engine::ui::Sprite* frame = tooltip.sprUIFrame.Get();
    const float w = frame ? frame->Width() : 0.0f;
    // Half the popup's width plus the fill's width clears the button. With a root of 1280, a right
    // anchor and x = -100, a is 1180 and 100 remain on the right, so w = 300 and t = 80 give -230.
    // A button exactly in the middle gets the tooltip on its right.
    const float offset = a > rootWidth_ - a ? -(w * 0.5f) - t : w * 0.5f + t;
    popup->SetLocalPosition(local + glm::vec3(offset, 0.0f, 0.0f));
}

}  // namespace quor
