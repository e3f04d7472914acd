/*
 * Builds the inventory scene's screens in code as trees of objects. Small helpers make the parts,
 * and one builder per screen joins them and hands them to the screen's component. The Builders
 * table feeds two paths: Register offers the builders as templates by name, while BuildScene calls
 * them directly and hangs the results under two managers. Screen components are added before their
 * buttons because Bind needs the pointer, and the roots are returned still inactive.
 */
#include "lobby/inventory_screen_templates.h"

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/f_component.h"
#include "core/ui/f_list.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/template_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/item_screen_support.h"
#include "lobby/ui_button_message.h"
#include "lobby/ui_delete_confirm_popup.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_item_detail_info_popup.h"
#include "lobby/ui_item_option_label.h"
#include "lobby/ui_mix_failed_result_popup.h"
#include "lobby/ui_mix_success_result_popup.h"
#include "lobby/ui_mixer_inventory_popup.h"
#include "lobby/ui_mixer_popup.h"
#include "lobby/ui_str_failed_result_popup.h"
#include "lobby/ui_str_popup.h"
#include "lobby/ui_str_success_result_popup.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;
using Slot = UIItemCell::eItemSlotType;
using T = InventoryScreenTemplates;

// A screen's object, left inactive: the screen is made when it first opens.
Object* Root(World& w, const std::string& name, int depth,
             std::vector<std::pair<std::string, float>> extra = {}) {
    Object* root = w.CreateObject(name);
    root->SetActive(false);
    root->AddComponent<ui::Panel>()->SetDepth(depth);
    root->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    auto* ani = root->AddComponent<engine::ClipPlayer>();
    // Clips are indexed in the order they are added: PopupOpen is 0, PopupClose 1, and the extras
    // follow from 2. For "StrPopup" this gives StrEnchant 2, StrResult 3 and StrReset 4, so
    // inserting a clip earlier shifts the later indices.
    ani->AddClip({"PopupOpen", T::kOpenClipLength, engine::AnimationClip::Wrap::Once, {}});
    ani->AddClip({"PopupClose", T::kCloseClipLength, engine::AnimationClip::Wrap::Once, {}});
    for (auto& [clip, length] : extra) ani->AddClip({clip, length, engine::AnimationClip::Wrap::Once, {}});
    return root;
}

Object* Child(World& w, Object* parent, const std::string& name, float x = 0.0f, float y = 0.0f) {
    Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({x, y, 0.0f});
    return o;
}

// Takes no position, so the box sits at the parent's origin. Callers reach the new object through
// the returned widget when they need to hide it or put children below it.
ui::Widget* AddWidget(World& w, Object* parent, const std::string& name, float width, float height) {
    auto* widget = Child(w, parent, name)->AddComponent<ui::Widget>();
    widget->SetSize(width, height);
    return widget;
}

// The height is fixed at 32. Depth 3 is one above the 2 used for sprites and textures, so a
// caption and its button's picture do not share a depth.
ui::Label* AddLabel(World& w, Object* parent, const std::string& name, float x, float y,
                    float width = 400.0f) {
    auto* l = Child(w, parent, name, x, y)->AddComponent<ui::Label>();
    l->SetSize(width, 32.0f);
    l->SetDepth(3);
    return l;
}

// One size serves both sides and the atlas is fixed to "Inventory"; AddButton makes its own sprite
// because it needs 160 x 56 and the "Common" atlas.
ui::Sprite* AddSprite(World& w, Object* parent, const std::string& name, const std::string& sprite,
                      float size) {
    auto* s = Child(w, parent, name)->AddComponent<ui::Sprite>();
    s->SetAtlasName("Inventory");
    s->SetSpriteName(sprite);
    s->SetSize(size, size);
    s->SetDepth(2);
    return s;
}

ui::Texture* AddTexture(World& w, Object* parent, const std::string& name, float size) {
    auto* t = Child(w, parent, name)->AddComponent<ui::Texture>();
    t->SetSize(size, size);
    t->SetDepth(2);
    return t;
}

