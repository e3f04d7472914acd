/*
 * Drives one skill button of the battle HUD, from binding a skill to sending its input code and
 * drawing its cool time. InitSkillBtn stores the skill as a raw pointer together with a reference
 * to the controller that owns it. The click, the frame step and the tooltip then reach the skill
 * through skillInfo(), which checks that ownership each time. Until InitSkillBtn has run, the
 * frame step does nothing, though a click can already send the code for the button's index.
 */
#include "modes/ui_skill_btn_unit.h"

#include <algorithm>

#include "battle/input_manager.h"
#include "battle/quor_skill_controller.h"
#include "battle/skill_info.h"
#include "core/app_mgr.h"
#include "data/game_info.h"
#include "data/skill_table.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/world.h"
#include "modes/hud_support.h"
#include "modes/ui_game_tooltip_popup.h"

namespace quor {

void UISkillBtnUnit::OnBegin() {
    m_startTime = -1.0f;
    input_ = world().FindComponent<InputManager>();
    // A kIndex of -1 keeps whatever _index already holds, so a number given earlier by
    // InitSkillBtn is not lost.
    if (kIndex != -1) _index = kIndex;
    ReadRoot();
}

void UISkillBtnUnit::InitSkillBtn(int index, const std::string& iconName, SkillInfo* skill) {
    _index = index;
    _bskill = true;
    _bcooltime = false;
    skillInfo_ = skill;
    // Cleared first so that a rebind without an app or player leaves no owner; skillInfo() then
    // returns nullptr instead of checking against the previous character.
    owner_ = nullptr;
    // The skill belongs to the player's character: its controller holds it while it lasts.
    if (const AppMgr* app = AppMgr::InstanceIfExists())
        if (engine::Object* player = app->MyControlObject.Get())
            owner_ = player->GetComponent<QUORSkillController>();
    const std::string path = "UI/Icon/Skill/" + iconName + ".png";
    hud::LoadUITexture(kIconTex.Get(), path);
    hud::LoadUITexture(kTimeTex.Get(), path);
    _nowtime = _maxtime = skill ? skill->CoolTime : 0.0f;
    // The cast drops the fraction, so a cool time of 7.8 gives "7".
    hud::SetText(kText.Get(), std::to_string(static_cast<int>(_nowtime)));
    if (engine::ui::Texture* fill = kTimeTex.Get()) fill->SetFillAmount(0.0f);
    if (engine::ui::Label* text = kText.Get()) text->object().SetActive(false);
}

// Compares the stored address with the controller's list before anyone reads through it, so a
// skill the controller has dropped yields nullptr. Callers should ask again each time and not keep
// the result.
SkillInfo* UISkillBtnUnit::skillInfo() const {
    const QUORSkillController* owner = owner_.Get();
    if (!skillInfo_ || !owner) return nullptr;
    const auto& list = owner->GetSkillInfo();
    const bool held =
        std::any_of(list.begin(), list.end(), [this](const auto& s) { return s.get() == skillInfo_; });
    return held ? skillInfo_ : nullptr;
}

void UISkillBtnUnit::OnClickSkill() {
    // Only a live skill that is cooling down blocks the click. With no skill bound, or one no
    // longer held, the input code is still sent.
    if (const SkillInfo* skill = _bskill ? skillInfo() : nullptr; skill && skill->IsCoolTime()) return;
    InputManager* input = input_.Get();
    if (!input) return;
    using Code = InputManager::eInputCode;
    switch (_index) {
        case 0:
            input->InputCode(Code::NormalSkill);
            break;
        case 1:
            input->InputCode(Code::Skill1);
            break;
        case 2:
            input->InputCode(Code::Skill2);
            break;
        case 3:
            input->InputCode(Code::Skill3);
            break;
        default:
            break;
    }
}

void UISkillBtnUnit::OnFrame() {
    if (!_bskill) return;
    HoldTooltipStep();
    CoolTimeStep();
}

// Without a live skill or a fill texture, the fill and the countdown keep their last state.
void UISkillBtnUnit::CoolTimeStep() {
    const SkillInfo* skill = skillInfo();
    engine::ui::Texture* fill = kTimeTex.Get();
    if (!skill || !fill) return;
    if (!skill->IsCoolTime()) {
        // The fill is written only when it is not already empty, which spares a call on each idle
        // frame.
        if (fill->FillAmount() != 0.0f) fill->SetFillAmount(0.0f);
        return;
    }
    if (skill->CoolTime > 0.0f) {
        // The fill is the share of cool time left: 3 of 12 seconds gives 0.25. The test on
        // MaxCoolTime avoids a division by zero. The countdown adds 1 after dropping the fraction,
        // so 2.4 seconds shows "3" and the last part of a second shows "1", not "0".
        fill->SetFillAmount(skill->MaxCoolTime > 0.0f ? skill->CoolTime / skill->MaxCoolTime : 0.0f);
        hud::SetText(kText.Get(), std::to_string(static_cast<int>(skill->CoolTime) + 1));
    } else {
        fill->SetFillAmount(0.0f);
        hud::SetText(kText.Get(), std::to_string(static_cast<int>(skill->MaxCoolTime)));
    }
}

// Starts from the skill's own name and replaces it when the table has a row for its SkillIndex.
// Without a live skill the description line is empty.
void UISkillBtnUnit::FillTooltip(UIGameTooltipPopup& tooltip) {
    const SkillInfo* skill = skillInfo();
    std::string name = skill ? skill->name : std::string();
    // The skill table's own (Korean) name when it has the skill's row.
    const GameInfo* info = GameInfo::InstanceIfExists();
    const SkillTable* table = info ? info->SkillTableData() : nullptr;
    if (skill && table)
        if (const auto* row =
                table->FindQUOR_SKILL([index = skill->SkillIndex](const SkillTable::QUOR_SKILL::Param& r) {
                    return r.SkillIndex == index;
                }))
            name = row->HanSkillName;
    tooltip.descLine.clear();
    tooltip.addDesc(-1, UIGameTooltipPopup::TEXT_COLOR_WHITE, true, name);
    tooltip.SetDesc();
    if (engine::ui::Sprite* frame = tooltip.sprUIFrame.Get()) {
        // Widens the frame by half in whole numbers: 101 becomes 101 + 50 = 151. The width is read
        // after SetDesc, and a second call without a reset in between would widen it again.
        const int w = static_cast<int>(frame->Width());
        frame->SetWidth(static_cast<float>(w + w / 2));
    }
}

const engine::ui::Widget* UISkillBtnUnit::TimeWidget() const { return kTimeTex.Get(); }

engine::Object* UISkillBtnUnit::Build(engine::Object* parent, const std::string& name, int index) {
    engine::World& w = parent->world();
    engine::Object* o = w.CreateObject(name, parent);
    o->AddComponent<engine::ui::Widget>()->SetSize(96.0f, 96.0f);
    auto* unit = o->AddComponent<UISkillBtnUnit>();
    // OnBegin copies kIndex into _index, so it has to be set before OnBegin runs.
    unit->kIndex = index;
    auto* icon = w.CreateObject("Icon", o)->AddComponent<engine::ui::Texture>();
    icon->SetSize(96.0f, 96.0f);
    icon->SetDepth(30);
    unit->kIconTex = icon;
    auto* time = w.CreateObject("Time", o)->AddComponent<engine::ui::Texture>();
    time->SetSize(96.0f, 96.0f);
    time->SetDepth(31);
    time->SetType(engine::ui::BasicSprite::Type::Filled);
    time->SetFillDirection(engine::ui::BasicSprite::FillDirection::Radial360);
    time->SetFillAmount(0.0f);
    // Black at 60 percent opacity makes this texture a shade over the icon; its radial fill
    // shrinks as the cool time runs down.
    time->SetColor(engine::ui::Color{0.0f, 0.0f, 0.0f, 0.6f});
    unit->kTimeTex = time;
    auto* text = w.CreateObject("Text", o)->AddComponent<engine::ui::Label>();
    text->SetFontSize(28);
    text->SetDepth(32);
    unit->kText = text;
    engine::Ref<UISkillBtnUnit> ref = unit;
    auto* button = o->AddComponent<engine::ui::Button>();
    // The handler holds a Ref, not the raw pointer, so a click that arrives after the unit is gone
    // does nothing.
    button->AddClickHandler([ref] {
        if (UISkillBtnUnit* u = ref.Get()) u->OnClickSkill();
    });
    unit->BindHold(*button);
    return o;
}

}  // namespace quor
