/*
 * Builds the object trees of the raid screens in code. Each builder makes a screen root, adds the
 * screen's component, creates the children, stores the widgets in that component's fields and
 * binds the clicks to its methods; activating the root comes last. The raid panel and the enter
 * popup share one list builder, whose hidden row serves as the list's item. The two battle popups
 * take their world from a site and hang below a given parent, while the others have no parent.
 */
#include <string>

#include "core/ui/f_list.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/mode_screen_builder.h"
#include "modes/mode_screen_templates.h"
#include "modes/ui_raid_enter_popup.h"
#include "modes/ui_raid_info_slot.h"
#include "modes/ui_raid_noti_popup.h"
#include "modes/ui_raid_panel.h"
#include "modes/ui_raid_reward_popup.h"
#include "modes/ui_result_raid_popup.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;
using namespace modebuild;

// Row size and count also set the list's clip region: 900 wide and 90 * 5 = 450 high. Changing one
// of them resizes the visible area with it.
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 90.0f;
constexpr int kVisibleRows = 5;

// A vertical list of raid rows over a clipped scroll panel; the row template "Row" shows the raid
// boss with a full gauge, the same on every row.
FList* AddRaidList(World& w, Object* parent) {
    Object* o = Child(w, parent, "List");
    auto* panel = o->AddComponent<ui::Panel>();
    panel->SetClipping(ui::Panel::Clipping::SoftClip);
    // Zero softness gives the clip region hard edges, so rows are cut off at the border without a
    // fade.
    panel->SetClipSoftness({0.0f, 0.0f});
    panel->SetBaseClipRegion({0.0f, 0.0f, kRowWidth, kRowHeight * kVisibleRows});
    auto* sv = o->AddComponent<ui::ScrollView>();
    sv->SetMovement(ui::ScrollView::Movement::Vertical);
    Object* row = Child(w, o, "Row");
    // This row is only the pattern that the list is given as mTargetItem, so it is hidden and does
    // not show up as an extra entry.
    row->SetActive(false);
    row->AddComponent<ui::Widget>()->SetSize(kRowWidth, kRowHeight);
    // The slot sits on the row itself, and the widgets below are set on it together with that row.
    // A widget added to the row without such a Set is unknown to the slot.
    auto* slot = row->AddComponent<UIRaidInfoSlot>();
    ui::Label* name = AddLabel(w, row, "Name", -300.0f, 20.0f);
    name->SetText("DarkKnight");
    slot->kNameLabel.Set(*row, name);
    ui::Sprite* gauge = AddSprite(w, row, "Gauge", "raid_gauge_fg", -150.0f, -20.0f);
    gauge->SetType(ui::Sprite::Type::Filled);
    gauge->SetFillAmount(1.0f);
    slot->kGaugeFGSpr.Set(*row, gauge);
    // The label is a child of the gauge, so it moves and hides with it, and its position is
    // relative to the gauge instead of the row.
    ui::Label* gaugeLabel = AddLabel(w, &gauge->object(), "Label");
    gaugeLabel->SetText("100%");
    slot->kGaugeLabel.Set(*row, gaugeLabel);
    ui::Sprite* clear = AddSprite(w, row, "Clear", "raid_clear", 100.0f);
    // Only the mark's own object is switched off; the slot still holds the sprite and can show it.
    clear->object().SetActive(false);
    slot->kClaer.Set(*row, clear);
    // The three buttons differ only in name and x. Their click handler is empty here, so this
    // builder attaches no action to them; the slot receives the button components.
    auto button = [&](const char* n, float x) {
        return AddButton(
                   w, row, n, [] {}, x)
            ->GetComponent<ui::Button>();
    };
    slot->kRewardBtn.Set(*row, button("RewardBtn", 200.0f));
    slot->kAttackBtn.Set(*row, button("AttackBtn", 300.0f));
    slot->kRecordBtn.Set(*row, button("RecordBtn", 400.0f));
    // The list comes last because it needs the finished row, the clip panel and the scroll view.
    // Its item size equals the row widget's size, and the two must stay equal for rows to sit edge
    // to edge.
    auto* list = o->AddComponent<FList>();
    list->mItemSize = {kRowWidth, kRowHeight};
    list->mTargetItem = row;
    list->mPanel = panel;
    list->mScrollView = sv;
    return list;
}

}  // namespace

