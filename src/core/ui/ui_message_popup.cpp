/*
 * Fills one popup from message records and keeps a queue behind it. A request made while the
 * popup's object is active in the hierarchy goes to the end of PopupList; otherwise it is shown
 * directly. A button click closes the popup, and OnClose then takes the oldest waiting record and
 * shows it, so messages appear in the order they were asked for. The live callbacks belong to the
 * message on screen and are replaced on each show.
 */
#include "core/ui/ui_message_popup.h"

#include "core/ui/f_manager.h"
#include "core/ui/screen_managers.h"
#include "core/ui/ui_text.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace quor {

namespace {
void SetLabel(const engine::Ref<engine::ui::Label>& l, const std::string& text) {
    if (auto* label = l.Get()) label->SetText(text);
}
void ShowButton(const engine::Ref<engine::ui::Button>& b, bool on) {
    if (auto* button = b.Get()) button->object().SetActive(on);
}
}  // namespace

void UIMessagePopup::Show(const PopupData& d) {
    SetUIActive(true, 0.0f, true);
    SetLabel(kTitle, d.strTitle);
    SetLabel(kText, d.strText);
    const bool ok = d.Type == 0;
    SetLabel(kOKLabel, d.strOKLabel);
    SetLabel(kYesLabel, d.strYesLabel);
    SetLabel(kNoLabel, d.strNoLabel);
    ShowButton(kOKBtn, ok);
    ShowButton(kYesBtn, !ok);
    ShowButton(kNoBtn, !ok);
    // Callbacks of the hidden buttons are emptied, so nothing from the previous message can run
    // under this one.
    CallBackOK = ok ? d.CallBackOK : OnClickOKCallBack{};
    CallBackYes = ok ? OnClickOKCallBack{} : d.CallBackYes;
    CallBackNo = ok ? OnClickOKCallBack{} : d.CallBackNo;
}

void UIMessagePopup::InitMessagePopupOK(const std::string& title, const std::string& text,
                                        const std::string& okLabel, OnClickOKCallBack ok) {
    PopupData d;
    d.strTitle = title;
    d.strText = text;
    d.strOKLabel = okLabel;
    d.CallBackOK = std::move(ok);
    d.Type = 0;
    if (object().ActiveInHierarchy()) {
        PopupList.push_back(std::move(d));
        return;
    }
    Show(d);
}

void UIMessagePopup::InitMessagePopupYN(const std::string& title, const std::string& text,
                                        const std::string& yesLabel, const std::string& noLabel,
                                        OnClickOKCallBack yes, OnClickOKCallBack no) {
    PopupData d;
    d.strTitle = title;
    d.strText = text;
    d.strYesLabel = yesLabel;
    d.strNoLabel = noLabel;
    d.CallBackYes = std::move(yes);
    d.CallBackNo = std::move(no);
    d.Type = 1;
    if (object().ActiveInHierarchy()) {
        PopupList.push_back(std::move(d));
        return;
    }
    Show(d);
}

// The callback is taken before the close: a popup without a close clip shows its next queued
// message at once, and that message brings its own callbacks.
void UIMessagePopup::OnClickOK() {
    OnClickOKCallBack cb = CallBackOK;
    SetUIActive(false, 0.0f, true);
    // Runs last, so a message that the callback asks for is queued if the next one is already up
    // and shown directly if the popup is inactive.
    if (cb) cb();
}

void UIMessagePopup::OnClickYes() {
    OnClickOKCallBack cb = CallBackYes;
    SetUIActive(false, 0.0f, true);
    if (cb) cb();
}

void UIMessagePopup::OnClickNo() {
    OnClickOKCallBack cb = CallBackNo;
    SetUIActive(false, 0.0f, true);
    if (cb) cb();
}

// With A on screen and B and C waiting, closing A shows B and leaves C in the queue.
void UIMessagePopup::OnClose() {
    FComponent::OnClose();
    if (PopupList.empty()) return;
    // Moved into a local because pop_front destroys the queue's own record before Show reads it.
    PopupData next = std::move(PopupList.front());
    PopupList.pop_front();
    Show(next);
}

void MessagePopup::OK(int32_t titleId, int32_t textId, UIMessagePopup::OnClickOKCallBack ok) {
    FManager* lobby = ScreenManagers::Find(ScreenManagers::kLobby);
    if (!lobby) return;
    // Without this popup the request is dropped and its callback never runs.
    if (auto* popup = lobby->GetUI<UIMessagePopup>("MessagePopup"))
        popup->InitMessagePopupOK(UIText::GetOrEmpty(titleId), UIText::GetOrEmpty(textId),
                                  UIText::GetOrEmpty(1), std::move(ok));
}

}  // namespace quor
