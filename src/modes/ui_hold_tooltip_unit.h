#pragma once

#include "engine/component.h"
#include "engine/ui/anchor.h"

namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui

namespace quor {

class UIGameTooltipPopup;

// What the HUD's skill and consumable buttons share: the press time, the tooltip "ToolTip" shown
// after a hold of more than 0.3 s of game time, and its place beside the button (to the button's
// left when the button lies in the right half of the UI root, else to its right).
class UIHoldTooltipUnit : public engine::Component {
public:
    static constexpr float kHoldSeconds = 0.3f;

    // Game time of the current press; -1 when not pressed.
    float m_startTime = -1.0f;
    // The design width and height of the UI root that holds the button.
    int rootWidth_ = 0;
    int rootHeight_ = 0;

    void OnPress();
    // Forgets the press and hides "ToolTip".
    void OnRelease();
    // Makes `button`'s press start and its release end the hold (nothing once this unit is gone).
    void BindHold(engine::ui::Button& button);

    // A button's local x as a distance from the root's left edge, by the side of the anchor that
    // holds it: the left sides keep x, the right sides add the root's width, top, bottom and
    // centre half of it.
    int convertScreenX(engine::ui::Anchor::Side side, int x) const;

protected:
    // Reads the root's design size (the buttons' OnBegin).
    void ReadRoot();
    // The hold step of OnFrame: opens, fills (FillTooltip) and places the tooltip once.
    void HoldTooltipStep();
    // Writes the button's lines into the tooltip.
    virtual void FillTooltip(UIGameTooltipPopup& tooltip) = 0;
    // The button's cool-time fill, whose width widens the tooltip's offset (nullptr: none).
    virtual const engine::ui::Widget* TimeWidget() const = 0;

private:
    void Place(UIGameTooltipPopup& tooltip) const;
};

}  // namespace quor