Object* ModeScreenTemplates::BuildRaidPanel(World& w) {
    Object* root = ScreenRoot(w, nullptr, "RaidPanel", 10);
    auto* p = root->AddComponent<UIRaidPanel>();
    // This is the template overload: it creates the labels and stores all four in the panel's
    // fields.
    AddTopMenu(w, root, p);
    p->_listInstance = AddRaidList(w, root);
    AddCornerButtons(w, root, Call(p, &UIRaidPanel::OnClickBack), Call(p, &UIRaidPanel::OnClickOption),
                     Call(p, &UIRaidPanel::OnClickInven));
    // Activation follows the wiring, so code that runs on it finds the list and the labels already
    // set.
    root->SetActive(true);
    return root;
}

Object* ModeScreenTemplates::BuildRaidEnterPopup(World& w) {
    Object* root = ScreenRoot(w, nullptr, "RaidEnterPopup", 40);
    auto* p = root->AddComponent<UIRaidEnterPopup>();
    // The root is itself a button with the same handler as CloseBtn, so a click on either closes
    // the popup. OnClickClose is a member of FComponent, hence the base named explicitly in Call.
    root->AddComponent<ui::Button>()->AddClickHandler(Call<FComponent>(p, &FComponent::OnClickClose));
    Object* main = Child(w, root, "Main");
    p->_listInstance = AddRaidList(w, main);
    AddButton(w, main, "CloseBtn", Call<FComponent>(p, &FComponent::OnClickClose), 500.0f, 280.0f);
    root->SetActive(true);
    return root;
}

Object* ModeScreenTemplates::BuildRaidRewardPopup(World& w) {
    Object* root = ScreenRoot(w, nullptr, "RaidRewardPopup", 45);
    auto* p = root->AddComponent<UIRaidRewardPopup>();
    // Root and OKBtn share one handler, so a click beside the button confirms as well.
    root->AddComponent<ui::Button>()->AddClickHandler(Call(p, &UIRaidRewardPopup::OnClick_OKBtn));
    Object* main = Child(w, root, "Main");
    // The popup keeps the icon and the label in its fields; the sprite name given here is the
    // picture it starts with.
    p->kRewardIconSpr = AddSprite(w, main, "Icon", "raid_reward", 0.0f, 60.0f);
    p->kRewardLabel = AddLabel(w, main, "Label", 0.0f, -40.0f);
    AddButton(w, main, "OKBtn", Call(p, &UIRaidRewardPopup::OnClick_OKBtn), 0.0f, -140.0f);
    root->SetActive(true);
    return root;
}

Object* ModeScreenTemplates::BuildResultRaidPopup(const BattleUISite& site, Object* parent) {
    // The world comes from the site, so the popup is built in the same world as the battle's other
    // screens.
    World& w = site.world;
    Object* root = ScreenRoot(w, parent, "ResultRaidPopup", 50);
    auto* p = root->AddComponent<UIResultRaidPopup>();
    root->AddComponent<ui::Button>()->AddClickHandler(Call(p, &UIResultRaidPopup::OnClickOK));
    Object* main = Child(w, root, "Main");
    p->kNameLabel = AddLabel(w, main, "Name", 0.0f, 150.0f);
    p->kDamageLabel = AddLabel(w, main, "Damage", 0.0f, 80.0f);
    p->kRankLabel = AddLabel(w, main, "Rank", 0.0f, 10.0f);
    ui::Sprite* gauge = AddSprite(w, main, "GaugeFG", "raid_gauge_fg", 0.0f, -60.0f);
    // Filled lets the sprite show a part of itself as a gauge. Unlike the list's row, no fill
    // amount is set here; the popup can reach the sprite through kGaugeFGSpr.
    gauge->SetType(ui::Sprite::Type::Filled);
    p->kGaugeFGSpr = gauge;
    // Placed at the same point as the gauge sprite, so the text lies over the bar.
    p->kGaugeLabel = AddLabel(w, main, "Gauge", 0.0f, -60.0f);
    AddButton(w, main, "OKBtn", Call(p, &UIResultRaidPopup::OnClickOK), 0.0f, -180.0f);
    root->SetActive(true);
    return root;
}

Object* ModeScreenTemplates::BuildRaidNotiPopup(const BattleUISite& site, Object* parent) {
    World& w = site.world;
    Object* root = ScreenRoot(w, parent, "RaidNotiPopup", 50);
    auto* p = root->AddComponent<UIRaidNotiPopup>();
    Object* bg = Child(w, root, "BG");
    // The background covers 1280 x 720 and is the only button here, so a click anywhere on it
    // reaches OnClickBG.
    bg->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    bg->AddComponent<ui::Button>()->AddClickHandler(Call(p, &UIRaidNotiPopup::OnClickBG));
    root->SetActive(true);
    return root;
}

}  // namespace quor
