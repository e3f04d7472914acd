#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace quor {

// The one popup of the title scene: every message, question and retry popup, and the developer
// chooser with its six buttons. A popup keeps its last callbacks and flags until it is filled
// again.
class TitleNoticePopup : public FComponent {
public:
    using OnClickOKCallBack = std::function<void()>;

    TitleNoticePopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Label> Title;
    engine::Ref<engine::ui::Label> Text;
    engine::Ref<engine::ui::Button> Btn;
    engine::Ref<engine::ui::Button> NoBtn;  // optional
    OnClickOKCallBack CallBack;
    OnClickOKCallBack ACallBack, BCallBack, CCallBack, DCallBack, ECallBack, FCallBack;
    bool isPushAndActiveFalse = true;
    bool isClickNoQuitApp = false;

    // Fills and opens the popup; with parameter other than -1 the text is formatted with it as {0}.
    void InitNoticePopup(const std::string& title, const std::string& text, const std::string& yesBtn,
                         const std::string& noBtn, OnClickOKCallBack callback, bool pushAndActiveFalse,
                         bool clickNoQuitApp, int parameter);
    // Fills and opens the chooser; the captions, CallBack and isClickNoQuitApp stay.
    void InitButtonsPopup(const std::string& title, const std::string& text, OnClickOKCallBack ac,
                          OnClickOKCallBack bc, OnClickOKCallBack cc, OnClickOKCallBack dc,
                          OnClickOKCallBack ec, OnClickOKCallBack fc, bool pushAndActiveFalse);

    void OnClickOK();
    void OnClickA();
    void OnClickB();
    void OnClickC();
    void OnClickD();
    void OnClickE();
    void OnClickF();
    // The no button and the close control: hides, then quits when isClickNoQuitApp.
    void OnClickClose() override;
    void OnClickNo();

    void Show();
    void Hide();

private:
    void RunThenHide(const OnClickOKCallBack& cb);

    uint64_t fills_ = 0;
};

}  // namespace quor
