/*
 * Builds the account popups in code and registers one builder per popup name. When a template is
 * asked for, its builder makes an inactive root, attaches the screen component, then adds labels,
 * sprites, buttons and lists and stores pointers to the ones the screen needs in its fields.
 * Clicks travel back through handlers that hold a reference to the screen and a method to call.
 * List popups also build one inactive row template, which the list component keeps as its item.
 */
#include "title/accounts/account_screen_templates.h"

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/f_list.h"
#include "core/ui/popup_templates.h"
#include "data/game_info.h"
#include "engine/clip_player.h"
#include "engine/template_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "title/accounts/ui_account_char_list_popup.h"
#include "title/accounts/ui_account_list_popup.h"
#include "title/accounts/ui_account_select_slot.h"
#include "title/accounts/ui_account_signup_popup.h"
#include "title/accounts/ui_confirm_popup.h"
#include "title/accounts/ui_server_list_popup.h"
#include "title/accounts/ui_server_slot.h"
#include "title/accounts/ui_term_popup.h"
#include "title/accounts/ui_term_view_popup.h"
#include "title/accounts/ui_text_list.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;

// Both clips play once. The screens use this for opening and closing, the account rows for
// selecting and deselecting, so only the names and lengths differ.
void AddClips(Object* o, const char* open, const char* close, float openLength, float closeLength) {
    auto* ani = o->AddComponent<engine::ClipPlayer>();
    ani->AddClip({open, openLength, engine::AnimationClip::Wrap::Once, {}});
    ani->AddClip({close, closeLength, engine::AnimationClip::Wrap::Once, {}});
}

// The screen's object, built inactive: the screen is made (sees every child) when it is first
// shown, and no screen shows before something opens it.
Object* Root(World& w, const std::string& name, int depth) {
    Object* root = w.CreateObject(name);
    // Switched off before the first component goes on, because the builders attach the screen
    // first and fill in its children and fields afterwards; an active root could start the screen
    // half built.
    root->SetActive(false);
    // The builders' depths set the order of the popups: 20 for the account list, 30 for sign-up
    // and terms, 35 for servers, 40 for the term view and character list, 55 for the confirmation.
    root->AddComponent<ui::Panel>()->SetDepth(depth);
    root->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    AddClips(root, "PopupOpen", "PopupClose", PopupTemplates::kOpenClipLength,
             PopupTemplates::kCloseClipLength);
    return root;
}

template <class T, class F>
std::function<void()> Bind(const engine::Ref<T>& ref, F method) {
    // The reference is captured by value and looked up at click time, so a click that arrives
    // after the screen is gone does nothing. The method must take no arguments, since the handler
    // passes none.
    return [ref, method] {
        if (T* t = ref.Get()) (t->*method)();
    };
}

// The back key runs the button on the screen's own object.
template <class T, class F>
void BackAction(Object* root, const engine::Ref<T>& ref, F method) {
    root->AddComponent<ui::Button>()->AddClickHandler(Bind(ref, method));
}

ui::Label* AddLabel(World& w, Object* parent, const std::string& name, float x, float y,
                    float width = 300.0f) {
    Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({x, y, 0.0f});
    auto* l = o->AddComponent<ui::Label>();
    l->SetSize(width, 40.0f);
    // The helpers give sprites depth 1, textures 2 and labels 3, so text and pictures are ordered
    // above the sprite backgrounds whatever order they are added in.
    l->SetDepth(3);
    return l;
}

ui::Sprite* AddSprite(World& w, Object* parent, const std::string& name, float x, float y, float width,
                      float height) {
    Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({x, y, 0.0f});
    auto* s = o->AddComponent<ui::Sprite>();
    s->SetAtlasName("Account");
    // The object's name doubles as the sprite name in the atlas, so renaming a child also changes
    // the picture it asks for. This holds for buttons too, which are built on AddSprite.
    s->SetSpriteName(name);
    s->SetSize(width, height);
    s->SetDepth(1);
    return s;
}

ui::Texture* AddTexture(World& w, Object* parent, const std::string& name, float x, float y) {
    Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({x, y, 0.0f});
    auto* t = o->AddComponent<ui::Texture>();
    t->SetSize(40.0f, 40.0f);
    t->SetDepth(2);
    return t;
}

ui::Button* AddButton(World& w, Object* parent, const std::string& name, float x, float y,
                      std::function<void()> action) {
    AddSprite(w, parent, name, x, y, 160.0f, 50.0f);
    // The button goes on the object AddSprite has just made, found again by name. Names must
    // therefore be unique under one parent, or the lookup could return an older child and put the
    // button there.
    Object* o = parent->FindChild(name);
    auto* b = o->AddComponent<ui::Button>();
    // An empty action adds no handler, since calling an empty std::function would throw. The
    // buttons inside the account rows are built this way.
    if (action) b->AddClickHandler(std::move(action));
    return b;
}

