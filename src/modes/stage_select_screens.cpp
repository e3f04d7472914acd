/*
 * Builds two lobby screens in code, the stage list popup and the explore panel, and registers
 * their builders with the lobby templates. Each builder makes a screen root, adds the screen's
 * component, then creates the child objects and stores the widgets that component needs in its
 * fields. The stage list is nested: the popup's FList gets a row as its pattern, and that row has
 * its own FList with a reward cell as pattern. Both patterns are switched off once they are built.
 */
#include "modes/stage_select_screens.h"

#include <string>

#include "core/ui/f_list.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "lobby/lobby_screen_templates.h"
#include "lobby/screen_parts.h"
#include "lobby/ui_button_message.h"
#include "modes/ui_explore_panel.h"
#include "modes/ui_stage_level_reward_slot.h"
#include "modes/ui_stage_level_select_popup.h"
#include "modes/ui_stage_level_slot.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;
using namespace screenparts;

constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 110.0f;
// Serves both as the jewel list's item width and as the unit of its clip width, so the window
// stays a whole number of cells wide.
constexpr float kJewelCellWidth = 90.0f;

ui::Widget* AddWidget(World& w, Object* parent, const std::string& name, float x = 0.0f, float y = 0.0f) {
    auto* widget = Child(w, parent, name, x, y)->AddComponent<ui::Widget>();
    widget->SetSize(60.0f, 60.0f);
    return widget;
}

ui::Sprite* AddSprite(World& w, Object* parent, const std::string& name, float x = 0.0f, float y = 0.0f) {
    auto* s = Child(w, parent, name, x, y)->AddComponent<ui::Sprite>();
    // The object's name doubles as the sprite name in the atlas, so renaming the object also
    // changes the picture. The size is that of a full row.
    s->SetAtlasName("Lobby");
    s->SetSpriteName(name);
    s->SetSize(kRowWidth, kRowHeight);
    s->SetDepth(4);
    return s;
}

// One reward cell: icon, grade marks 1..5, name and count.
UIStageLevelRewardSlot* AddRewardCell(World& w, Object* parent, const std::string& name, float x) {
    Object* cell = Child(w, parent, name, x, 0.0f);
    cell->AddComponent<ui::Widget>()->SetSize(70.0f, 70.0f);
    auto* slot = cell->AddComponent<UIStageLevelRewardSlot>();
    auto* icon = Child(w, cell, "Icon")->AddComponent<ui::Texture>();
    icon->SetSize(64.0f, 64.0f);
    // Slot fields are set together with the object that carries the slot component: the cell here,
    // the row in BuildStageRow. The popup's and panel's own fields are assigned directly instead.
    slot->kIcon.Set(*cell, icon);
    ui::Widget* grades = AddWidget(w, cell, "Grade", 0.0f, 30.0f);
    // The marks are named "1" to "5" and sit below Grade, not directly below the cell.
    for (int g = 1; g <= 5; ++g) AddWidget(w, &grades->object(), std::to_string(g));
    slot->GradeObject.Set(*cell, grades);
    slot->kItemNameLabel.Set(*cell, AddLabel(w, cell, "Name", 0.0f, -40.0f));
    slot->kItemNumLabel.Set(*cell, AddLabel(w, cell, "Num", 20.0f, -20.0f));
    return slot;
}

// Makes the pattern row for the stage list, with every field of its UIStageLevelSlot filled, and
// returns it inactive.
Object* BuildStageRow(World& w, Object* list) {
    Object* row = Child(w, list, "Row");
    row->AddComponent<ui::Widget>()->SetSize(kRowWidth, kRowHeight);
    auto* slot = row->AddComponent<UIStageLevelSlot>();
    // The click is tied to its handler by name, not by a member pointer as with the screens'
    // buttons, so the compiler does not notice when the handler is renamed.
    row->AddComponent<UIButtonMessage>("OnClickSlot");
    auto* bg = Child(w, row, "BG")->AddComponent<ui::Texture>();
    bg->SetSize(kRowWidth, kRowHeight);
    slot->kBGTexture.Set(*row, bg);
    slot->kStageIndexLabel.Set(*row, AddLabel(w, row, "StageIndex", -400.0f));
    slot->kSelSpr.Set(*row, AddSprite(w, row, "Sel"));
    slot->kCloseBGSpr.Set(*row, AddSprite(w, row, "Lock"));
    slot->kRecommendedText.Set(*row, AddWidget(w, row, "Recommended", -330.0f, 30.0f));
    // The three fixed cells stand 90 units apart (-220, -130, -40), the same step as the jewel
    // cells.
    slot->kEquipSlot.Set(*row, AddRewardCell(w, row, "Equip", -220.0f));
    slot->kCoin1Slot.Set(*row, AddRewardCell(w, row, "Coin1", -130.0f));
    slot->kCoin2Slot.Set(*row, AddRewardCell(w, row, "Coin2", -40.0f));
    // The jewel list: a horizontal list of reward cells, four in view.
    Object* jewels = Child(w, row, "Jewels", 200.0f, 0.0f);
    auto* panel = jewels->AddComponent<ui::Panel>();
    panel->SetClipping(ui::Panel::Clipping::SoftClip);
    panel->SetClipSoftness({0.0f, 0.0f});
    // The window is 4 * 90 = 360 wide and 80 high, which shows four jewel cells; further ones are
    // reached by scrolling sideways.
    panel->SetBaseClipRegion({0.0f, 0.0f, StageSelectScreens::kJewelsInView * kJewelCellWidth, 80.0f});
    auto* sv = jewels->AddComponent<ui::ScrollView>();
    sv->SetMovement(ui::ScrollView::Movement::Horizontal);
    auto* jewelList = jewels->AddComponent<FList>();
    jewelList->mItemSize = {kJewelCellWidth, 80.0f};
    jewelList->mAddRowOrColumn = 1;
    UIStageLevelRewardSlot* cell = AddRewardCell(w, jewels, "Cell", 0.0f);
    // The cell is only the pattern for the list's items, so it is hidden itself.
    cell->object().SetActive(false);
    jewelList->mTargetItem = &cell->object();
    // The panel and scroll view sit on the same object as the list, yet the list is given both
    // explicitly.
    jewelList->mPanel = panel;
    jewelList->mScrollView = sv;
    slot->_listInstance.Set(*row, jewelList);
    row->SetActive(false);
    return row;
}