// Turns a screen and one of its methods without arguments into a click handler. The handler keeps
// an engine::Ref instead of the raw pointer and asks it at each click, so a click for which Get()
// yields null does nothing.
template <class S, class F>
std::function<void()> Bind(S* screen, F method) {
    engine::Ref<S> ref(screen);
    return [ref, method] {
        if (S* s = ref.Get()) (s->*method)();
    };
}

// A button with a caption "Label".
ui::Button* AddButton(World& w, Object* parent, const std::string& name, float x, float y,
                      std::function<void()> action, ui::Label** caption = nullptr) {
    Object* o = Child(w, parent, name, x, y);
    auto* sprite = o->AddComponent<ui::Sprite>();
    sprite->SetAtlasName("Common");
    // The sprite name follows from the object's name: "BtnClose" asks for "btn_BtnClose". Renaming
    // a button therefore also changes its picture.
    sprite->SetSpriteName("btn_" + name);
    sprite->SetSize(160.0f, 56.0f);
    sprite->SetDepth(2);
    auto* b = o->AddComponent<ui::Button>();
    b->AddClickHandler(std::move(action));
    ui::Label* l = AddLabel(w, o, "Label", 0.0f, 0.0f, 150.0f);
    if (caption) *caption = l;
    return b;
}

// An item cell on the object o.
UIItemCell* MakeCell(World& w, Object* o, Slot slot) {
    o->AddComponent<ui::Widget>()->SetSize(100.0f, 100.0f);
    o->AddComponent<UIButtonMessage>("OnClickItem");
    auto* cell = o->AddComponent<UIItemCell>();
    cell->kType = slot;
    cell->kSel.Set(*o, AddSprite(w, o, "Sel", "slot_sel", 100.0f));
    cell->kTouchMe.Set(*o, AddSprite(w, o, "TouchMe", "slot_touch", 100.0f));
    cell->kIcon.Set(*o, AddTexture(w, o, "Icon", 90.0f));
    // Everything inside the cell's 100 x 100 box, so that the box is the row's size in a list.
    cell->kName.Set(*o, AddLabel(w, o, "Name", 0.0f, -30.0f, 100.0f));
    // With boxes centred on their positions, Name covers y -46 to -14, File y 14 to 46 and Count x
    // 10 to 50, which stays within the cell's -50 to 50.
    cell->kFile.Set(*o, AddLabel(w, o, "File", 0.0f, 30.0f, 100.0f));
    cell->kItemOverLab.Set(*o, AddLabel(w, o, "Count", 30.0f, -30.0f, 40.0f));
    cell->kEquip.Set(*o, AddSprite(w, o, "Equip", "slot_equip", 24.0f));
    cell->kDelSel.Set(*o, AddSprite(w, o, "DelSel", "slot_delete", 100.0f));
    cell->kCancel.Set(*o, AddSprite(w, o, "Cancel", "slot_cancel", 24.0f));
    cell->kStr.Set(*o, AddTexture(w, o, "Str", 32.0f));
    // The grade sprites are children named "1" to "9" below one holder, so grade 3 is the child
    // "3" showing "slot_grade3". All nine are left active here.
    ui::Widget* grade = AddWidget(w, o, "Grade", 100.0f, 100.0f);
    for (int g = 1; g <= 9; ++g)
        AddSprite(w, &grade->object(), std::to_string(g), "slot_grade" + std::to_string(g), 100.0f);
    cell->GradeObject.Set(*o, grade);
    cell->kRecommendedEnchant.Set(*o, AddWidget(w, o, "RecommendEnchant", 24.0f, 24.0f));
    cell->kRecommendedMix.Set(*o, AddWidget(w, o, "RecommendMix", 24.0f, 24.0f));
    cell->kDisableObject.Set(*o, AddWidget(w, o, "Disable", 100.0f, 100.0f));
    cell->enchantEffectObject.Set(*o, AddWidget(w, o, "Effect", 100.0f, 100.0f));
    // These parts start hidden, while TouchMe, Icon, Name, File, Count and Grade stay on. The
    // result of FindChild is used at once, so a name here must match a child made above; rename
    // both together.
    for (const char* hidden :
         {"Sel", "Equip", "DelSel", "Cancel", "Str", "RecommendEnchant", "RecommendMix", "Disable", "Effect"})
        o->FindChild(hidden)->SetActive(false);
    return cell;
}

