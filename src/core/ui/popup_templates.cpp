/*
 * Builds the object trees of the generic popups in code and registers a builder for each under its
 * template name. A builder starts from Root, adds children with the small helpers, adds the popup
 * component and points its fields at the parts. Where buttons call the popup, the component is
 * added before them, because Bind needs a ref to it. Paired names such as "YesNoPopup" and
 * "GameYesNoPopup" share a builder and differ only in the object's name.
 */
#include "core/ui/popup_templates.h"

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/loading_popup.h"
#include "core/ui/ui_button_escape.h"
#include "core/ui/ui_ex_time_fill_amount.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_message_popup.h"
#include "core/ui/ui_net_popup.h"
#include "core/ui/ui_yes_no_popup.h"
#include "engine/clip_player.h"
#include "engine/template_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;

// The popup's object, built inactive: its screen is made (sees every child and clip) when it is
// first shown, and no popup shows before something opens it.
Object* Root(World& w, const std::string& name, int depth, bool clips) {
    Object* root = w.CreateObject(name);
    // Must come before the components are added: the builders fill fields such as kText only after
    // AddComponent, and LoadingPopup::OnCreate already uses its kBackground.
    root->SetActive(false);
    // The callers' depths rank popups that are open together: net 40, yes/no 50, information 60,
    // message 70, loading 100.
    root->AddComponent<ui::Panel>()->SetDepth(depth);
    root->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    // The net and loading popups pass false and get no clip player.
    if (clips) {
        auto* ani = root->AddComponent<engine::ClipPlayer>();
        ani->AddClip({"PopupOpen", PopupTemplates::kOpenClipLength, engine::AnimationClip::Wrap::Once, {}});
        ani->AddClip({"PopupClose", PopupTemplates::kCloseClipLength, engine::AnimationClip::Wrap::Once, {}});
    }
    return root;
}

ui::Label* AddLabel(World& w, Object* parent, const std::string& name, float y, float width = 600.0f) {
    Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({0.0f, y, 0.0f});
    auto* l = o->AddComponent<ui::Label>();
    l->SetSize(width, 40.0f);
    // One more than the sprite depth in AddButton, so a caption ranks above its button.
    l->SetDepth(2);
    return l;
}

// A button with a caption label "Label" below it; the click runs `action`.
ui::Button* AddButton(World& w, Object* parent, const std::string& name, float x, float y,
                      std::function<void()> action, bool escape, ui::Label** caption = nullptr) {
    Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({x, y, 0.0f});
    auto* sprite = o->AddComponent<ui::Sprite>();
    sprite->SetSize(200.0f, 60.0f);
    sprite->SetDepth(1);
    sprite->SetAtlasName("Common");
    // The sprite name follows the object name: "BtnOK" uses "btn_BtnOK", so renaming a button also
    // changes its sprite.
    sprite->SetSpriteName("btn_" + name);
    auto* b = o->AddComponent<ui::Button>();
    b->AddClickHandler(std::move(action));
    // The yes/no popup sets this for BtnCancel alone; the message popup sets it for both BtnOK and
    // BtnNo.
    if (escape) o->AddComponent<UIButtonEscape>();
    // Parented to the button, so y 0 puts the caption at the button's own position.
    ui::Label* l = AddLabel(w, o, "Label", 0.0f, 180.0f);
    if (caption) *caption = l;
    return b;
}

void Background(World& w, Object* root) {
    Object* bg = w.CreateObject("BG", root);
    auto* s = bg->AddComponent<ui::Sprite>();
    s->SetAtlasName("Common");
    s->SetSpriteName("popup_bg");
    s->SetSize(700.0f, 400.0f);
}

// Turns a method without arguments into a click action. The lambda holds its own copy of the ref,
// so a click that comes after the popup is gone does nothing.
template <class T, class F>
std::function<void()> Bind(const engine::Ref<T>& ref, F method) {
    return [ref, method] {
        if (T* t = ref.Get()) (t->*method)();
    };
}

Object* BuildYesNo(World& w, const std::string& name) {
    Object* root = Root(w, name, 50, true);
    Background(w, root);
    ui::Label* title = AddLabel(w, root, "Title", 150.0f);
    ui::Label* text = AddLabel(w, root, "Text", 30.0f);
    auto* popup = root->AddComponent<UIYesNoPopup>();
    engine::Ref<UIYesNoPopup> ref = popup;
    ui::Label* ok = nullptr;
    ui::Label* cancel = nullptr;
    AddButton(w, root, "BtnOK", -150.0f, -130.0f, Bind(ref, &UIYesNoPopup::OnClickOK), false, &ok);
    AddButton(w, root, "BtnCancel", 150.0f, -130.0f, Bind(ref, &UIYesNoPopup::OnClickCancel), true, &cancel);
    popup->kTitle = title;
    popup->kText = text;
    return root;
}