// Vertical counterpart of the jewel list: a clipped panel, a scroll view and an FList share the
// object "List", and the pattern row is built below it.
void BuildStageLevelSelect(World& w, Object* cc) {
    Object* root = ScreenRoot(w, cc, "StageLevelSelectPopup", 30);
    auto* p = root->AddComponent<UIStageLevelSelectPopup>();
    Object* main = Child(w, root, "Main");
    p->kTitle = AddLabel(w, main, "Title", 0.0f, 300.0f);
    Object* listObj = Child(w, main, "List");
    auto* panel = listObj->AddComponent<ui::Panel>();
    panel->SetClipping(ui::Panel::Clipping::SoftClip);
    panel->SetClipSoftness({0.0f, 0.0f});
    // Four rows are in view: 4 * 110 = 440 high, at the full row width of 900.
    panel->SetBaseClipRegion({0.0f, 0.0f, kRowWidth, 4.0f * kRowHeight});
    auto* sv = listObj->AddComponent<ui::ScrollView>();
    sv->SetMovement(ui::ScrollView::Movement::Vertical);
    auto* list = listObj->AddComponent<FList>();
    list->mTargetItem = BuildStageRow(w, listObj);
    list->mPanel = panel;
    list->mScrollView = sv;
    p->_listInstance = list;
    p->kSelectBtn =
        AddButton(w, main, "SelectBtn", Call(p, &UIStageLevelSelectPopup::OnClick_Select), 0.0f, -290.0f);
    // The close button runs OnClick_Back, the same method the popups' stageLevelSelectBack action
    // calls, so closing behaves alike on both ways.
    p->kCloseBtn =
        AddButton(w, main, "CloseBtn", Call(p, &UIStageLevelSelectPopup::OnClick_Back), 480.0f, 300.0f);
}

void BuildExplorePanel(World& w, Object* cc) {
    Object* root = ScreenRoot(w, cc, "ExplorePanel", 20);
    auto* p = root->AddComponent<UIExplorePanel>();
    Object* main = Child(w, root, "Main");
    p->kNameLabel = AddLabel(w, main, "Name", 0.0f, 200.0f);
    p->kDesclLabel = AddLabel(w, main, "Desc", 0.0f, 150.0f);
    p->kDifficultyLabel = AddLabel(w, main, "Difficulty", 0.0f, 100.0f);
    // The four buttons are not kept in fields of the panel; their only tie to it is the bound
    // handler.
    AddButton(w, main, "BackBtn", Call(p, &UIExplorePanel::OnClickBack), -560.0f, 300.0f);
    AddButton(w, main, "OptionBtn", Call(p, &UIExplorePanel::OnClickOption), 560.0f, 300.0f);
    AddButton(w, main, "InvenBtn", Call(p, &UIExplorePanel::OnClickInven), 440.0f, 300.0f);
    AddButton(w, main, "StartBtn", Call(p, &UIExplorePanel::OnClickGameStart), 0.0f, -280.0f);
}

}  // namespace

void StageSelectScreens::AddToLobby() {
    // These names are repeated in the ScreenRoot calls of the builders, so change both places
    // together.
    LobbyScreenTemplates::AddScreenBuilder("StageLevelSelectPopup", &BuildStageLevelSelect);
    LobbyScreenTemplates::AddScreenBuilder("ExplorePanel", &BuildExplorePanel);
}

}  // namespace quor