UIItemCell* AddCell(World& w, Object* parent, const std::string& name, Slot slot, float x = 0.0f,
                    float y = 0.0f) {
    return MakeCell(w, Child(w, parent, name, x, y), slot);
}

// A statistic line.
void AddOptionLine(World& w, Object* row) {
    // The line holds two alternatives at x -100: Normal with one value and List with two. Value
    // labels are placed relative to their parent label, so Value lies at row x -100 + 220 = 120,
    // Value0 at 100 and Value1 at 220.
    row->AddComponent<ui::Widget>()->SetSize(500.0f, 36.0f);
    auto* line = row->AddComponent<UIItemOptionLabel>();
    ui::Label* normal = AddLabel(w, row, "Normal", -100.0f, 0.0f, 240.0f);
    AddLabel(w, &normal->object(), "Value", 220.0f, 0.0f, 160.0f);
    ui::Label* list = AddLabel(w, row, "List", -100.0f, 0.0f, 240.0f);
    AddLabel(w, &list->object(), "Value0", 200.0f, 0.0f, 120.0f);
    AddLabel(w, &list->object(), "Value1", 320.0f, 0.0f, 120.0f);
    line->kOptionNormalLabel.Set(*row, normal);
    line->kOptionListLabel.Set(*row, list);
}

// A recycled list with its row template "Row" (kept inactive).
FList* AddList(World& w, Object* parent, float clipW, float clipH,
               const std::function<void(Object& row)>& makeRow) {
    Object* o = Child(w, parent, "List");
    auto* panel = o->AddComponent<ui::Panel>();
    panel->SetClipping(ui::Panel::Clipping::SoftClip);
    // Zero softness leaves the soft clip without a fading border, so rows are cut off right at the
    // edge of the region.
    panel->SetClipSoftness({0.0f, 0.0f});
    panel->SetBaseClipRegion({0.0f, 0.0f, clipW, clipH});
    auto* sv = o->AddComponent<ui::ScrollView>();
    sv->SetMovement(ui::ScrollView::Movement::Vertical);
    Object* row = Child(w, o, "Row");
    // makeRow runs once, before AddList returns, so the lambdas passed in may capture their
    // arguments by reference. The row is filled first and switched off afterwards, then handed to
    // FList as mTargetItem.
    makeRow(*row);
    row->SetActive(false);
    auto* list = o->AddComponent<FList>();
    list->mTargetItem = row;
    list->mPanel = panel;
    list->mScrollView = sv;
    return list;
}

// The window is measured against 100 x 100 cells: 1000 x 520 has room for ten cells across and
// five whole rows, with 20 left for part of a sixth.
FList* AddCellList(World& w, Object* parent, Slot slot, float clipW, float clipH) {
    // The row is the cell itself: its object carries the widget, the click and the cell.
    return AddList(w, parent, clipW, clipH, [&](Object& row) { MakeCell(w, &row, slot); });
}

// Lines are 36 high, so the window of 300 fits eight whole lines (288).
FList* AddOptionList(World& w, Object* parent) {
    return AddList(w, parent, 520.0f, 300.0f, [&](Object& row) { AddOptionLine(w, &row); });
}