// A vertical list with a clip region tall enough for `visible` rows of `rowHeight`, and its row
// template "Row" (kept inactive).
FList* AddList(World& w, Object* parent, int visible, float rowWidth, float rowHeight, Object** row) {
    Object* o = w.CreateObject("List", parent);
    auto* panel = o->AddComponent<ui::Panel>();
    panel->SetClipping(ui::Panel::Clipping::SoftClip);
    panel->SetClipSoftness({0.0f, 0.0f});
    // The region is a whole number of rows high: 10 rows of 50 give 500, 12 rows of 40 give 480.
    panel->SetBaseClipRegion({0.0f, 0.0f, rowWidth, rowHeight * static_cast<float>(visible)});
    auto* sv = o->AddComponent<ui::ScrollView>();
    sv->SetMovement(ui::ScrollView::Movement::Vertical);
    Object* templ = w.CreateObject("Row", o);
    templ->SetActive(false);
    templ->AddComponent<ui::Widget>()->SetSize(rowWidth, rowHeight);
    auto* list = o->AddComponent<FList>();
    list->mItemSize = {rowWidth, rowHeight};
    // The list points at the same object the caller receives through row, so the components and
    // children a builder adds after this call still become part of the template.
    list->mTargetItem = templ;
    list->mPanel = panel;
    list->mScrollView = sv;
    *row = templ;
    return list;
}

Object* BuildAccountList(World& w) {
    Object* root = Root(w, "AccountListPopup", 20);
    auto* screen = root->AddComponent<UIAccountListPopup>();
    engine::Ref<UIAccountListPopup> ref = screen;
    BackAction(root, ref, &UIAccountListPopup::OnClick_Back);
    AddButton(w, root, "BtnStart", 400.0f, -300.0f, Bind(ref, &UIAccountListPopup::OnClick_Start));
    // The screen keeps these two buttons to switch them on and off later; the start button is not
    // kept, as it stays visible.
    screen->kClearCharBtn = AddButton(w, root, "kClearCharBtn", 400.0f, -200.0f,
                                      Bind(ref, &UIAccountListPopup::OnClick_ClearChar));
    screen->kSelectCharBtnBtn = AddButton(w, root, "kSelectCharBtnBtn", 400.0f, -100.0f,
                                          Bind(ref, &UIAccountListPopup::OnClick_SelectChar));
    // Shown while a slot is selected (ZyrQira2); the tower game type uses the rows' own buttons.
    screen->kClearCharBtn->object().SetActive(false);
    screen->kSelectCharBtnBtn->object().SetActive(false);
    AddLabel(w, root, "TrialMode", 400.0f, 300.0f);
    // The field holds the object rather than the label, so it is looked up by name after the label
    // has been made.
    screen->trialModeObject = root->FindChild("TrialMode");

    Object* row = nullptr;
    // The region is sized by the number of account slots, so all slots of 30 units each fit
    // without scrolling.
    screen->_listInstance = AddList(w, root, GameInfo::kAccountSlotCount, 600.0f, 30.0f, &row);
    // The button on the row itself makes the whole row clickable, apart from the smaller buttons
    // added inside it.
    row->AddComponent<ui::Button>();
    AddClips(row, "SlotSelOn", "SlotSelOff", 0.2f, 0.2f);
    row->AddComponent<UIAccountSelectSlot>();
    // The selection mark starts hidden, so a fresh row looks unselected.
    AddSprite(w, row, "kSel", 0.0f, 0.0f, 600.0f, 30.0f)->object().SetActive(false);
    AddSprite(w, row, "kNameBG", 0.0f, 0.0f, 500.0f, 28.0f);
    // The textures are 40 wide and their positions 40 apart, so the two pictures sit edge to edge.
    AddTexture(w, row, "kCharTex", -270.0f, 0.0f);
    AddTexture(w, row, "kClassTex", -230.0f, 0.0f);
    AddLabel(w, row, "kClass", -150.0f, 0.0f, 100.0f);
    AddLabel(w, row, "kServer", -50.0f, 0.0f, 100.0f);
    AddLabel(w, row, "kName", 50.0f, 0.0f, 100.0f);
    AddLabel(w, row, "kAccountID", 150.0f, 0.0f, 100.0f);
    AddButton(w, row, "kAccountBtn", 0.0f, 0.0f, {});
    // The row's own select and clear buttons: only on the selected row of the tower game type.
    AddButton(w, row, "kSelectCharBtn", 220.0f, 0.0f, {})->object().SetActive(false);
    AddButton(w, row, "kClearCharBtn", 270.0f, 0.0f, {})->object().SetActive(false);
    return root;
}

