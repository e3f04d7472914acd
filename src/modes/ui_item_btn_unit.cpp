/*
 * Runs one consumable button: its count, the effect of a use, and the cooldown that follows.
 * InitItem sets the slot and count; OnClickItem spends a unit, sends the effect to the main panel
 * or one of its buff units, and starts the cooldown; OnFrame counts it down and shrinks the fill
 * sprite. _maxtime is shared by both ends: a click may lengthen it, and OnFrame divides by it. The
 * base class supplies the hold tooltip, for which this unit gives the item row and the fill's
 * width.
 */
#include "modes/ui_item_btn_unit.h"

#include "battle/character_action_state.h"
#include "battle/character_status.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"
#include "modes/hud_support.h"
#include "modes/ui_buff_unit.h"
#include "modes/ui_game_main_panel.h"
#include "modes/ui_game_tooltip_popup.h"

namespace quor {

const std::array<std::string, 4> UIItemBtnUnit::item_texts = {"Item_00", "Item_01", "ScrollofDamage",
                                                              "ScrollofDefense"};

namespace {

// Without an app or its config the answer is false, so a use then takes the stage buffs and the
// short cooldown.
bool TowerMode() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    return config && config->GameType == eGameType::DivazudeDevud;
}

// The player's character is there with its action state and status, and dead.
bool PlayerDead() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const engine::Object* player = app ? app->MyControlObject.Get() : nullptr;
    const auto* state = player ? player->GetComponent<CharacterActionState>() : nullptr;
    const CharacterStatus* status = state ? state->Status() : nullptr;
    return status && status->HP() <= 0;
}

}  // namespace

void UIItemBtnUnit::OnBegin() { ReadRoot(); }

engine::ui::Button* UIItemBtnUnit::button() const { return GetComponent<engine::ui::Button>(); }

UIGameMainPanel* UIItemBtnUnit::panel() const { return object().GetComponentInParent<UIGameMainPanel>(true); }

void UIItemBtnUnit::ShowCount() {
    hud::SetText(kText.Get(), engine::Format("{0:#,##0}", _count));
    engine::ui::Button* b = button();
    // The button follows the count, so using the last unit disables it at once, before the
    // cooldown has run.
    if (b) b->SetIsEnabled(_count > 0);
    if (engine::ui::Label* label = kText.Get()) {
        activeTextColor = label->GetColor();
        if (_count <= 0 && b) label->SetColor(b->StateColor(engine::ui::Button::State::Disabled));
    }
}

void UIItemBtnUnit::InitItem(int slot, int count) {
    _index = slot;
    _count = count;
    _bcooltime = false;
    // _nowtime starts full but stands still, because OnFrame counts only while _bcooltime is set.
    _nowtime = _maxtime = fItemCoolTime;
    if (engine::ui::Sprite* fill = kTimeTex.Get()) fill->SetFillAmount(0.0f);
    ShowCount();
}

void UIItemBtnUnit::OnClickItem() {
    // The check is repeated here because a caller can reach this method without going through the
    // button. A missing character does not count as dead.
    if (_bcooltime || _count <= 0 || PlayerDead()) return;
    --_count;
    ShowCount();
    UIGameMainPanel* hud = panel();
    const bool tower = TowerMode();
    // In the tower the longer cooldown is set before the panel is looked at, so it holds even when
    // no buff unit is found. A stage scroll gives 120 s of buff with a 5 s cooldown; a tower
    // scroll gives 20 s of each.
    const auto buff = [&](std::size_t icon, eBuffType stage, eBuffType towerBuff) {
        if (tower) _maxtime = fBuffCoolTime;
        if (!hud || hud->kBuffList.size() <= icon) return;
        if (UIBuffUnit* unit = hud->kBuffList[icon].Get())
            unit->SetBuff(tower ? kTowerBuffSeconds : kStageBuffSeconds, tower ? towerBuff : stage);
    };
    switch (static_cast<QuickSlot>(_index)) {
        case QuickSlot::HP_POTION:
            if (hud) hud->OnClickHpPotion();
            break;
        case QuickSlot::MP_POTION:
            if (hud) hud->OnClickMpPotion();
            break;
        case QuickSlot::ATTACK_RATE_BUFF:
            buff(0, eBuffType::Buff_PowerUp, eBuffType::Buff_PowerUp_Percentage);
            break;
        case QuickSlot::DEFENSE_RATE_BUFF:
            buff(1, eBuffType::Buff_DefenseUp, eBuffType::Buff_DefenseUp_Percentage);
            break;
    }
    // The cooldown starts after the switch because a tower scroll has only just changed _maxtime;
    // copying it earlier would run 5 s instead of 20 s.
    _bcooltime = true;
    _nowtime = _maxtime;
}