// Panel depths form a ladder across the builders: 10 for the lobby panel, 20 here, 25 for the
// delete popup, 30 for details, and 40 to 55 for the enhance and mix screens. Choose a new
// screen's depth by its place in that order.
Object* BuildInventory(World& w) {
    Object* root = Root(w, "InventoryPopup", 20);
    auto* s = root->AddComponent<UIInventoryPopup>();
    AddButton(w, root, "BtnClose", 560.0f, 320.0f, Bind(s, &UIInventoryPopup::OnClickClose));
    ui::Label* deleteCaption = nullptr;
    s->kDeleteButton = AddButton(w, root, "BtnDelete", -400.0f, -320.0f,
                                 Bind(s, &UIInventoryPopup::OnClickDelete), &deleteCaption);
    s->kDeleteLabel = deleteCaption;
    AddButton(w, root, "BtnDeleteConfirm", -220.0f, -320.0f,
              Bind(s, &UIInventoryPopup::OnClickDeleteConfirmPopup));
    AddButton(w, root, "BtnDeleteSelect", -40.0f, -320.0f, Bind(s, &UIInventoryPopup::OnClickDeleteSelect));
    ui::Button* all =
        AddButton(w, root, "BtnEnchantAll", 400.0f, -320.0f, Bind(s, &UIInventoryPopup::OnClickAllStr));
    s->kEnchantButton = all;
    // The mark is a child of the button and so moves with it. It starts hidden, unlike the two
    // marks in BuildDetail.
    ui::Widget* mark = AddWidget(w, &all->object(), "Recommend", 24.0f, 24.0f);
    mark->object().SetActive(false);
    s->kRecommendItemEnchantGo = mark;
    s->kItemCount = AddLabel(w, root, "ItemCount", 400.0f, 320.0f, 120.0f);
    Object* filter = Child(w, root, "Filter", -400.0f, 320.0f);
    filter->AddComponent<ui::Widget>()->SetSize(200.0f, 40.0f);
    s->popupList_ = filter->AddComponent<ui::PopupList>();
    s->_listInstance = AddCellList(w, root, Slot::MList, 1000.0f, 520.0f);
    return root;
}

Object* BuildDetail(World& w) {
    Object* root = Root(w, "ItemDetailInfoPopup", 30);
    auto* s = root->AddComponent<UIItemDetailInfoPopup>();
    s->kItemCell = AddCell(w, root, "ItemCell", Slot::Default, -250.0f, 200.0f);
    s->kItemNameLabel = AddLabel(w, root, "Name", 0.0f, 260.0f);
    s->kDescLabel = AddLabel(w, root, "Desc", 0.0f, 0.0f, 500.0f);
    s->kOptionDescLabel = AddLabel(w, root, "OptionDesc", 0.0f, -200.0f, 500.0f);
    ui::Label* equipCaption = nullptr;
    s->kEquipButton = AddButton(w, root, "BtnEquip", -200.0f, -280.0f,
                                Bind(s, &UIItemDetailInfoPopup::OnClickEqui), &equipCaption);
    s->kEquipLabel = equipCaption;
    // The button is kept in a local because its object becomes the parent of the mark. Both marks
    // are named "Recommend" and are told apart by their button.
    ui::Button* str =
        AddButton(w, root, "BtnStr", 0.0f, -280.0f, Bind(s, &UIItemDetailInfoPopup::OnClickStr));
    s->kStrButton = str;
    s->kRecommendedEnchant = AddWidget(w, &str->object(), "Recommend", 24.0f, 24.0f);
    ui::Button* mix =
        AddButton(w, root, "BtnMix", 200.0f, -280.0f, Bind(s, &UIItemDetailInfoPopup::OnClickMix));
    s->kMixButton = mix;
    s->kRecommendedMix = AddWidget(w, &mix->object(), "Recommend", 24.0f, 24.0f);
    AddButton(w, root, "BtnClose", 300.0f, 280.0f, Bind(s, &UIItemDetailInfoPopup::OnClickClose));
    s->_listInstance = AddOptionList(w, root);
    return root;
}

