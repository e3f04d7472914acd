/*
 * Stops the game's time while the pause popup is open and gives its buttons their actions. Build
 * makes the object tree and the clips; the open clip's event reaches OnPause through the message
 * registered in OnCreate, and OnPause sets the time scale to 0. Continue and Close both end in
 * OnClickClose, which sets it to 1, while Exit leaves the scale as it is and hands over to a
 * yes/no popup. The inventory popup shares the root and button helpers but is built without clips.
 */
#include "modes/ui_pause_popup.h"

#include <functional>

#include "core/localize_string.h"
#include "core/ui/back_state.h"
#include "core/ui/ui_button_escape.h"
#include "core/ui/ui_yes_no_popup.h"
#include "engine/clip_player.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/game_ui_manager.h"

namespace quor {

void UIPausePopup::OnCreate() {
    FComponent::OnCreate();
    // The open clip's event.
    OnMessage("OnPause", &UIPausePopup::OnPause);
}

// Clearing isExit here arms the Exit button for this opening; after an Exit click the flag stays
// set until the event arrives again.
void UIPausePopup::OnPause() {
    isExit = false;
    world().clock().SetTimeScale(0.0f);
}

// The scale becomes 1 outright; the value it had before the pause is not kept.
void UIPausePopup::OnClickClose() {
    FComponent::OnClickClose();
    world().clock().SetTimeScale(1.0f);
}

void UIPausePopup::OnClickContinue() { OnClickClose(); }

// The flag is set before the later returns, so a second click ends at the first check. The popup
// hides itself even without a manager or with a yes/no popup already active; an active one keeps
// its text and OK action.
void UIPausePopup::OnClickExit() {
    if (isExit) return;
    isExit = true;
    SetUIActive(false, 0.0f, false);
    GameUIManager* game = GameUIManager::Instance();
    if (!game || game->GetActiveUI(kYesNoPopup)) return;
    auto* popup = dynamic_cast<UIYesNoPopup*>(game->ShowUI(kYesNoPopup, 0.0f, true));
    if (!popup) return;
    const auto text = LocalizeString::Instance().GetText(kExitText);
    // A missing text gives an empty message; the OK action is still set.
    popup->SetText(text ? engine::Format(*text) : std::string());
    popup->OKBUTTON_BACKSTATE(BackState::GameExit);
}

namespace {

// The root is returned inactive; each builder switches it on once its components, buttons and
// handlers are in place.
engine::Object* PopupRoot(engine::World& w, const char* name, engine::Object* parent) {
    engine::Object* o = w.CreateObject(name, parent);
    o->SetActive(false);
    o->AddComponent<engine::ui::Panel>()->SetDepth(60);
    o->AddComponent<engine::ui::Widget>()->SetSize(1280.0f, 720.0f);
    return o;
}

engine::ui::Button* AddButton(engine::Object* main, const char* name, float x, float y,
                              std::function<void()> action) {
    engine::Object* o = main->world().CreateObject(name, main);
    o->SetLocalPosition({x, y, 0.0f});
    auto* sprite = o->AddComponent<engine::ui::Sprite>();
    sprite->SetAtlasName("Common");
    // The sprite follows from the object's name: "ExitBtn" shows "btn_ExitBtn", so renaming a
    // button also changes its picture.
    sprite->SetSpriteName(std::string("btn_") + name);
    sprite->SetSize(200.0f, 60.0f);
    sprite->SetDepth(61);
    auto* button = o->AddComponent<engine::ui::Button>();
    button->AddClickHandler(std::move(action));
    return button;
}

}  // namespace

engine::Object* UIPausePopup::Build(const BattleUISite& site, engine::Object* parent) {
    engine::Object* o = PopupRoot(site.world, kName, parent);
    // The open clip stops the game's time through its event; the close clip.
    auto* clips = o->AddComponent<engine::ClipPlayer>();
    // The event name must match the one OnCreate registers, and its time, 0.2, lies within the
    // clip's length of 0.25.
    clips->AddClip({"PausePopupOpen",
                    kOpenClipLength,
                    engine::AnimationClip::Wrap::Once,
                    {engine::AnimationEvent{kPauseEventTime, "OnPause", {}}}});
    clips->AddClip({"PausePopupClose", kOpenClipLength, engine::AnimationClip::Wrap::Once, {}});
    auto* popup = o->AddComponent<UIPausePopup>();
    engine::Ref<UIPausePopup> ref(popup);
    engine::Object* main = site.world.CreateObject("Main", o);
    AddButton(main, "ContinueBtn", 0.0f, 60.0f, [ref] {
        if (UIPausePopup* p = ref.Get()) p->OnClickContinue();
    });
    AddButton(main, "ExitBtn", 0.0f, -20.0f, [ref] {
        if (UIPausePopup* p = ref.Get()) p->OnClickExit();
    });
    engine::ui::Button* close = AddButton(main, "CloseBtn", 260.0f, 200.0f, [ref] {
        if (UIPausePopup* p = ref.Get()) p->OnClickClose();
    });
    close->object().AddComponent<UIButtonEscape>();
    o->SetActive(true);
    return o;
}

engine::Object* UIPausePopup::BuildInventoryPopup(const BattleUISite& site, engine::Object* parent) {
    engine::Object* o = PopupRoot(site.world, "InventoryPopup", parent);
    auto* popup = o->AddComponent<FComponent>(TYPE::Popup);
    engine::Ref<FComponent> ref(popup);
    engine::Object* main = site.world.CreateObject("Main", o);
    engine::ui::Button* close = AddButton(main, "CloseBtn", 260.0f, 200.0f, [ref] {
        if (FComponent* p = ref.Get()) p->OnClickClose();
    });
    close->object().AddComponent<UIButtonEscape>();
    o->SetActive(true);
    return o;
}

}  // namespace quor