void UIItemBtnUnit::OnFrame() {
    // The hold step comes before the early return, so the tooltip also opens on a button that is
    // not cooling.
    HoldTooltipStep();
    if (!_bcooltime) return;
    _nowtime -= world().clock().DeltaSeconds();
    engine::ui::Sprite* fill = kTimeTex.Get();
    if (_nowtime <= 0.0f) {
        _nowtime = 0.0f;
        _bcooltime = false;
        if (fill) fill->SetFillAmount(0.0f);
    } else if (fill) {
        // The fill is the share of the cooldown still left: 2 s of 5 s gives 0.4. The test keeps a
        // zero length from being a divisor.
        fill->SetFillAmount(_maxtime > 0.0f ? _nowtime / _maxtime : 0.0f);
    }
}

void UIItemBtnUnit::FillTooltip(UIGameTooltipPopup& tooltip) {
    // _index is a plain int set by InitItem, so it is checked before it indexes the table. Slot 0
    // reads row 4, slot 3 row 3.
    if (_index < 0 || _index >= static_cast<int>(kTooltipItemIndex.size())) return;
    tooltip.SetItem(kTooltipItemType, kTooltipItemIndex[static_cast<std::size_t>(_index)]);
    tooltip.SetDesc();
}

const engine::ui::Widget* UIItemBtnUnit::TimeWidget() const { return kTimeTex.Get(); }

engine::Object* UIItemBtnUnit::Build(engine::Object* parent, const std::string& name) {
    engine::World& w = parent->world();
    engine::Object* o = w.CreateObject(name, parent);
    o->AddComponent<engine::ui::Widget>()->SetSize(80.0f, 80.0f);
    auto* unit = o->AddComponent<UIItemBtnUnit>();
    auto* icon = w.CreateObject("Icon", o)->AddComponent<engine::ui::Sprite>();
    icon->SetAtlasName("Game");
    icon->SetSpriteName(name);
    icon->SetSize(80.0f, 80.0f);
    icon->SetDepth(30);
    unit->kTex = icon;
    auto* time = w.CreateObject("Time", o)->AddComponent<engine::ui::Sprite>();
    time->SetAtlasName("Game");
    time->SetSpriteName("cool_fill");
    time->SetSize(80.0f, 80.0f);
    // Depth 31 puts the fill over the icon at 30 and under the count at 32, so the number stays
    // readable while cooling.
    time->SetDepth(31);
    time->SetType(engine::ui::BasicSprite::Type::Filled);
    time->SetFillAmount(0.0f);
    unit->kTimeTex = time;
    engine::Object* labelObj = w.CreateObject("Label", o);
    labelObj->SetLocalPosition({24.0f, -28.0f, 0.0f});
    auto* label = labelObj->AddComponent<engine::ui::Label>();
    label->SetFontSize(22);
    label->SetDepth(32);
    unit->kText = label;
    engine::Ref<UIItemBtnUnit> ref = unit;
    auto* button = o->AddComponent<engine::ui::Button>();
    button->AddClickHandler([ref] {
        if (UIItemBtnUnit* u = ref.Get()) u->OnClickItem();
    });
    unit->BindHold(*button);
    return o;
}

}  // namespace quor