// The rows are built like the inventory's, but with slot type DeleteList instead of MList and in a
// smaller window, so a change to MakeCell reaches both screens.
Object* BuildDelete(World& w) {
    Object* root = Root(w, "DeleteConfirmPopup", 25);
    auto* s = root->AddComponent<UIDeleteConfirmPopup>();
    AddButton(w, root, "BtnClose", 300.0f, 280.0f, Bind(s, &UIDeleteConfirmPopup::OnClickClose));
    AddButton(w, root, "BtnDetails", 100.0f, 280.0f, Bind(s, &UIDeleteConfirmPopup::OnClickDetails));
    s->_listInstance = AddCellList(w, root, Slot::DeleteList, 440.0f, 440.0f);
    return root;
}

// There is nothing to wire on this screen, so it carries a plain FComponent of type Panel instead
// of a class of its own.
Object* BuildPanel(World& w) {
    Object* root = Root(w, "LobbyInventoryPanel", 10);
    root->AddComponent<FComponent>(FComponent::TYPE::Panel);
    return root;
}

Object* BuildStr(World& w) {
    Object* root = Root(w, "StrPopup", 40,
                        {{"StrEnchant", T::kEnhanceClipLength}, {"StrResult", 0.5f}, {"StrReset", 0.3f}});
    auto* s = root->AddComponent<UIStrPopup>();
    s->kItem1Cell_ = AddCell(w, root, "Item1", Slot::Default, -150.0f, 150.0f);
    s->kItem2Cell_ = AddCell(w, root, "Item2", Slot::Default, 150.0f, 150.0f);
    s->kRecipeItemNum_ = AddLabel(w, root, "RecipeNum", -150.0f, 80.0f, 120.0f);
    s->kMtrlItemNum_ = AddLabel(w, root, "MtrlNum", 150.0f, 80.0f, 120.0f);
    // BtnStr and BtnConfirm share the spot (0, -280) and are both created active. The component
    // keeps both pointers, while BtnClose is not stored.
    s->kStrButton = AddButton(w, root, "BtnStr", 0.0f, -280.0f, Bind(s, &UIStrPopup::OnClickStr));
    s->kConfirmButton = AddButton(w, root, "BtnConfirm", 0.0f, -280.0f, Bind(s, &UIStrPopup::OnClickConfirm));
    AddButton(w, root, "BtnClose", 300.0f, 280.0f, Bind(s, &UIStrPopup::OnClickClose));
    s->_listInstance = AddOptionList(w, root);
    return root;
}

Object* BuildStrSuccess(World& w) {
    Object* root = Root(w, "StrSuccessResultPopup", 50);
    auto* s = root->AddComponent<UIStrSuccessResultPopup>();
    // AddTexture takes no position, so the icon sits at the root's origin.
    s->kIconTex = AddTexture(w, root, "Icon", 90.0f);
    s->kName = AddLabel(w, root, "Name", 0.0f, 200.0f);
    s->kLevel = AddLabel(w, root, "Level", 0.0f, 160.0f);
    AddButton(w, root, "BtnConfirm", 0.0f, -280.0f, Bind(s, &UIStrSuccessResultPopup::OnClickConfirm));
    s->_listInstance = AddOptionList(w, root);
    return root;
}

// The component class also serves BuildMixRefused, so a change to it affects both screens. The two
// labels get no text here.
Object* BuildStrFailed(World& w) {
    Object* root = Root(w, "StrFailedResultPopup", 55);
    auto* s = root->AddComponent<UIStrFailedResultPopup>();
    s->TitleLabel = AddLabel(w, root, "Title", 0.0f, 120.0f);
    s->DescLabel = AddLabel(w, root, "Desc", 0.0f, 20.0f, 600.0f);
    AddButton(w, root, "BtnOK", 0.0f, -130.0f, Bind(s, &UIStrFailedResultPopup::OnClickClose));
    return root;
}