Object* BuildSignup(World& w) {
    Object* root = Root(w, "AccountSignupPopup", 30);
    auto* screen = root->AddComponent<UIAccountSignupPopup>();
    engine::Ref<UIAccountSignupPopup> ref = screen;
    BackAction(root, ref, &UIAccountSignupPopup::OnClickClose);
    for (const char* name : {"kIDInput", "kPWDInput"}) {
        Object* o = w.CreateObject(name, root);
        // The second letter tells the two names apart: 'I' in kIDInput puts that field at 60, 'P'
        // in kPWDInput leaves the other at 0. The same test below picks the screen field, so a
        // renamed input must keep this difference.
        o->SetLocalPosition({0.0f, name[1] == 'I' ? 60.0f : 0.0f, 0.0f});
        o->AddComponent<ui::Widget>()->SetSize(300.0f, 40.0f);
        auto* field = o->AddComponent<ui::InputField>();
        // The label is a child of the input object, not of the root, so both inputs can use the
        // name "Label" without a clash.
        field->SetLabel(AddLabel(w, o, "Label", 0.0f, 0.0f));
        if (name[1] == 'I')
            screen->kIDInput = field;
        else
            screen->kPWDInput = field;
    }
    AddButton(w, root, "BtnSignup", -100.0f, -100.0f, Bind(ref, &UIAccountSignupPopup::OnClickSignup));
    AddButton(w, root, "BtnClose", 100.0f, -100.0f, Bind(ref, &UIAccountSignupPopup::OnClickClose));
    return root;
}

Object* BuildTerm(World& w) {
    Object* root = Root(w, "TermPopup", 30);
    auto* screen = root->AddComponent<UITermPopup>();
    engine::Ref<UITermPopup> ref = screen;
    BackAction(root, ref, &UITermPopup::OnClick_Back);
    float y = 200.0f;
    // Each call places one toggle and moves y down by 60 for the next, so the order of the calls
    // below is the order on screen: 200, 140, 80, 20. The sprite must be added first, because the
    // toggle is attached to the child found under that name.
    auto toggle = [&](const char* name) {
        AddSprite(w, root, name, -200.0f, y, 40.0f, 40.0f);
        y -= 60.0f;
        ui::Toggle* t = root->FindChild(name)->AddComponent<ui::Toggle>();
        // Lets a toggle be switched off again, so each consent can be withdrawn before starting.
        t->SetOptionCanBeNone(true);
        return t;
    };
    screen->mobileServiceTermCheck_ = toggle("MobileServiceToggle");
    screen->privacyPolicyCheck_ = toggle("PrivacyToggle");
    screen->sixteenYearsCheck_ = toggle("SixteenToggle");
    screen->dayAgreeTermCheck_ = toggle("DayPushToggle");
    AddButton(w, root, "BtnStart", -200.0f, -250.0f, Bind(ref, &UITermPopup::OnClick_Start));
    AddButton(w, root, "BtnAllAgree", 0.0f, -250.0f, Bind(ref, &UITermPopup::OnClick_AllAgreeStart));
    AddButton(w, root, "BtnBack", 200.0f, -250.0f, Bind(ref, &UITermPopup::OnClick_Back));
    // The two view buttons sit at 200 and 140, level with the first two toggles; moving those
    // toggles means moving these as well.
    AddButton(w, root, "BtnMobileServiceView", 100.0f, 200.0f,
              Bind(ref, &UITermPopup::OnClick_MobileServiceTermView));
    AddButton(w, root, "BtnInformationView", 100.0f, 140.0f,
              Bind(ref, &UITermPopup::OnClick_InformationTermView));
    return root;
}

Object* BuildTermView(World& w) {
    Object* root = Root(w, "TermViewPopup", 40);
    auto* screen = root->AddComponent<UITermViewPopup>();
    engine::Ref<UITermViewPopup> ref = screen;
    BackAction(root, ref, &UITermViewPopup::OnClickClose);
    ui::Label* label = AddLabel(w, root, "TextList", 0.0f, 0.0f, 1000.0f);
    // The text list shares the label's object and writes through textLabel, so no separate child
    // is needed.
    auto* list = label->object().AddComponent<UITextList>();
    list->textLabel = label;
    list->style = UITextList::Style::Text;
    screen->uiTextList_ = list;
    AddButton(w, root, "BtnClose", 0.0f, -300.0f, Bind(ref, &UITermViewPopup::OnClickClose));
    return root;
}

