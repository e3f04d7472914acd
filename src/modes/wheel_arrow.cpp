/*
 * Runs a spin as a state machine: SetState fires the animator trigger for a state and stamps the
 * time, and EndState, reached when a motion is left, picks the next step. InsertCoin leads to
 * StartRoulette, the StartRolling message sets Rolling, and OnFrame moves on to EndRoulette once
 * loopSpinTime has passed. EndSetRoulette, set by the screen, leads back to Ready. OnBegin has to
 * run first, since it finds the animator and the wheel and hashes the speed parameters.
 */
#include "modes/wheel_arrow.h"

#include "battle/chara_animation.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/sound_go_manager.h"
#include "engine/animator.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/g_wheel.h"
#include "modes/ui_roulette_panel.h"
#include "skills/character_effect_show.h"

namespace quor {

WheelArrow::WheelArrow() {
    OnMessage("StartRolling", &WheelArrow::StartRolling);
    OnMessage("stopRolling", &WheelArrow::stopRolling);
    // WheelArrowMachineBehaviour sends these two messages to the animator's object; the exit one
    // drives EndState.
    OnMessage(CharaAnimation::kMotionEnterMessage, &WheelArrow::OnMotionEnter);
    OnMessage(CharaAnimation::kMotionExitMessage, &WheelArrow::OnMotionExit);
}

const std::map<WheelArrow::State, std::string>& WheelArrow::aniStrToState() {
    static const std::map<State, std::string> names = {{State::InsertCoin, "wheel_insert_coin"},
                                                       {State::StartRoulette, "wheel_arrow_start"},
                                                       {State::EndRoulette, "wheel_arrow_end"},
                                                       {State::EndSetRoulette, "wheel_arrow_end_set"}};
    return names;
}

float WheelArrow::Now() const { return world().clock().GameTimeSeconds(); }

void WheelArrow::SetState(State s) {
    engine::Animator* anim = animator_.Get();
    switch (s) {
        case State::InsertCoin:
            // The wheel takes its spin settings here, so a setter called on the arrow later in the
            // spin reaches it only at the next InsertCoin.
            if (GWheel* w = wheel.Get()) {
                w->LOOPSPEED(loopSpeed);
                w->LASTTIME(lastSpinTime);
                w->LASTSPINNUM(lastSpinMinNum);
            }
            if (anim) {
                anim->SetTrigger("InsertCoin");
                anim->SetFloat(InsertCointSpeedRateParameterHash, 1.0f);
            }
            break;
        case State::EndRoulette:
            if (anim) {
                anim->SetTrigger("Stop");
                anim->SetFloat(EndSpeedRateParameterHash, ArrowAnimationSpeedRate);
            }
            break;
        case State::EndSetRoulette:
            SetActiveCoin(0);
            if (anim) {
                anim->SetTrigger("EndSet");
                anim->SetFloat(EndSetSpeedRateParameterHash, ArrowAnimationSpeedRate);
            }
            break;
        default:
            break;
    }
    // Stamped for every state, even one already current, so entering Rolling again restarts its
    // loopSpinTime wait.
    startStateTime_ = Now();
    rouletteState_ = s;
}

// Receives the arrow's recorded state, not the motion that was left, so an exit arriving in
// StartRoulette, Rolling or Ready changes nothing.
void WheelArrow::EndState(State s) {
    switch (s) {
        case State::InsertCoin:
            SetState(State::StartRoulette);
            break;
        case State::EndRoulette: {
            // The arrow stays in EndRoulette until the screen sets the end-set.
            LobbyUIManager* lobby = LobbyUIManager::Instance();
            if (auto* panel = lobby ? lobby->GetUI<UIRoulettePanel>("RoulettePanel") : nullptr)
                panel->ChoiceComplete();
            break;
        }
        case State::EndSetRoulette:
            SetState(State::Ready);
            break;
        default:
            break;
    }
}

void WheelArrow::SetActiveCoin(int enable) {
    // Board 2 never shows a coin: with enable 1 there, shown is false and the else branch hides
    // both objects. Board 1 with enable 1 shows only Coin2_.
    const bool shown = enable != 0 && boardType_ != 2;
    engine::Object* stage = Coin1_.Get();
    engine::Object* other = Coin2_.Get();
    if (boardType_ == 0) {
        if (stage) stage->SetActive(shown);
        if (other) other->SetActive(false);
    } else {
        if (stage) stage->SetActive(false);
        if (other) other->SetActive(shown);
    }
}

void WheelArrow::Play(const std::string&, float) { isPlay_ = true; }

void WheelArrow::StartRolling() {
    if (GWheel* w = wheel.Get()) w->LoopSpin();
    SetState(State::Rolling);
}

// Leaves rouletteState_ alone; the state has already been changed by whoever triggered the stop.
void WheelArrow::stopRolling() {
    if (GWheel* w = wheel.Get()) w->Spin();
}

void WheelArrow::OnBegin() {
    InsertCointSpeedRateParameterHash = engine::Animator::StringToHash("InsertCoinSpeedRate");
    StartSpeedRateParameterHash = engine::Animator::StringToHash("StartSpeedRate");
    EndSpeedRateParameterHash = engine::Animator::StringToHash("EndSpeedRate");
    EndSetSpeedRateParameterHash = engine::Animator::StringToHash("EndSetSpeedRate");
    animator_ = object().GetComponent<engine::Animator>();
    wheel = world().FindComponent<GWheel>();
    if (auto* effects = object().GetComponent<CharacterEffectShow>()) {
        // Stays -1 when the world has no physics system, and is passed on like that.
        int ground = -1;
        if (auto* physics = world().GetSystem<engine::physics::PhysicsWorld>())
            ground = physics->layers().FromName("Ground");
        if (lobbyscreens::Cfg().UseSqlite)
            effects->SetRecordEffectList2(ground);
        else
            effects->SetRecordEffectList_GameTable(ground);
    }
    SetActiveCoin(0);
}

void WheelArrow::OnFrame() {
    // With loopSpinTime 3, a Rolling state entered at 10.0 s ends on the first frame at or after
    // 13.0 s. SetState then leaves Rolling, so the sound plays once per spin. Without a wheel the
    // wait never ends by itself.
    if (rouletteState_ == State::Rolling && wheel.Get() && Now() - startStateTime_ >= loopSpinTime) {
        if (SoundGOManager* s = SoundGOManager::Instance())
            s->PlayAudioClip("SFX_ROU_WHEELHIDDENPRIZE", SoundGOManager::AUDIOTYPE::SFX_UI, false);
        SetState(State::EndRoulette);
    }
    const engine::Input* input = world().GetSystem<engine::Input>();
    if (!input) return;
    // The keys act in whatever state the arrow is in, and A wins when both go down in one frame.
    if (input->GetKeyDown("a"))
        SetState(State::InsertCoin);
    else if (input->GetKeyDown("s"))
        SetState(State::EndRoulette);
}

}  // namespace quor
