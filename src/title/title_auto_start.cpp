/*
 * Presses the title's own buttons when no player is there. Each frame it picks at most one button,
 * looking at the question popup first, then the permission notice, then start. A click that is
 * taken begins a pause before the next, and bPushStartButton ends the work on this title.
 */
#include "title/title_auto_start.h"

#include "core/qlog.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "title/title.h"
#include "title/title_notice_popup.h"

namespace quor {

namespace {

bool Shown(const engine::Object* o) { return o && o->ActiveInHierarchy(); }

bool Tap(engine::ui::Button* button) {
    if (!button || !Shown(&button->object())) return false;
    button->Press(true);
    button->Press(false);
    return button->Click();
}

}  // namespace

TitleAutoStart* TitleAutoStart::Install(engine::World& world) {
    engine::Object* o = world.CreateObject("TitleAutoStart");
    world.DontDestroyOnLoad(o);
    return o->AddComponent<TitleAutoStart>();
}

void TitleAutoStart::OnFrame() {
    Title* title = Title::InstanceIfExists();
    if (!title || title->bPushStartButton) return;
    if (wait_ > 0.0f) {
        // Unscaled time keeps the pause running even when game time is slowed or stopped.
        wait_ -= world().clock().UnscaledDeltaSeconds();
        return;
    }
    engine::ui::Button* button = nullptr;
    const char* what = nullptr;
    TitleNoticePopup* question = title->YesNoNoticePopup.Get();
    engine::Object* access = title->AccessAuthorizationSpr.Get();
    if (question && question->IsPreActive && Shown(&question->object())) {
        // Leaves at the limit instead of trying the other buttons, so nothing behind an open
        // question is pressed.
        if (answers_ >= kMaxAnswers) return;
        ++answers_;
        button = question->Btn.Get();
        what = "the title's question";
    } else if (Shown(access)) {
        // With several buttons under the notice, the last one listed is pressed.
        for (auto* b : access->GetComponentsInChildren<engine::ui::Button>()) button = b;
        what = "the permission notice";
    } else if (title->BtnStart.Get() && Shown(&title->BtnStart.Get()->object())) {
        button = title->BtnStart.Get();
        what = "start";
    }
    if (!button) return;
    QLOG(Level2, "TitleAutoStart: yes to {}", what);
    if (Tap(button)) {
        ++presses_;
        wait_ = kPauseSeconds;
    }
}

}  // namespace quor
