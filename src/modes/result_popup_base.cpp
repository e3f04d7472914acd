/*
 * Runs the opening, closing and countdown that the result popups share. OpenOrClose resets the
 * countdown, lets Renewal choose the view and picks the clip from the stored outcome; a close ends
 * in OnClose, at once or when its clip is over, and that restores the time scale. CountdownTick
 * measures real time, so it keeps counting while the game's clock stands still.
 */
#include "modes/result_popup_base.h"

#include "core/app_mgr.h"
#include "core/ui/ui_parameter.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "modes/result_actions.h"
#include "net/net_manager.h"

namespace quor {

namespace {
constexpr float kClipLength = 0.3f;
}  // namespace

using namespace resultactions;

engine::Object* ResultPopupBase::BuildRoot(engine::World& w, engine::Object* parent, const char* name,
                                           int depth) {
    engine::Object* root = w.CreateObject(name, parent);
    root->SetActive(false);
    root->AddComponent<engine::ui::Panel>()->SetDepth(depth);
    root->AddComponent<engine::ui::Widget>()->SetSize(1280.0f, 720.0f);
    auto* clips = root->AddComponent<engine::ClipPlayer>();
    // The order must match eAnimation, whose values choose the clip in PlayRealtime.
    for (const char* clip : {"ResultInWin", "ResultOutWin", "ResultInLose", "ResultOutLose"})
        clips->AddClip({clip, kClipLength, engine::AnimationClip::Wrap::Once, {}});
    return root;
}

void ResultPopupBase::OpenOrClose(bool active, float waitTime, bool animate, const OpenRules& rules) {
    if (rules.ignoreWhenOpen && active && object().ActiveInHierarchy()) return;
    // A close or delayed opening still pending from an earlier call would otherwise act on the
    // popup in its new state.
    CancelInvoke("OnClose");
    CancelInvoke("OnWaitActive");
    IsPreActive = active;
    const eDungeonWin d = DungeonWin();
    const bool lost = d != eDungeonWin::Win;
    SetTimeScale(rules.timeScale);
    _timeAtLastFrame = 0.0f;
    _timeAtCurrentFrame = 0.0f;
    second_index_ = 0;
    waitTime_ = 1.0f;
    startPopupTime_ = static_cast<float>(world().clock().RealTimeSeconds());
    if (active) {
        if (rules.clearCharacters && (d == eDungeonWin::Lose || RemainLoops() <= 0))
            if (AppMgr* app = AppMgr::Instance()) app->ClearCharacter();
        Renewal(false);
        // A delayed opening is left to the base class; the clip and the offline OnBegin below
        // belong to the immediate opening only.
        if (waitTime != 0.0f) {
            FComponent::SetUIActive(true, waitTime, animate);
        } else {
            StopCloseClip();
            object().SetActive(true);
            if (rules.clipInFreeMode || !FreeMode()) PlayRealtime(lost ? InLose : InWin, {});
            if (Offline())
                if (NetManager* net = NetManager::Instance()) net->OnBegin();
        }
    } else if (bAniClose) {
        // The popup may be gone before the clip ends; the reference then yields null and OnClose
        // is skipped.
        engine::Ref<ResultPopupBase> self(this);
        PlayRealtime(lost ? OutLose : OutWin, [self] {
            if (ResultPopupBase* p = self.Get()) p->OnClose();
        });
    } else {
        OnClose();
    }
    PlayResultSound(lost);
}

bool ResultPopupBase::CountdownTick() {
    const float now = static_cast<float>(world().clock().RealTimeSeconds());
    // OpenOrClose sets the last frame time to 0, so the first call subtracts the whole clock: at
    // 20 s, 1 - 20 = -19 completes a tick.
    waitTime_ -= now - _timeAtLastFrame;
    _timeAtLastFrame = now;
    _timeAtCurrentFrame = now;
    if (waitTime_ > 0.0f) return false;
    ++second_index_;
    // The remainder is dropped, so a frame of 3.4 s still counts as one tick.
    waitTime_ = 1.0f;
    return true;
}

void ResultPopupBase::Renewal(bool) {
    // An absent outcome does not equal Lose, so the win view is shown.
    const bool lose =
        UIParameter::Instance().Get<eDungeonWin>(UIParameter::EParamType::Dungeon_Win) == eDungeonWin::Lose;
    if (engine::Object* win = kWin.Get()) win->SetActive(!lose);
    if (engine::Object* loseView = kLose.Get()) loseView->SetActive(lose);
}

void ResultPopupBase::OnClose() {
    FComponent::OnClose();
    SetTimeScale(1.0f);
}

void ResultPopupBase::OnClickDisconnect() {
    if (NetManager* net = NetManager::Instance()) net->StopGameServer();
}

}  // namespace quor