Object* BuildInformation(World& w, const std::string& name, bool button) {
    Object* root = Root(w, name, 60, true);
    Background(w, root);
    ui::Label* text = AddLabel(w, root, "Text", 30.0f);
    auto* popup = root->AddComponent<UIInformationPopup>();
    engine::Ref<UIInformationPopup> ref = popup;
    // Without the button the tree has nothing clickable, and OnClickOK is not bound.
    if (button) AddButton(w, root, "BtnOK", 0.0f, -130.0f, Bind(ref, &UIInformationPopup::OnClickOK), true);
    popup->kText = text;
    return root;
}

Object* BuildMessage(World& w) {
    Object* root = Root(w, "MessagePopup", 70, true);
    Background(w, root);
    ui::Label* title = AddLabel(w, root, "Title", 150.0f);
    ui::Label* text = AddLabel(w, root, "Text", 30.0f);
    auto* popup = root->AddComponent<UIMessagePopup>();
    engine::Ref<UIMessagePopup> ref = popup;
    ui::Label *ok = nullptr, *yes = nullptr, *no = nullptr;
    // All three buttons are built, and they overlap: measured from their centres, BtnOK covers x
    // -100 to 100 and BtnYes -250 to -50. The popup therefore receives the buttons themselves as
    // well as their captions.
    popup->kOKBtn =
        AddButton(w, root, "BtnOK", 0.0f, -130.0f, Bind(ref, &UIMessagePopup::OnClickOK), true, &ok);
    popup->kYesBtn =
        AddButton(w, root, "BtnYes", -150.0f, -130.0f, Bind(ref, &UIMessagePopup::OnClickYes), false, &yes);
    popup->kNoBtn =
        AddButton(w, root, "BtnNo", 150.0f, -130.0f, Bind(ref, &UIMessagePopup::OnClickNo), true, &no);
    popup->kTitle = title;
    popup->kText = text;
    popup->kOKLabel = ok;
    popup->kYesLabel = yes;
    popup->kNoLabel = no;
    return root;
}

Object* BuildNet(World& w) {
    Object* root = Root(w, "NetPopup", 40, false);
    auto* popup = root->AddComponent<UINetPopup>();
    engine::Ref<UINetPopup> ref = popup;
    Object* bg = w.CreateObject("BG", root);
    // The widget has the same size as the root and no sprite, so it draws nothing itself but lets
    // a click anywhere on that area reach OnClickBG.
    bg->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    bg->AddComponent<ui::Button>()->AddClickHandler(Bind(ref, &UINetPopup::OnClickBG));
    return root;
}

Object* BuildLoading(World& w) {
    Object* root = Root(w, "LoadingPopup", 100, false);
    Object* bg = w.CreateObject("BG", root);
    // No texture name is set here, since LoadingPopup takes and drops the background itself.
    auto* tex = bg->AddComponent<ui::Texture>();
    tex->SetSize(1280.0f, 720.0f);
    Object* bar = w.CreateObject("Bar", root);
    bar->SetLocalPosition({0.0f, -300.0f, 0.0f});
    auto* s = bar->AddComponent<ui::Sprite>();
    s->SetAtlasName("Common");
    s->SetSpriteName("loading_bar");
    s->SetSize(1000.0f, 20.0f);
    s->SetType(ui::BasicSprite::Type::Filled);
    s->SetFillDirection(ui::BasicSprite::FillDirection::Horizontal);
    // The bar starts empty; LoadingPopup::OnFrame moves it through kBar once a load is running.
    s->SetFillAmount(0.0f);
    auto* fill = bar->AddComponent<UIExTimeFillAmount>();
    auto* popup = root->AddComponent<LoadingPopup>();
    popup->kBackground = tex;
    popup->kBar = fill;
    return root;
}

}  // namespace

// FManager::ShowUI makes a popup by these names, so a manager must list them in TemplateLoadList
// exactly as written here.
void PopupTemplates::Register(engine::TemplateRegistry& templates) {
    // Each lambda owns its copy of the name, because it runs long after the loop variable is gone.
    // The builder names the root with it, and the JSON argument is ignored.
    for (const char* name : {"YesNoPopup", "GameYesNoPopup"})
        templates.Register(
            name, [n = std::string(name)](World& w, const nlohmann::json&) { return BuildYesNo(w, n); });
    for (const char* name : {"InformationPopup", "GameInformationPopup"})
        templates.Register(name, [n = std::string(name)](World& w, const nlohmann::json&) {
            return BuildInformation(w, n, true);
        });
    for (const char* name : {"InfoNotButtonPopup", "GameInfoNotButtonPopup"})
        templates.Register(name, [n = std::string(name)](World& w, const nlohmann::json&) {
            return BuildInformation(w, n, false);
        });
    templates.Register("MessagePopup", [](World& w, const nlohmann::json&) { return BuildMessage(w); });
    templates.Register("NetPopup", [](World& w, const nlohmann::json&) { return BuildNet(w); });
    templates.Register("LoadingPopup", [](World& w, const nlohmann::json&) { return BuildLoading(w); });
}

}  // namespace quor
