/*
 * Shows the tower stage banner and plays its sequence up to the start of the battle. SetUIActive
 * activates the banner and starts DelayTest, which takes the earlier and the selected stage from
 * UIParameter, picks a clip and slot textures by their difference, and ends with the final clip.
 * The event at that clip's end reaches OnStartBattle, which hides the banner and hands over to
 * BattleScreens. Both stages should therefore be in UIParameter before the banner is shown. They
 * count from 0, and the label shows them plus one.
 */
#include "modes/ui_game_stage_popup.h"

#include "battle/battle_screens.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/ui/animation_presenter.h"
#include "core/ui/ui_parameter.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/game_ui_manager.h"

namespace quor {

namespace {

using P = UIParameter::EParamType;

void SetLabel(engine::ui::Label* label, int value) {
    if (label) label->SetText(engine::Format("{0}", value));
}

Config* ConfigData() {
    AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

}  // namespace

void UIGameStagePopup::OnCreate() {
    FComponent::OnCreate();
    // The final clip's event carries just this name, so the string here and the one in Build must
    // stay the same, or the end of the clip would not reach the method.
    OnMessage("OnStartBattle", &UIGameStagePopup::OnStartBattle);
}

void UIGameStagePopup::SetUIActive(bool active, float, bool) {
    // A delayed call still pending from an earlier request could otherwise act after this one and
    // undo it.
    CancelInvoke("OnClose");
    CancelInvoke("OnWaitActive");
    IsPreActive = active;
    if (!active) {
        object().SetActive(false);
        return;
    }
    object().SetActive(true);
    // The slots stay hidden until DelayTest finds a move; with an unchanged stage they are not
    // shown at all.
    if (engine::Object* slots = slotRoot.Get()) slots->SetActive(false);
    if (auto stage = UIParameter::Instance().Get<std::int32_t>(P::Select_StageLevel))
        SetLabel(kStageLabel.Get(), *stage + 1);
    if (Config* config = ConfigData()) config->PlayerLockMode = true;
    ++sequenceRuns_;
    StartRoutine(DelayTest());
}

void UIGameStagePopup::OnStartBattle() {
    SetUIActive(false, 0.0f, true);
    BattleScreens::OnStartBattle();
}

// A move up by 1 to 4 stages takes clips 4 to 7, so 3 stages play clip 6.
std::optional<int> UIGameStagePopup::UpClip(int diff) {
    if (diff >= 1 && diff <= 4) return diff + 3;
    return std::nullopt;
}

std::optional<int> UIGameStagePopup::DownClip(int c, int diff) {
    if (c == 3) {
        // From 3 the clip is 4 - diff: -1 gives 5 and -3 gives 7.
        if (diff >= -3 && diff <= -1) return 4 - diff;
        return std::nullopt;
    }
    if (c == 2) {
        if (diff == -2) return 5;
        if (diff == -1) return 4;
        return std::nullopt;
    }
    // Only stage 0 lies below 1, so the difference need not be looked at.
    if (c == 1) return 4;
    // Every other start: the last digit of the move's size within its ten (1..4, 5..8, 11..14).
    for (int size = 1; size <= 4; ++size)
        if (diff == -size || diff == -(size + 4) || diff == -(size + 10)) return size + 3;
    // Moves of -3, -7 and -13 have all left the loop with clip 6. Sizes 9, 10 and 15 upwards match
    // nothing and get no clip.
    return std::nullopt;
}

// From 1, 2 or 3 the window has as many textures as there are stages below. From 49, shown as
// stage 50, the second set is used. No window is empty, which Dress relies on when it takes the
// remainder by the window's size.
std::pair<int, int> UIGameStagePopup::DownWindow(int c) {
    if (c >= 1 && c <= 3) return {0, c};
    if (c + 1 >= 50) return {4, 8};
    return {0, 4};
}

void UIGameStagePopup::Dress(const std::vector<std::string>& textures, const engine::ui::Color& tint,
                             bool down, int before) {
    engine::Object* slots = slotRoot.Get();
    // An empty list would make the remainder for a move up divide by zero.
    if (!slots || textures.empty()) return;
    const auto [first, end] = DownWindow(before);
    int i = 0;
    for (engine::ui::Texture* widget : slots->GetComponentsInChildren<engine::ui::Texture>(true)) {
        int index = 0;
        if (down) {
            // With six slots, a start at 2 has the window {0, 2} and gives 0, 1, 0, 1, 0, 1; a
            // start at 60 gives 4, 5, 6, 7, 4, 5.
            index = first + i % (end - first);
            // A list shorter than the window ends the loop, and the remaining slots keep their
            // texture and colour.
            if (index < 0 || index >= static_cast<int>(textures.size())) break;
        } else {
            index = i % static_cast<int>(textures.size());
        }
        widget->SetTextureName(textures[static_cast<std::size_t>(index)]);
        widget->SetColor(tint);
        ++i;
    }
}

engine::Routine UIGameStagePopup::DelayTest() {
    // The HUD and the camera rig play their entrance.
    if (GameUIManager* game = GameUIManager::Instance())
        if (FComponent* panel = game->GetUI(GameUIManager::kMainPanel))
            AnimationPresenter::PlayAnimation(panel, 0);
    if (const engine::Camera* camera = engine::Camera::Main(world()))
        if (engine::Object* rig = camera->object().Parent()) AnimationPresenter::PlayAnimation(rig, 0);

    auto& params = UIParameter::Instance();
    // A missing earlier stage counts as 1, and a missing selected stage leaves iCurStage at its
    // last value, which is 1 at first. With neither set there is no move.
    const int before = params.Get<std::int32_t>(P::Before_Select_StageLevel).value_or(1);
    if (auto cur = params.Get<std::int32_t>(P::Select_StageLevel)) iCurStage = *cur;
    const int cur = iCurStage;
    engine::ui::Label* label = kStageLabel.Get();
    // SetUIActive has already written the selected stage, so the label goes back to the earlier
    // one for the move to start from.
    SetLabel(label, before + 1);
    const int diff = cur - before;

    // Without a move the label keeps its colour and the final clip follows directly.
    if (diff == 0) {
        co_await engine::WaitSeconds(PlayAnimtion(kFinalClip));
        co_return;
    }
    std::optional<int> clip;
    if (diff > 0) {
        if (engine::Object* slots = slotRoot.Get()) slots->SetActive(true);
        if (label) label->SetColor(stageLabelSuccessColor);
        Dress(plusTextures, plusTextureColor, false, before);
        clip = UpClip(diff);
    } else {
        if (engine::Object* slots = slotRoot.Get()) slots->SetActive(true);
        if (label) label->SetColor(stageLabelFailColor);
        Dress(minusTextures, minusTextureColor, true, before);
        clip = DownClip(before, diff);
    }
    // When no clip fits the move, the wait is 0 seconds and the new number follows without a move
    // animation.
    co_await engine::WaitSeconds(clip ? PlayAnimtion(*clip) : 0.0f);

    // The number changes only after the move clip's wait, so the old stage stays readable during
    // the move.
    SetLabel(label, cur + 1);
    co_await engine::WaitSeconds(PlayAnimtion(kFinalClip));
}

engine::Object* UIGameStagePopup::Build(const BattleUISite& site, engine::Object* parent) {
    engine::World& w = site.world;
    engine::Object* o = w.CreateObject(kName, parent);
    o->SetActive(false);
    o->AddComponent<engine::ui::Panel>()->SetDepth(40);
    // Clips 0..3 are the banner's own entrance and exits (not played by its sequence); 4..7 a
    // move of one to four stages; 8 the final clip, whose end starts the battle.
    auto* clips = o->AddComponent<engine::ClipPlayer>();
    // Clips are played by index, so the order of these names must agree with the numbers from
    // UpClip and DownClip and with kFinalClip.
    const char* names[kClipCount] = {"StageOpen",  "StageClose", "StageIdle",  "StageShine", "StageMove1",
                                     "StageMove2", "StageMove3", "StageMove4", "StageStart"};
    for (int i = 0; i < kClipCount; ++i) {
        const float length = i == kFinalClip ? kFinalClipLength : kMoveClipLength;
        std::vector<engine::AnimationEvent> events;
        // Only the final clip gets an event, placed at its full length, so the move clips cannot
        // start the battle.
        if (i == kFinalClip) events.push_back({length, "OnStartBattle", {}});
        clips->AddClip({names[i], length, engine::AnimationClip::Wrap::Once, std::move(events)});
    }
    auto* banner = o->AddComponent<UIGameStagePopup>();
    engine::Object* labelObj = w.CreateObject("StageLabel", o);
    auto* label = labelObj->AddComponent<engine::ui::Label>();
    label->SetFontSize(64);
    label->SetSize(300.0f, 80.0f);
    label->SetOverflow(engine::ui::Label::Overflow::ResizeFreely);
    label->SetDepth(42);
    banner->kStageLabel = label;
    banner->stageLabelSuccessColor = engine::ui::Color::FromBytes(120, 255, 140);
    banner->stageLabelFailColor = engine::ui::Color::FromBytes(255, 96, 80);
    engine::Object* slots = w.CreateObject("Slot", o);
    slots->SetLocalPosition({0.0f, -90.0f, 0.0f});
    for (int i = 0; i < kSlotCount; ++i) {
        engine::Object* t = w.CreateObject(engine::Format("Tex_{0:00}", i), slots);
        // Six slots 60 apart run from -150 to 150, centred on the parent.
        t->SetLocalPosition({-150.0f + 60.0f * static_cast<float>(i), 0.0f, 0.0f});
        auto* tex = t->AddComponent<engine::ui::Texture>();
        tex->SetSize(48.0f, 48.0f);
        tex->SetDepth(41);
    }
    banner->slotRoot = slots;
    for (int i = 0; i < 4; ++i)
        banner->plusTextures.push_back(engine::Format("UI/Tower/stage_up_{0:00}.png", i));
    // Eight names are needed because the second window of DownWindow reaches index 7.
    for (int i = 0; i < 8; ++i)
        banner->minusTextures.push_back(engine::Format("UI/Tower/stage_down_{0:00}.png", i));
    return o;  // left inactive: the banner shows when the battle area is chosen
}

}  // namespace quor