// Three columns pair a cell at y 150 with a number label at y 60. The field names do not match the
// object names, so go by x: kItemPaperCell_ with kMixerItemNum_ at -250, kItem1Cell_ with
// kRecipeItemNum_ at 0, kItem2Cell_ with kMtrlItemNum_ at 250.
Object* BuildMixer(World& w) {
    Object* root = Root(w, "MixerPopup", 40, {{"MixMixing", T::kMixClipLength}});
    auto* s = root->AddComponent<UIMixerPopup>();
    s->kMixerTitle_ = AddLabel(w, root, "Title", 0.0f, 280.0f);
    s->kMixerExplain_ = AddLabel(w, root, "Explain", 0.0f, -120.0f, 600.0f);
    s->kMixerRate_ = AddLabel(w, root, "Rate", 0.0f, -170.0f);
    s->kMixerItemNum_ = AddLabel(w, root, "BookNum", -250.0f, 60.0f, 120.0f);
    s->kRecipeItemNum_ = AddLabel(w, root, "RecipeNum", 0.0f, 60.0f, 120.0f);
    s->kMtrlItemNum_ = AddLabel(w, root, "MtrlNum", 250.0f, 60.0f, 120.0f);
    s->kItemPaperCell_ = AddCell(w, root, "Book", Slot::MixerBook, -250.0f, 150.0f);
    s->kItem1Cell_ = AddCell(w, root, "Target", Slot::MixerEquip, 0.0f, 150.0f);
    s->kItem2Cell_ = AddCell(w, root, "Mtrl", Slot::MixerMtrl, 250.0f, 150.0f);
    AddButton(w, root, "BtnMix", 0.0f, -280.0f, Bind(s, &UIMixerPopup::OnClickMixer));
    s->kCloseButton = AddButton(w, root, "BtnClose", 300.0f, 280.0f, Bind(s, &UIMixerPopup::OnClickClose));
    return root;
}

// Depth 45 lies between the mixer's 40 and the mix results' 50 and 55.
Object* BuildPicker(World& w) {
    Object* root = Root(w, "MixerInventoryPopup", 45);
    auto* s = root->AddComponent<UIMixerInventoryPopup>();
    AddButton(w, root, "BtnClose", 300.0f, 280.0f, Bind(s, &UIMixerInventoryPopup::OnClickClose));
    s->_listInstance = AddCellList(w, root, Slot::MixerList, 540.0f, 440.0f);
    return root;
}

// The item is a complete cell here, not a bare texture as in BuildStrSuccess. Centred at y 200 it
// ends at 150, which leaves room for the name at 120 and the grade at 80.
Object* BuildMixSuccess(World& w) {
    Object* root = Root(w, "MixSuccessResultPopup", 50);
    auto* s = root->AddComponent<UIMixSuccessResultPopup>();
    s->kIconCell_ = AddCell(w, root, "Cell", Slot::Default, 0.0f, 200.0f);
    s->kName = AddLabel(w, root, "Name", 0.0f, 120.0f);
    s->kGrade = AddLabel(w, root, "Grade", 0.0f, 80.0f);
    AddButton(w, root, "BtnConfirm", 0.0f, -280.0f, Bind(s, &UIMixSuccessResultPopup::OnClickConfirm));
    s->_listInstance = AddOptionList(w, root);
    return root;
}

Object* BuildMixFailed(World& w) {
    Object* root = Root(w, "MixFailedResultPopup", 55);
    auto* s = root->AddComponent<UIMixFailedResultPopup>();
    s->ResultLabel = AddLabel(w, root, "Result", 0.0f, 120.0f);
    s->DescLabel = AddLabel(w, root, "Desc", 0.0f, 20.0f, 600.0f);
    AddButton(w, root, "BtnConfirm", 0.0f, -130.0f, Bind(s, &UIMixFailedResultPopup::OnClickConfirm));
    return root;
}

