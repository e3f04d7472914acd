#pragma once

#include <string>

#include "engine/ref.h"
#include "modes/ui_hold_tooltip_unit.h"

namespace engine::ui {
class Label;
class Texture;
}  // namespace engine::ui

namespace quor {

class InputManager;
class QUORSkillController;
class SkillInfo;

// A skill button of the battle HUD: a tap asks the player's controller for the bound skill
// through the input front (unless the skill cools down); the icon's fill and the countdown show
// the cool time; a hold shows the skill's name in "ToolTip".
class UISkillBtnUnit : public UIHoldTooltipUnit {
public:
    engine::Ref<engine::ui::Texture> kIconTex;
    engine::Ref<engine::ui::Texture> kTimeTex;
    engine::Ref<engine::ui::Label> kText;
    int kIndex = -1;  // set in the scene; -1 none
    engine::Ref<InputManager> input_;
    bool _bskill = false;
    bool _bcooltime = false;  // never set: the skill's own flag is what counts
    int _index = 0;           // 0 NormalSkill, 1 Skill1, 2 Skill2, 3 Skill3
    float _nowtime = 0.0f;
    float _maxtime = 0.0f;

    bool IsCoolTime() const { return _bcooltime; }

    void OnBegin() override;
    void OnFrame() override;

    // Binds the skill: both textures "UI/Icon/Skill/<iconName>.png" of bundle "ui", the countdown
    // at its cool time (hidden), the fill empty.
    void InitSkillBtn(int index, const std::string& iconName, SkillInfo* skill);
    // The click: the input front's pending code becomes the button's skill (NormalSkill .. Skill3
    // for index 0 .. 3); nothing while the bound skill cools down or without an input front.
    void OnClickSkill();

    // The bound skill while the character that owns it still holds it; nullptr otherwise.
    SkillInfo* skillInfo() const;

    // Icon, Time (filled texture) and Text below a button object named `name`.
    static engine::Object* Build(engine::Object* parent, const std::string& name, int index);

protected:
    void FillTooltip(UIGameTooltipPopup& tooltip) override;
    const engine::ui::Widget* TimeWidget() const override;

private:
    void CoolTimeStep();

    SkillInfo* skillInfo_ = nullptr;
    engine::Ref<QUORSkillController> owner_;
};

}  // namespace quor