Object* BuildConfirm(World& w) {
    Object* root = Root(w, "ConfirmPopup", 55);
    auto* screen = root->AddComponent<UIConfirmPopup>();
    engine::Ref<UIConfirmPopup> ref = screen;
    BackAction(root, ref, &UIConfirmPopup::OnClickClose);
    // Only the text is kept by the screen, so one popup can show different questions.
    screen->text_ = AddLabel(w, root, "Text", 0.0f, 40.0f, 600.0f);
    AddButton(w, root, "BtnConfirm", -120.0f, -130.0f, Bind(ref, &UIConfirmPopup::OnClick_Confirm));
    AddButton(w, root, "BtnCancel", 120.0f, -130.0f, Bind(ref, &UIConfirmPopup::OnClickClose));
    return root;
}

Object* BuildServerList(World& w) {
    Object* root = Root(w, "ServerListPopup", 35);
    auto* screen = root->AddComponent<UIServerListPopup>();
    engine::Ref<UIServerListPopup> ref = screen;
    BackAction(root, ref, &UIServerListPopup::OnClickBack);
    Object* row = nullptr;
    screen->_listInstance = AddList(w, root, 10, 400.0f, 50.0f, &row);
    row->AddComponent<ui::Button>();
    row->AddComponent<UIServerSlot>();
    AddLabel(w, row, "kServerName", 0.0f, 0.0f);
    // The red and blue sprites have the same place and size, and both start active; the builder
    // does not choose between them. At 48 high they leave a gap of 2 between rows of 50.
    AddSprite(w, row, "kRedSprite", 0.0f, 0.0f, 400.0f, 48.0f);
    AddSprite(w, row, "kBlueSprite", 0.0f, 0.0f, 400.0f, 48.0f);
    AddButton(w, root, "BtnBack", 0.0f, -300.0f, Bind(ref, &UIServerListPopup::OnClickBack));
    return root;
}

Object* BuildCharList(World& w) {
    Object* root = Root(w, "AccountCharListPopup", 40);
    auto* screen = root->AddComponent<UIAccountCharListPopup>();
    engine::Ref<UIAccountCharListPopup> ref = screen;
    BackAction(root, ref, &UIAccountCharListPopup::OnClick_Back);
    Object* row = nullptr;
    // The row pointer is filled by AddList and is valid only after this call, so the row's
    // components and children must be added below it.
    screen->_listInstance = AddList(w, root, 12, 500.0f, 40.0f, &row);
    row->AddComponent<ui::Button>();
    row->AddComponent<UIAccountCharSelectSlot>();
    AddSprite(w, row, "kSel", 0.0f, 0.0f, 500.0f, 40.0f);
    AddTexture(w, row, "kCharTex", -220.0f, 0.0f);
    AddTexture(w, row, "kClassTex", -180.0f, 0.0f);
    AddLabel(w, row, "kClass", -100.0f, 0.0f, 100.0f);
    AddLabel(w, row, "kLevel", -20.0f, 0.0f, 80.0f);
    AddLabel(w, row, "kName", 80.0f, 0.0f, 120.0f);
    AddLabel(w, row, "kAccountID", 180.0f, 0.0f, 100.0f);
    AddSprite(w, row, "kKey", 230.0f, 0.0f, 30.0f, 30.0f);
    AddButton(w, root, "kCloseBtn", 100.0f, -300.0f, Bind(ref, &UIAccountCharListPopup::OnClick_Back));
    AddButton(w, root, "kSelectBtn", -100.0f, -300.0f, Bind(ref, &UIAccountCharListPopup::OnClick_Select));
    return root;
}

}  // namespace

void AccountScreenTemplates::Register(engine::TemplateRegistry& templates) {
    using Builder = Object* (*)(World&);
    // Each key repeats the name its builder gives the root object; change both together so that
    // the registered name and the object's name stay the same.
    const std::pair<const char*, Builder> builders[] = {{"AccountListPopup", BuildAccountList},
                                                        {"AccountSignupPopup", BuildSignup},
                                                        {"TermPopup", BuildTerm},
                                                        {"TermViewPopup", BuildTermView},
                                                        {"ConfirmPopup", BuildConfirm},
                                                        {"ServerListPopup", BuildServerList},
                                                        {"AccountCharListPopup", BuildCharList}};
    for (const auto& entry : builders) {
        auto build = entry.second;  // a named copy: lambdas cannot capture structured bindings in clang 14
        // The lambda keeps a plain function pointer, which stays valid after this local table is
        // gone. The JSON argument is ignored, and each call builds a complete new object tree in
        // the world it is given.
        templates.Register(entry.first, [build](World& w, const nlohmann::json&) { return build(w); });
    }
}

}  // namespace quor
