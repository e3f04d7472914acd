/*
 * Runs one reward card: it fills the card hidden, opens and closes it with clips, and fades its
 * highlight. Two independent states are at work: kState follows the open and close clips, while
 * _ani drives the highlight, which OnFrame moves from wait to destory to none. Delayed clips are
 * named invokes, which PlayAni and InitRewardUnit cancel before they go on.
 */
#include "modes/ui_reward_unit.h"

#include <algorithm>

#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/world.h"
#include "modes/reward_board_rules.h"

namespace quor {

namespace {
// These names are the keys by which CancelClips finds a pending call, so Invoke and CancelInvoke
// must use the same ones.
constexpr const char* kOpenCall = "PlayOpen";
constexpr const char* kCloseCall = "PlayClose";
constexpr const char* kLoopCall = "PlayLoop";
constexpr float kLoopDelay = 2.0f;
constexpr engine::ui::Color kLit{1.0f, 1.0f, 0.0f, 1.0f};

void Show(const engine::Ref<engine::ui::Sprite>& ref, bool on) {
    if (engine::ui::Sprite* s = ref.Get()) s->object().SetActive(on);
}
}  // namespace

void UIRewardUnit::CancelClips() {
    CancelInvoke(kOpenCall);
    CancelInvoke(kCloseCall);
    CancelInvoke(kLoopCall);
}

void UIRewardUnit::InitRewardUnit(int boardtype, int index, const GameTable::RewardBoard::Param* rewarddata,
                                  const std::vector<int>& resultlist) {
    _index = index;
    // The row is copied, so RewardData stays valid whatever becomes of the caller's pointer.
    _rewarddata = rewarddata ? std::optional(*rewarddata) : std::nullopt;
    Show(kSeleteSpr, false);
    Show(kOldSeleteSpr, false);
    if (engine::ui::Texture* icon = kIconTex.Get()) {
        icon->object().SetActive(true);
        icon->SetTextureName(rewarddata ? rewardboard::IconTexture(*rewarddata) : std::string());
    }
    if (engine::ui::Label* l = kTextLabel.Get()) l->SetText(rewarddata ? rewarddata->Text : std::string());
    _ani = RewardUnitAni::none;
    const bool explore = boardtype == 0;
    if (engine::ui::Sprite* s = kSeleteSpr.Get()) s->SetSpriteName(explore ? "BoxEff01" : "BoxEff02");
    if (engine::ui::Sprite* s = kOldSeleteSpr.Get()) s->SetSpriteName(explore ? "BoxEff02" : "BoxEff01");
    // The list holds card positions, with the latest win last. For {4, 7}, card 4 gets only the
    // won mark and card 7 gets the highlight too.
    for (std::size_t i = 0; i < resultlist.size(); ++i) {
        if (resultlist[i] != index) continue;
        Show(kOldSeleteSpr, true);
        if (i + 1 == resultlist.size()) Show(kSeleteSpr, true);
    }
    // A delayed PlayOpen left from before would show the card again after it is hidden below.
    CancelClips();
    _aninamelist.clear();
    if (engine::ClipPlayer* ani = kUIAni.Get()) _aninamelist = ani->ClipNames();
    object().SetActive(false);
    kState = 0;
}

void UIRewardUnit::SetSeleteAni(float speed) {
    if (engine::ui::Sprite* s = kSeleteSpr.Get()) {
        s->object().SetActive(true);
        s->SetColor(kLit);
    }
    _ani = RewardUnitAni::wait;
    _waitime = speed;
    // A speed of 0.2 keeps the light full for 0.2 seconds and fades it over 1 second.
    _destorytime = _destorytimemax = 5.0f * speed;
}

void UIRewardUnit::SetOldSelete() { Show(kOldSeleteSpr, true); }

void UIRewardUnit::PlayAni(bool open, float waittime) {
    CancelClips();
    if (waittime != 0.0f) {
        Invoke(
            open ? kOpenCall : kCloseCall, [this, open] { open ? PlayOpen() : PlayClose(); }, waittime);
        return;
    }
    open ? PlayOpen() : PlayClose();
}

void UIRewardUnit::PlayOpen() {
    if (engine::ui::Texture* icon = kIconTex.Get()) icon->object().SetLocalScale(glm::vec3(1.0f));
    object().SetActive(true);
    if (engine::ClipPlayer* ani = kUIAni.Get()) ani->Play(kClipIn);
    // The idle clip follows 2 seconds after opening; a PlayAni call before then cancels it, so it
    // cannot play over the closing clip.
    Invoke(
        kLoopCall, [this] { PlayLoop(); }, kLoopDelay);
    kState = 1;
}

void UIRewardUnit::PlayClose() {
    if (engine::ClipPlayer* ani = kUIAni.Get()) ani->Play(kClipOut);
    kState = 2;
}

void UIRewardUnit::PlayLoop() {
    if (engine::ClipPlayer* ani = kUIAni.Get()) ani->Play(kClipIdle);
}

void UIRewardUnit::OnFrame() {
    const float dt = world().clock().DeltaSeconds();
    if (_ani == RewardUnitAni::wait) {
        _waitime -= dt;
        if (_waitime <= 0.0f) {
            _ani = RewardUnitAni::destory;
            // _waitime is zero or below here, so adding it takes the overshoot off the fade. An
            // overshoot of 0.03 on a 1 second fade leaves 0.97.
            _destorytime += _waitime;
        }
    } else if (_ani == RewardUnitAni::destory) {
        _destorytime -= dt;
        engine::ui::Sprite* s = kSeleteSpr.Get();
        if (_destorytime <= 0.0f) {
            if (s) s->object().SetActive(false);
            _ani = RewardUnitAni::none;
        } else if (s) {
            // Alpha is the share of the fade still left: 0.25 of 1 second gives 0.25. The test
            // keeps a zero length out of the division.
            s->SetColor({1.0f, 1.0f, 0.0f, _destorytimemax > 0.0f ? _destorytime / _destorytimemax : 0.0f});
        }
    }
}

}  // namespace quor
