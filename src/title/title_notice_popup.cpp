/*
 * Fills a popup with texts and callbacks, shows it and runs the callback of the pressed button.
 * Both fill methods raise fills_, and RunThenHide compares that count around a callback to tell an
 * answered popup from one that was filled again meanwhile. Title, text and the hide setting are
 * shared by both kinds of fill, so the latest one counts.
 */
#include "title/title_notice_popup.h"

#include "core/qlog.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace quor {

namespace {

void SetCaption(engine::ui::Button* button, const std::string& caption) {
    if (!button) return;
    if (auto* label = button->object().GetComponentInChildren<engine::ui::Label>(true))
        label->SetText(caption);
}

// A copy first: the callback may refill this popup.
void Run(const TitleNoticePopup::OnClickOKCallBack& cb) {
    if (!cb) return;
    const auto copy = cb;
    copy();
}

}  // namespace

void TitleNoticePopup::Show() { SetUIActive(true, 0.0f, true); }
void TitleNoticePopup::Hide() { SetUIActive(false, 0.0f, true); }

void TitleNoticePopup::InitNoticePopup(const std::string& title, const std::string& text,
                                       const std::string& yesBtn, const std::string& noBtn,
                                       OnClickOKCallBack callback, bool pushAndActiveFalse,
                                       bool clickNoQuitApp, int parameter) {
    if (auto* l = Title.Get()) l->SetText(title);
    if (auto* l = Text.Get()) {
        // -1 stands for no number. Otherwise "Wait {0}" with 5 becomes "Wait 5", and a text that
        // cannot be formatted is shown as it came.
        if (parameter != -1) {
            auto formatted = engine::TryFormat(text, parameter);
            l->SetText(formatted ? *formatted : text);
        } else {
            l->SetText(text);
        }
    }
    SetCaption(Btn.Get(), yesBtn);
    SetCaption(NoBtn.Get(), noBtn);
    CallBack = std::move(callback);
    isPushAndActiveFalse = pushAndActiveFalse;
    isClickNoQuitApp = clickNoQuitApp;
    ++fills_;
    // Shown last, when texts, callbacks and settings all belong to the new fill.
    Show();
}

void TitleNoticePopup::InitButtonsPopup(const std::string& title, const std::string& text,
                                        OnClickOKCallBack ac, OnClickOKCallBack bc, OnClickOKCallBack cc,
                                        OnClickOKCallBack dc, OnClickOKCallBack ec, OnClickOKCallBack fc,
                                        bool pushAndActiveFalse) {
    if (auto* l = Title.Get()) l->SetText(title);
    if (auto* l = Text.Get()) l->SetText(text);
    ACallBack = std::move(ac);
    BCallBack = std::move(bc);
    CCallBack = std::move(cc);
    DCallBack = std::move(dc);
    ECallBack = std::move(ec);
    FCallBack = std::move(fc);
    isPushAndActiveFalse = pushAndActiveFalse;
    ++fills_;
    Show();
}

void TitleNoticePopup::RunThenHide(const OnClickOKCallBack& cb) {
    // Read before the callback runs, since a new fill can change the setting.
    const bool hide = isPushAndActiveFalse;
    // If the count is 3 here and a failed retry makes it 4, the popup stays open with its new
    // question.
    const uint64_t before = fills_;
    Run(cb);
    // A callback that filled this popup anew (a retry that failed at once) keeps it open.
    if (hide && fills_ == before) Hide();
}

void TitleNoticePopup::OnClickOK() { RunThenHide(CallBack); }

// Hides before its callback, where the other buttons hide after theirs, so a popup shown by the
// callback stays up without comparing counts.
void TitleNoticePopup::OnClickA() {
    if (isPushAndActiveFalse) Hide();
    Run(ACallBack);
}
void TitleNoticePopup::OnClickB() { RunThenHide(BCallBack); }
void TitleNoticePopup::OnClickC() { RunThenHide(CCallBack); }
void TitleNoticePopup::OnClickD() { RunThenHide(DCallBack); }
void TitleNoticePopup::OnClickE() { RunThenHide(ECallBack); }
void TitleNoticePopup::OnClickF() { RunThenHide(FCallBack); }

void TitleNoticePopup::OnClickClose() {
    PlayClickSound();
    Hide();
    if (isClickNoQuitApp) {
        QLOG(Level2, "TitleNoticePopup: closed, quitting");
        engine::CurrentPlatform().Quit();
    }
}

// Quits without asking isClickNoQuitApp, which only OnClickClose reads.
void TitleNoticePopup::OnClickNo() { engine::CurrentPlatform().Quit(); }

}  // namespace quor
