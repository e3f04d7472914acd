#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace quor {

// A message popup ("MessagePopup") with an OK button or Yes and No buttons and a callback for
// each. A message asked for while one is shown waits in PopupList until every message before it
// has been closed.
class UIMessagePopup : public FComponent {
public:
    using OnClickOKCallBack = std::function<void()>;

    struct PopupData {
        std::string strTitle, strText, strOKLabel, strYesLabel, strNoLabel;
        OnClickOKCallBack CallBackOK, CallBackYes, CallBackNo;
        int Type = 0;  // 0 an OK message, 1 a Yes/No message
    };

    UIMessagePopup() : FComponent(TYPE::Popup) {}

    OnClickOKCallBack CallBackOK, CallBackYes, CallBackNo;
    std::deque<PopupData> PopupList;
    engine::Ref<engine::ui::Label> kTitle, kText, kOKLabel, kYesLabel, kNoLabel;
    engine::Ref<engine::ui::Button> kOKBtn, kYesBtn, kNoBtn;

    void InitMessagePopupOK(const std::string& title, const std::string& text, const std::string& okLabel,
                            OnClickOKCallBack ok);
    void InitMessagePopupYN(const std::string& title, const std::string& text, const std::string& yesLabel,
                            const std::string& noLabel, OnClickOKCallBack yes, OnClickOKCallBack no);

    // Close with animation, then the matching callback (the one of the message the button
    // belonged to).
    void OnClickOK();
    void OnClickYes();
    void OnClickNo();

    void OnClose() override;

private:
    void Show(const PopupData& d);
};

// The lobby's shortcut to the message popup.
class MessagePopup {
public:
    // When the lobby's screen manager exists, its "MessagePopup" shows (or queues) an OK
    // message with the texts of the two ids and the text of id 1 as the OK label.
    static void OK(int32_t titleId, int32_t textId, UIMessagePopup::OnClickOKCallBack ok);
};

}  // namespace quor