// The notice of a mix whose materials do not suffice: one line and a confirm that closes it.
Object* BuildMixRefused(World& w) {
    Object* root = Root(w, "MixFailedPopup", 55);
    auto* s = root->AddComponent<UIStrFailedResultPopup>();
    // TitleLabel is assigned first, so it is in place when SetTitle runs. The text is looked up
    // while the screen is being built, and DescLabel is left unset, unlike in BuildStrFailed.
    s->TitleLabel = AddLabel(w, root, "Title", 0.0f, 60.0f, 600.0f);
    s->SetTitle(itemscreens::Text(1931));
    AddButton(w, root, "BtnOK", 0.0f, -130.0f, Bind(s, &UIStrFailedResultPopup::OnClickClose));
    return root;
}

// The single table of screens, filled on the first call and shared afterwards. A name here must
// equal the one its builder passes to Root, since the template is registered under the first and
// the object carries the second. BuildScene creates the screens in this order.
const std::vector<std::pair<const char*, Object* (*)(World&)>>& Builders() {
    static const std::vector<std::pair<const char*, Object* (*)(World&)>> list = {
        {"InventoryPopup", BuildInventory},
        {"ItemDetailInfoPopup", BuildDetail},
        {"DeleteConfirmPopup", BuildDelete},
        {"LobbyInventoryPanel", BuildPanel},
        {"StrPopup", BuildStr},
        {"StrSuccessResultPopup", BuildStrSuccess},
        {"StrFailedResultPopup", BuildStrFailed},
        {"MixerPopup", BuildMixer},
        {"MixerInventoryPopup", BuildPicker},
        {"MixSuccessResultPopup", BuildMixSuccess},
        {"MixFailedResultPopup", BuildMixFailed},
        {"MixFailedPopup", BuildMixRefused},
    };
    return list;
}

}  // namespace

// Only stores the builders under their names. The json argument is ignored, so settings passed
// with a template have no effect on the screen.
void InventoryScreenTemplates::Register(engine::TemplateRegistry& templates) {
    for (const auto& entry : Builders()) {
        auto build = entry.second;  // a named copy: lambdas cannot capture structured bindings in clang 14
        templates.Register(entry.first, [build](World& w, const nlohmann::json&) { return build(w); });
    }
}

// Both managers are made before the screens, which need one of them as parent. The table's screens
// come straight from their builders and do not depend on Register, whereas "YesNoPopup" is
// instantiated by name.
Object* InventoryScreenTemplates::BuildScene(World& w) {
    Object* root = w.CreateObject("Inventory UI");
    root->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    Object* invObj = w.CreateObject("InventoryUIManager", root);
    auto* inv = invObj->AddComponent<InventoryUIManager>();
    inv->TemplateLoadList = {"YesNoPopup"};
    Object* fxObj = w.CreateObject("InventoryEffectUIManager", root);
    fxObj->AddComponent<InventoryEffectUIManager>();
    for (const auto& [name, build] : Builders()) {
        // The copy to std::string makes the tests below compare text; on const char* they would
        // compare addresses. A name outside the four goes to the effect manager: "StrPopup" gives
        // true, "InventoryPopup" false. A new screen for the first manager must therefore be added
        // here as well as in Builders.
        const std::string n = name;
        const bool effect = n != "InventoryPopup" && n != "ItemDetailInfoPopup" &&
                            n != "DeleteConfirmPopup" && n != "LobbyInventoryPanel";
        Object* screen = build(w);
        screen->SetParent(effect ? fxObj : invObj, false);
    }
    // When Instantiate yields null the popup is skipped and the scene is still returned.
    if (Object* yes = w.Instantiate("YesNoPopup", invObj)) yes->SetName("YesNoPopup");
    return root;
}

// The returned root is dropped because the objects are created in the world w, and nothing here
// needs the pointer.
void InventoryScreenTemplates::RegisterScene(engine::SceneManager& scenes) {
    scenes.Register("Inventory", [](World& w) { BuildScene(w); });
}

}  // namespace quor
