/*
 * Drives a battle result screen in which a win offers three reward slots behind a spinning reel
 * and a loss shows points and experience only. SetUIActive resets the state and starts the reel,
 * while DivazudeDevudUpdateRewardResultList writes the server's figures into the labels, the slots
 * and the character. The reel clip's end event unlocks the slots, then OnFrame counts down to an
 * automatic pick and, after a pause, either asks for the next loop or plays the clip that brings
 * up the second view. The second view's buttons lead to the lobby or to a further stage. Win or
 * loss is not stored here: it is read from the Dungeon_Win parameter each time it is needed.
 */
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"

#include <string>

#include "core/app_mgr.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/clip_player.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/screen_parts.h"
#include "modes/battle_ui.h"
#include "modes/game_ui_manager.h"
#include "modes/result_actions.h"
#include "modes/reward_info.h"
#include "modes/ui_reward_slot.h"
#include "net/net_manager.h"

namespace quor {

namespace {

using P = UIParameter::EParamType;
using namespace resultactions;

constexpr float kClipLength = 0.3f;
constexpr float kReelClipLength = 2.0f;
// Shared by Build, which stacks the rows at this spacing, and OnReelEnd, which shifts the reel by
// multiples of it; the two must agree or the reel stops between rows.
constexpr float kReelRowHeight = 100.0f;
constexpr float kSceneMinTime = 3.5f;

// Dungeon_Win as the popup reads it: 0 (a win) when absent.
int DungeonWinValue() {
    const auto d = UIParameter::Instance().Get<eDungeonWin>(P::Dungeon_Win);
    return d ? static_cast<int>(*d) : 0;
}

void SetText(const engine::Ref<engine::ui::Label>& r, const std::string& text) {
    if (engine::ui::Label* l = r.Get()) l->SetText(text);
}
void Show(const engine::Ref<engine::Object>& r, bool on) {
    if (engine::Object* o = r.Get()) o->SetActive(on);
}

// "{0:#,###}": a thousands-separated number, nothing for 0.
std::string Grouped(std::uint32_t v) { return engine::Format("{0:#,###}", static_cast<std::int64_t>(v)); }
// "{0:N0}": a thousands-separated number, "0" for 0.
std::string N0(std::uint32_t v) { return engine::Format("{0:N0}", static_cast<std::int64_t>(v)); }

}  // namespace

// These names must match the clip events set up in Build, because the clips reach the two methods
// by name.
UIGameZyrQira3RewardsResultPopup::UIGameZyrQira3RewardsResultPopup() : FComponent(TYPE::Popup) {
    OnMessage("OnReelEnd", &UIGameZyrQira3RewardsResultPopup::OnReelEnd);
    OnMessage("ShowSecondView", &UIGameZyrQira3RewardsResultPopup::ShowSecondView);
}

// A zero requirement gives an empty bar instead of a division by zero. Otherwise it is the plain
// ratio, so 150 of 600 gives 0.25; it is not clamped, and exp above levelUpExp gives more than 1.
float UIGameZyrQira3RewardsResultPopup::ExpFill(std::uint32_t exp, std::uint32_t levelUpExp) {
    return levelUpExp == 0 ? 0.0f : static_cast<float>(exp) / static_cast<float>(levelUpExp);
}

// Each opening starts with all three slots framed as on, undoing the single-slot framing PickSlot
// left behind.
void UIGameZyrQira3RewardsResultPopup::OnActivated() {
    FComponent::OnActivated();
    for (const auto* on : {&kSlot1FrameOn, &kSlot2FrameOn, &kSlot3FrameOn}) Show(*on, true);
    for (const auto* off : {&kSlot1FrameOff, &kSlot2FrameOff, &kSlot3FrameOff}) Show(*off, false);
}

void UIGameZyrQira3RewardsResultPopup::SetSlotsTouchable(bool on) {
    for (const auto* slot : {&kSlot1, &kSlot2, &kSlot3})
        if (engine::Object* o = slot->Get())
            if (auto* button = o->GetComponent<engine::ui::Button>()) button->SetIsEnabled(on);
}

void UIGameZyrQira3RewardsResultPopup::ShowTimeLabel(bool on) {
    if (engine::ui::Label* l = kTimeLabel.Get()) l->object().SetActive(on);
}

// Opening resets the per-opening state and starts the reel; closing plays the out clip when
// bAniClose is set and otherwise closes at once.
void UIGameZyrQira3RewardsResultPopup::SetUIActive(bool active, float waitTime, bool animate) {
    // A delayed call left from an earlier open or close must not act on the new state.
    CancelInvoke("OnClose");
    CancelInvoke("OnWaitActive");
    IsPreActive = active;
    const bool lost = DungeonWinValue() != 0;
    if (active) {
        // A close clip still running ends by calling OnClose, which would shut the popup that is
        // just being reopened.
        StopCloseClip();
        object().SetActive(true);
        PlayAnimtion(kReelClip);
        // isClicked_ admits one slot pick, isPlayRouletteComplete holds OnFrame back until the
        // reel ends, and continued_ admits one climb. Leaving any of them set from the previous
        // opening would block or skip that step in this one.
        isClicked_ = false;
        isPlayRouletteComplete = false;
        continued_ = false;
        _timeAtCurrentFrame = 0.0f;
        _timeAtLastFrame = 0.0f;
        second_index_ = 0;
        ShowTimeLabel(false);
        startPopupTime_ = static_cast<float>(world().clock().RealTimeSeconds());
        // On a win the slots stay locked until OnAnimationComplete, so no reward can be picked
        // while the reel turns.
        if (!lost) SetSlotsTouchable(false);
        Renewal(false);
        // Only a nonzero wait goes through the base class; without one, the popup is already
        // active and just the offline start remains to be made.
        if (waitTime != 0.0f) {
            FComponent::SetUIActive(true, waitTime, animate);
        } else if (Offline()) {
            if (NetManager* net = NetManager::Instance()) net->OnBegin();
        }
    } else if (bAniClose) {
        // The popup may be gone when the clip ends, so the callback holds a Ref and checks it
        // instead of keeping a raw this.
        engine::Ref<UIGameZyrQira3RewardsResultPopup> self(this);
        PlayRealtime(lost ? OutLose : OutWin, [self] {
            if (UIGameZyrQira3RewardsResultPopup* p = self.Get()) p->OnClose();
        });
    } else {
        OnClose();
    }
    PlayResultSound(lost);
}

// Nothing is refreshed here; the content arrives with DivazudeDevudUpdateRewardResultList.
void UIGameZyrQira3RewardsResultPopup::Renewal(bool) {}

void UIGameZyrQira3RewardsResultPopup::OnClose() {
    FComponent::OnClose();
    // Puts the game back to normal speed, so that a changed time scale does not outlast the popup.
    SetTimeScale(1.0f);
}

// Run by the event at the end of the second-view clip. Hiding the first view also stops OnFrame,
// which works only while kSuccessResult1 is active in the hierarchy.
void UIGameZyrQira3RewardsResultPopup::ShowSecondView() {
    Show(kSuccessResult1, false);
    Show(kSuccessResult2, true);
}

// The character is updated first and whatever the outcome, if there is one. The labels follow the
// outcome, and a value other than Lose or Win leaves them untouched.
void UIGameZyrQira3RewardsResultPopup::DivazudeDevudUpdateRewardResultList(
    const MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH& m) {
    const int d = DungeonWinValue();
    CharData* c = lobbyscreens::Char();
    if (c) {
        c->MobileLevel = m.btAfterLevel;
        c->MobileExp = static_cast<int>(m.dwMobileExp);
        c->NextLevelUpMobileExp = static_cast<int>(m.dwLevelUpExp);
        c->MobilePoint = static_cast<int>(m.dwTotalPoint);
    }
    const float fill = ExpFill(m.dwMobileExp, m.dwLevelUpExp);
    const std::string expLine = N0(m.dwMobileExp) + " / " + N0(m.dwLevelUpExp);
    if (d == static_cast<int>(eDungeonWin::Lose)) {
        Show(kWinUI, false);
        Show(kLoseUI, true);
        ShowTimeLabel(true);
        SetText(kLosePointText, "+0");
        SetText(kLoseTotalPointText, N0(m.dwTotalPoint));
        // The zero texts are written first because Grouped yields nothing for 0, which would leave
        // a bare "+" or an empty total. A gain of 1500 then replaces "+0" with "+1,500".
        SetText(kLoseExpText, "+0");
        SetText(kLoseTotalExpText, "0");
        if (m.nGetExp != 0) SetText(kLoseExpText, "+" + Grouped(m.nGetExp));
        if (m.dwMobileExp != 0) SetText(kLoseTotalExpText, Grouped(m.dwMobileExp));
        SetText(kLoseExp, expLine);
        if (engine::ui::Sprite* bar = kLoseExpSpr.Get()) bar->SetFillAmount(fill);
        return;
    }
    if (d != static_cast<int>(eDungeonWin::Win)) return;
    Show(kWinUI, true);
    Show(kLoseUI, false);
    Show(kSuccessResult1, true);
    Show(kSuccessResult2, false);
    SetText(kWinPointText, "+" + Grouped(m.dwGetPoint));
    SetText(kWinTotalPointText, Grouped(m.dwTotalPoint));
    // A win without experience clears the three exp texts and shows kMaxExpObject, which Build
    // puts at the same spot as the kWinExp label; the two must not show together.
    if (m.nGetExp != 0) {
        SetText(kWinExpText, "+" + Grouped(m.nGetExp));
        SetText(kWinTotalExpText, Grouped(m.dwMobileExp));
        SetText(kWinExp, Grouped(m.dwMobileExp) + " / " + Grouped(m.dwLevelUpExp));
        Show(kMaxExpObject, false);
    } else {
        SetText(kWinExpText, "");
        SetText(kWinTotalExpText, "");
        SetText(kWinExp, "");
        Show(kMaxExpObject, true);
    }
    if (engine::ui::Sprite* bar = kWinExpSpr.Get()) bar->SetFillAmount(fill);
    if (c) {
        int i = 0;
        // The index advances even when a slot object is missing, so the remaining slots still get
        // their own rewards.
        for (const auto* slot : {&kSlot1, &kSlot2, &kSlot3}) {
            if (engine::Object* o = slot->Get()) _UpdateListSlot(i, *o);
            ++i;
        }
    }
    // No slot is chosen yet; PickSlot moves the marker into place and shows it.
    Show(kSelectedSlotSpr, false);
}

// A slot without a matching list entry is left as it was: with two rewards, index 2 returns here.
void UIGameZyrQira3RewardsResultPopup::_UpdateListSlot(int index, engine::Object& slotObject) {
    if (!lobbyscreens::Char() || index < 0 || index >= static_cast<int>(DivazudeDevudRewardList.size()))
        return;
    auto* slot = slotObject.GetComponent<UIRewardSlot>();
    if (!slot) return;
    const DivazudeDevudRewardItemInfo& r = DivazudeDevudRewardList[static_cast<std::size_t>(index)];
    RewardInfo info;
    info.rewardBoardId_ = r.nRewardItemID;
    info.rewardNum_ = r.nRewardItemsCount;
    slot->UpdateSlot(index, info);
}

// Snaps each reel to its last row. The rows are stacked upwards from 0, so moving the reel down by
// the height of all rows but one brings the last to the slot's origin: 5 rows give -400. An empty
// reel stays at 0 instead of moving up by one row.
void UIGameZyrQira3RewardsResultPopup::OnReelEnd() {
    for (const auto* slot : {&kSlot1, &kSlot2, &kSlot3}) {
        engine::Object* o = slot->Get();
        auto* reward = o ? o->GetComponent<UIRewardSlot>() : nullptr;
        engine::ui::Widget* reel = reward ? reward->slotScroolRoot.Get(*o) : nullptr;
        if (!reel) continue;
        const auto rows = static_cast<float>(reel->object().Children().size());
        glm::vec3 p = reel->object().LocalPosition();
        p.y = -kReelRowHeight * (rows > 0.0f ? rows - 1.0f : 0.0f);
        reel->object().SetLocalPosition(p);
    }
    OnAnimationComplete(kReelClip);
}

// Only the reel matters here: its end starts the countdown in OnFrame, shows the time label and
// unlocks the slots.
void UIGameZyrQira3RewardsResultPopup::OnAnimationComplete(int clipIndex) {
    if (clipIndex != kReelClip) return;
    isPlayRouletteComplete = true;
    startPopupTime_ = static_cast<float>(world().clock().RealTimeSeconds());
    ShowTimeLabel(true);
    SetSlotsTouchable(true);
}

// n counts from 1, both here and in the request to the server, while the arrays below count from
// 0. Only the first pick counts; one beyond the reward list sends no request but still marks its
// slot.
void UIGameZyrQira3RewardsResultPopup::PickSlot(int n) {
    if (isClicked_) return;
    if (static_cast<int>(DivazudeDevudRewardList.size()) >= n)
        if (NetManager* net = NetManager::Instance())
            net->Send_E_C_REQ_INFINITE_TOWER_STAGE_REWARD(static_cast<std::uint8_t>(n));
    const engine::Ref<engine::Object>* on[] = {&kSlot1FrameOn, &kSlot2FrameOn, &kSlot3FrameOn};
    const engine::Ref<engine::Object>* off[] = {&kSlot1FrameOff, &kSlot2FrameOff, &kSlot3FrameOff};
    const engine::Ref<engine::Object>* slots[] = {&kSlot1, &kSlot2, &kSlot3};
    // For n = 2, index 1 gets the on frame and indices 0 and 2 the off frame.
    for (int i = 0; i < 3; ++i) {
        Show(*on[i], i == n - 1);
        Show(*off[i], i != n - 1);
    }
    if (engine::Object* marker = kSelectedSlotSpr.Get()) {
        if (engine::Object* slot = slots[n - 1]->Get()) marker->SetPosition(slot->Position());
        marker->SetActive(true);
    }
    isClicked_ = true;
}

// Works in two stages once the reel has stopped: a countdown until a slot is picked, then a pause
// before the next step. On a loss kWinUI is hidden, and the first view inside it with it, so
// neither stage runs.
void UIGameZyrQira3RewardsResultPopup::OnFrame() {
    engine::Object* first = kSuccessResult1.Get();
    if (!object().ActiveInHierarchy() || !first || !first->ActiveInHierarchy() || !isPlayRouletteComplete)
        return;
    const float dt = world().clock().DeltaSeconds();
    if (!isClicked_) {
        waitTime_ -= dt;
        if (waitTime_ <= 0.0f) {
            // Each lapse counts as one second and any overshoot is dropped, so long frames stretch
            // the countdown slightly.
            waitTime_ = 1.0f;
            ++second_index_;
            if (second_index_ >= buttonWaitSecond) {
                // When the count runs out, the first slot's click handler is called as though the
                // player had pressed it.
                OnClickSlot1();
                second_index_ = 0;
                ShowTimeLabel(false);
            }
            // Shows the seconds left: were buttonWaitSecond 10, the third lapse would show 7.
            SetText(kTimeLabel, std::to_string(buttonWaitSecond - second_index_));
        }
        // Checked again because the automatic pick above may have just been made; if so, the pause
        // starts in this same frame.
        if (!isClicked_) return;
    }
    loopDelayTime -= dt;
    if (loopDelayTime > 0.0f) return;
    // Refilled before the branch. While the second-view clip plays, this method keeps running, and
    // 2 seconds outlast the clip's 0.3, so the first view is hidden before the clip could be
    // started again.
    loopDelayTime = 2.0f;
    if (RemainLoops() <= 0) {
        PlayAnimtion(kSecondViewClip);
        return;
    }
    RequestItemInfo(eVariableSendTime::LoopDungeon);
    // Clearing both flags returns OnFrame to waiting, until another reel has ended and another
    // slot is picked.
    isClicked_ = false;
    isPlayRouletteComplete = false;
}

void UIGameZyrQira3RewardsResultPopup::OnClickOK() {
    // PickSlot sets the same flag, so a press after a pick is ignored as well as a repeated one.
    if (isClicked_) return;
    const int d = DungeonWinValue();
    isClicked_ = true;
    lobbyscreens::PlayClick();
    if (Offline() || FreeMode()) {
        if (RemainLoops() <= 0) {
            LoadLobby(FreeMode());
        } else if (d == 0) {
            LoopGame();
        }
        return;
    }
    OnlineOk(static_cast<eDungeonWin>(d), true);
}

// With a live connection this only sends the request and leaves the scene alone. With the socket
// down, normal speed is restored first, then free mode loads the lobby directly and other play
// goes to ConnectionLost. Offline play uses up its remaining loops before it loads the lobby.
void UIGameZyrQira3RewardsResultPopup::OnClickLobby() {
    lobbyscreens::PlayClick();
    if (!Offline()) {
        if (GameSocketConnected()) {
            RequestItemInfo(eVariableSendTime::DungeonToLobby);
            return;
        }
        SetTimeScale(1.0f);
        if (!FreeMode()) {
            ConnectionLost();
        } else {
            LoadLobby(true);
        }
        return;
    }
    if (RemainLoops() > 0) {
        LoopGame();
    } else {
        LoadLobby(false);
    }
}

// Online the next floor is requested from the server; offline or in free mode it is chosen and
// loaded here.
void UIGameZyrQira3RewardsResultPopup::OnClickContinue() {
    lobbyscreens::PlayClick();
    // One climb per opening: a second press must not enter or load a second floor.
    if (continued_) return;
    if (!Offline() && !FreeMode()) {
        if (GameSocketConnected()) {
            // Set only on the paths that really go on, so a lost connection or the free mode limit
            // leaves the button usable. SetUIActive clears it on the next opening.
            continued_ = true;
            RequestItemInfo(eVariableSendTime::LoopDungeon);
        } else {
            ConnectionLost();
        }
        return;
    }
    SetTimeScale(1.0f);
    auto& params = UIParameter::Instance();
    const int s = params.Get<int32_t>(P::Select_StageLevel).value_or(0);
    GameUIManager* game = GameUIManager::Instance();
    // Free mode stops climbing above stage 8: from 8 the climb still goes ahead, from 9 a message
    // appears instead, and its OK button is given the FreeMode back state.
    if (FreeMode() && s > 8) {
        if (auto* info = dynamic_cast<UIInformationPopup*>(
                game ? game->ShowUI("GameInformationPopup", 0.0f, true) : nullptr)) {
            info->OKBUTTON_BACKSTATE(BackState::FreeMode);
            if (engine::ui::Label* l = info->kText.Get())
                l->SetText(engine::Format(lobbyscreens::Text(11013)));
        }
        return;
    }
    continued_ = true;
    if (game) game->ShowUI("LoadingPopup", 0.0f, true);
    if (GameInfo* info = GameInfo::Instance()) info->CopyMonsterStat(3);
    // The climb is a random number of stages, and the stage being left is kept in
    // Before_Select_StageLevel: from 5 with a step of 2, 5 is stored there and 7 is selected.
    const int step = engine::DefaultRandom().Range(1, 4);
    params.SetParameter(P::Before_Select_StageLevel, s);
    params.SetParameter(P::Select_StageLevel, s + step);
    // The scene is drawn separately from the step, so its number says nothing about the stage.
    const std::string scene = "tower0" + std::to_string(engine::DefaultRandom().Range(1, 4));
    if (AppMgr* app = AppMgr::Instance()) app->LoadScene(scene, SCENETYPE::GAME, kSceneMinTime);
}

// The qualifier is essential: a plain LoopGame() would find this member and call itself without
// end.
void UIGameZyrQira3RewardsResultPopup::LoopGame() { resultactions::LoopGame(); }

void UIGameZyrQira3RewardsResultPopup::OnClickDisconnect() {
    if (NetManager* net = NetManager::Instance()) net->StopGameServer();
}

// Builds the whole tree in code and returns the root inactive; SetUIActive shows it later.
engine::Object* UIGameZyrQira3RewardsResultPopup::Build(const BattleUISite& site, engine::Object* parent) {
    namespace ui = engine::ui;
    using namespace screenparts;
    engine::World& w = site.world;
    engine::Object* root = w.CreateObject(kName, parent);
    root->SetActive(false);
    root->AddComponent<ui::Panel>()->SetDepth(60);
    root->AddComponent<ui::Widget>()->SetSize(1280.0f, 720.0f);
    auto* clips = root->AddComponent<engine::ClipPlayer>();
    for (const char* clip : {"TowerInWin", "TowerOutWin", "TowerInLose", "TowerOutLose"})
        clips->AddClip({clip, kClipLength, engine::AnimationClip::Wrap::Once, {}});
    // The event sits at the clip's very end, 2 seconds in. It is what stops the reels and unlocks
    // the slots, so without it a win could not go on.
    clips->AddClip({"TowerReel",
                    kReelClipLength,
                    engine::AnimationClip::Wrap::Once,
                    {{kReelClipLength, "OnReelEnd", {}}}});
    clips->AddClip({"TowerSecondView",
                    kClipLength,
                    engine::AnimationClip::Wrap::Once,
                    {{kClipLength, "ShowSecondView", {}}}});
    auto* p = root->AddComponent<UIGameZyrQira3RewardsResultPopup>();

    engine::Object* win = Child(w, root, "WinUI");
    p->kWinUI = win;
    p->kWinPointText = AddLabel(w, win, "PointText", -300.0f, 200.0f);
    p->kWinTotalPointText = AddLabel(w, win, "TotalPointText", -100.0f, 200.0f);
    p->kWinExpText = AddLabel(w, win, "ExpText", 100.0f, 200.0f);
    p->kWinTotalExpText = AddLabel(w, win, "TotalExpText", 300.0f, 200.0f);
    p->kWinExp = AddLabel(w, win, "Exp", 0.0f, 160.0f);
    auto* winBar = Child(w, win, "ExpBar", 0.0f, 140.0f)->AddComponent<ui::Sprite>();
    winBar->SetSize(400.0f, 12.0f);
    // The bar has to be of the filled type for SetFillAmount to show the experience ratio.
    winBar->SetType(ui::BasicSprite::Type::Filled);
    p->kWinExpSpr = winBar;
    p->kMaxExpObject = Child(w, win, "MaxExp", 0.0f, 160.0f);
    p->kMaxExpObject.Get()->SetActive(false);

    engine::Object* first = Child(w, win, "Result1");
    p->kSuccessResult1 = first;
    // These four arrays run in parallel, so index i must mean the same slot in each.
    engine::Ref<engine::Object>* slots[] = {&p->kSlot1, &p->kSlot2, &p->kSlot3};
    engine::Ref<engine::Object>* ons[] = {&p->kSlot1FrameOn, &p->kSlot2FrameOn, &p->kSlot3FrameOn};
    engine::Ref<engine::Object>* offs[] = {&p->kSlot1FrameOff, &p->kSlot2FrameOff, &p->kSlot3FrameOff};
    void (UIGameZyrQira3RewardsResultPopup::*picks[])() = {&UIGameZyrQira3RewardsResultPopup::OnClickSlot1,
                                                           &UIGameZyrQira3RewardsResultPopup::OnClickSlot2,
                                                           &UIGameZyrQira3RewardsResultPopup::OnClickSlot3};
    // The slots stand at x = -300, 0 and 300.
    for (int i = 0; i < 3; ++i) {
        engine::Object* slot =
            Child(w, first, "Slot" + std::to_string(i + 1), -300.0f + 300.0f * static_cast<float>(i));
        slot->AddComponent<ui::Widget>()->SetSize(200.0f, kReelRowHeight);
        auto* reward = slot->AddComponent<UIRewardSlot>();
        engine::Object* reel = Child(w, slot, "Reel");
        auto* reelWidget = reel->AddComponent<ui::Widget>();
        reelWidget->SetSize(200.0f, kReelRowHeight);
        for (int r = 0; r < kReelRows; ++r) {
            // Row r sits at 100 * r, so row 2 is at 200; OnReelEnd counts the reel's children to
            // find the last row, so nothing but rows should be added under it.
            auto* t = Child(w, reel, "Row" + std::to_string(r), 0.0f, kReelRowHeight * static_cast<float>(r))
                          ->AddComponent<ui::Texture>();
            t->SetSize(96.0f, kReelRowHeight);
        }
        // Set relative to the slot object, and OnReelEnd resolves it against that same object.
        reward->slotScroolRoot.Set(*slot, reelWidget);
        reward->kName.Set(*slot, AddLabel(w, slot, "Name", 0.0f, -70.0f));
        slot->AddComponent<ui::Button>()->AddClickHandler(Call(p, picks[i]));
        *slots[i] = slot;
        *ons[i] = Child(w, slot, "FrameOn");
        *offs[i] = Child(w, slot, "FrameOff");
    }
    // One marker serves all the slots, so it hangs under the first view and not under a slot.
    p->kSelectedSlotSpr = Child(w, first, "Selected");
    p->kSelectedSlotSpr.Get()->SetActive(false);
    p->kTimeLabel = AddLabel(w, first, "TimeLabel", 0.0f, -150.0f);

    engine::Object* second = Child(w, win, "Result2");
    p->kSuccessResult2 = second;
    // Both this button and LobbyBtn run OnClickLobby, so offline either one starts the next loop
    // while loops remain.
    AddButton(w, second, "OKBtn", Call(p, &UIGameZyrQira3RewardsResultPopup::OnClickLobby), 200.0f, -250.0f);
    AddButton(w, second, "LobbyBtn", Call(p, &UIGameZyrQira3RewardsResultPopup::OnClickLobby), -200.0f,
              -250.0f);
    AddButton(w, second, "ContinueBtn", Call(p, &UIGameZyrQira3RewardsResultPopup::OnClickContinue), 0.0f,
              -250.0f);
    second->SetActive(false);

    engine::Object* lose = Child(w, root, "LoseUI");
    p->kLoseUI = lose;
    p->kLosePointText = AddLabel(w, lose, "PointText", -300.0f, 200.0f);
    p->kLoseTotalPointText = AddLabel(w, lose, "TotalPointText", -100.0f, 200.0f);
    p->kLoseExpText = AddLabel(w, lose, "ExpText", 100.0f, 200.0f);
    p->kLoseTotalExpText = AddLabel(w, lose, "TotalExpText", 300.0f, 200.0f);
    p->kLoseExp = AddLabel(w, lose, "Exp", 0.0f, 160.0f);
    auto* loseBar = Child(w, lose, "ExpBar", 0.0f, 140.0f)->AddComponent<ui::Sprite>();
    loseBar->SetSize(400.0f, 12.0f);
    loseBar->SetType(ui::BasicSprite::Type::Filled);
    p->kLoseExpSpr = loseBar;
    AddButton(w, lose, "OKBtn", Call(p, &UIGameZyrQira3RewardsResultPopup::OnClickLobby), 0.0f, -250.0f);
    // Both outcomes are built up front; the result message decides which one is shown.
    lose->SetActive(false);
    return root;
}

}  // namespace quor
