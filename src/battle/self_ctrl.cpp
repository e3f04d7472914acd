/*
 * Turns HUD buttons, taps and pad movement into actions of the character's state machine. Walking
 * notes button presses in the isPush flags, and OnFrame makes one of them, or a tap, the single
 * pending request in reserveEvent. reserveProcess, called from Walking and Chasing, consumes that
 * request and pushes a skill, a chase or a walk. currentSkillState carries the chosen attack
 * through the chase until the target is in reach.
 */
#include "battle/self_ctrl.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "battle/battle_area_manager.h"
#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/hit_area.h"
#include "battle/input_manager.h"
#include "battle/stage_manager.h"
#include "battle/target_cursor.h"
#include "core/log_sink.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_camera.h"
#include "engine/world.h"

namespace quor {

namespace {

bool IsSkillState(SelfCtrl::State s) {
    return s == SelfCtrl::State::NormalSkill || s == SelfCtrl::State::Skill1 ||
           s == SelfCtrl::State::Skill2 || s == SelfCtrl::State::Skill3;
}

// The interface camera asked first: the highest depth, the first in hierarchy order among equals.
const engine::ui::UiCamera* InterfaceCamera(const engine::World& world) {
    const engine::ui::UiCamera* best = nullptr;
    for (const engine::ui::UiCamera* c : world.FindComponents<engine::ui::UiCamera>())
        if (c->IsActiveAndEnabled() && (!best || c->Depth() > best->Depth())) best = c;
    return best;
}

// Without an event system or input nothing counts as over the interface. The log flag also picks
// the closing test, so the two public variants can differ in their answer and not just in what
// they log.
bool OverUi(const engine::World& world, bool log) {
    const auto* events = world.FindComponent<engine::ui::EventSystem>();
    const auto* input = world.GetSystem<engine::Input>();
    if (!events || !input) return false;
    if (const engine::Object* over = events->Raycast(input->mouse_position())) {
        if (log) PushLog("IsTouchOverUI: pointer over " + over->name(), eLogLevel::Level2);
        return true;
    }
    // Touches are looked at only while a widget is pressed; one touch over the interface is
    // enough.
    if (const engine::Object* selected = events->Pressed()) {
        for (const engine::Touch& t : input->touches()) {
            if (!events->Raycast(t.position)) continue;
            if (log)
                PushLog("IsTouchOverUI: touch over the interface, selected " + selected->name(),
                        eLogLevel::Level2);
            return true;
        }
    }
    // The toolkit's own answer: its hovered widget, or (the full test) the pointer tested now.
    return log ? events->Hovered() != nullptr : events->Raycast(input->mouse_position()) != nullptr;
}

}  // namespace

bool SelfCtrl::IsTouchOverUI(const engine::World& world) { return OverUi(world, true); }
bool SelfCtrl::IsTouchOverFullUI(const engine::World& world) { return OverUi(world, false); }

// --- engine ---

void SelfCtrl::FindInputs() {
    inputManager = world().FindComponent<InputManager>();
    targetCursor = object().GetComponent<TargetCursor>();
}

// Before OnBegin has run, both references are normally still empty, so the first lookup is left to
// it and only later activations repeat it here.
void SelfCtrl::OnActivated() {
    isPadControl_ = false;
    CharacterCtrl::OnActivated();
    // A character handed out again by its pool has new handles.
    if (inputManager || targetCursor) FindInputs();
}

void SelfCtrl::OnDeactivated() {
    isPadControl_ = false;
    CharacterCtrl::OnDeactivated();
}

void SelfCtrl::OnBegin() {
    CharacterCtrl::OnBegin();
    FindInputs();
    ctrlStyle = CtrlStyle::Contrl;
    reserveEvent.isRun = false;
    reserveEvent.isAutoChase = false;
}

void SelfCtrl::OnPhysicsStep() {
    // Died disables this component, and the base step must then stop as well.
    if (!enabled()) return;
    CharacterCtrl::OnPhysicsStep();
}

// --- the frame step ---

void SelfCtrl::OnFrame() {
    CharacterActionState* act = characterActionState.Get();
    if (!enabled() || !act || act->CurState() == State::Died) return;
    if (InputManager* in = inputManager.Get()) {
        bool reserved = false;
        struct Button {
            bool& pushed;
            State state;
        };
        // The order of the entries is the priority. Each holds a reference, so clearing pushed
        // clears the member flag itself.
        Button buttons[] = {{isPushSkill1, State::Skill1},
                            {isPushSkill2, State::Skill2},
                            {isPushSkill3, State::Skill3},
                            {isPushNormalSkill, State::NormalSkill}};
        for (Button& b : buttons) {
            if (!b.pushed) continue;
            b.pushed = false;
            currentSkillState = b.state;
            // A button for the state already running is used up without a request, and the loop
            // goes on. In Skill1 with Skill1 and Skill2 pushed, the first is dropped and Skill2 is
            // reserved.
            if (act->CurState() != b.state) {
                ReserveButton(b.state);
                reserved = true;
                break;
            }
        }
        if (!reserved && in->Clicked() && !IsTouchOverFullUI(world())) TakeTap();
    }
    // potionTime_ times the renewal of the attack target here and restarts at kRetargetSeconds.
    if (IsTimeOut(potionTime_)) {
        act->SetAttackTarget();
        potionTime_ = kRetargetSeconds;
    }
}

void SelfCtrl::TakeTap() {
    CharacterActionState* act = characterActionState.Get();
    InputManager* in = inputManager.Get();
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    if (!act || !in || !physics) return;
    const glm::vec2 pointer = in->GetCursorPosition();
    const engine::physics::Layers& layers = physics->layers();
    // The controls first: a tap on the joystick or the HUD never reaches the scene.
    if (const engine::ui::UiCamera* ui = InterfaceCamera(world())) {
        const std::uint32_t controls = layers.Mask({"JoystickUI", "UI"});
        // An empty mask means neither layer exists, so no ray is cast for the controls.
        if (controls &&
            physics->Raycast(ui->ScreenPointToRay(pointer), nullptr, engine::physics::kInfinity, controls))
            return;
    }
    // The tap takes the place of an earlier request, whose target and auto-chase flag are dropped.
    reserveEvent.isRun = true;
    reserveEvent.isAutoChase = false;
    reserveEvent.targetTransform.Reset();

    const engine::Camera* cam = engine::Camera::Main(world());
    if (!cam) return;
    const CharacterInformation* info = chracterInfo.Get();
    // Without character information the mask is 0 and the ray can meet only the ground.
    const std::uint32_t hitLayers = info ? info->HitLayer() : 0u;
    const int groundLayer = layers.FromName("Ground");
    engine::physics::RaycastHit hit;
    if (!physics->Raycast(cam->ScreenPointToRay(pointer), &hit, RayCastMaxDistance,
                          hitLayers | engine::physics::Layers::MaskOf(groundLayer)))
        return;
    engine::Object* struck = hit.object();
    if (!struck) return;
    reserveEvent.destPosition = hit.point;
    // The target layers are tested before the ground, so a layer that is in both counts as a
    // target.
    if (engine::physics::Layers::MaskOf(struck->layer()) & hitLayers) {
        // The collider struck may sit on a child, while the message and the target are meant for
        // the whole character.
        engine::Object* root = struck->Root();
        root->SendMessage("StartSelectPlayer");
        act->ClickedTarget(nullptr);
        act->ClickedTarget(root);
        reserveEvent.targetTransform = root;
        // Chasing is no skill state, so reserveProcess goes by the distance: it attacks at once in
        // reach and pursues otherwise.
        reserveEvent.reserveState = State::Chasing;
    } else if (struck->layer() == groundLayer) {
        if (TargetCursor* cursor = targetCursor.Get()) cursor->SetPosition(hit.point);
        act->ClickedTarget(nullptr);
        reserveEvent.targetTransform.Reset();
        reserveEvent.reserveState = State::Walking;
    }
}

// --- the reservation ---

void SelfCtrl::ReserveButton(State state) {
    // One request at a time: with Skill2 and the normal attack both pushed, Skill2 is reserved and
    // the other press is dropped. isAutoChasing, set in Walking, is handed over once and then
    // cleared.
    isPushSkill1 = isPushSkill2 = isPushSkill3 = isPushNormalSkill = false;
    reserveEvent.reserveState = state;
    reserveEvent.isRun = true;
    reserveEvent.isAutoChase = isAutoChasing;
    isAutoChasing = false;
}

// Returns false when the character is already in that state, and otherwise replaces the pending
// request.
bool SelfCtrl::reserveAction(State state) {
    const CharacterActionState* act = characterActionState.Get();
    if (act && act->CurState() == state) return false;
    ReserveButton(state);
    return true;
}

// Returns true when a request was consumed, which tells Chasing to leave its own work for this
// call. Without an action state the request stays pending.
bool SelfCtrl::reserveProcess() {
    CharacterActionState* act = characterActionState.Get();
    if (!reserveEvent.isRun || !act) return false;
    // Cleared before acting, so one request leads to one action.
    reserveEvent.isRun = false;
    if (reserveEvent.isAutoChase) {
        reserveEvent.isAutoChase = false;
        // The target is chosen anew before MainAttackTarget is read, so a button press goes to the
        // current choice and not to an older tap.
        act->SetAttackTarget();
        if (engine::Object* main = act->MainAttackTarget()) {
            main->SendMessage("StartSelectPlayer");
            if (main != reserveEvent.targetTransform.Get()) act->ClickedTarget(nullptr);
            reserveEvent.targetTransform = main;
            act->ClickedTarget(main);
        }
    }
    engine::Object* target = reserveEvent.targetTransform.Get();
    if (IsSkillState(reserveEvent.reserveState)) {
        // A skill without a target is pushed at once. With one, it passes through the distance
        // test below and may begin as a chase.
        if (!target) {
            act->pushAction(reserveEvent.reserveState);
            return true;
        }
        act->ClickedTarget(target);
    }
    if (target) {
        // Measured in the ground plane: the target taken at the character's height.
        const glm::vec3 me = object().Position();
        glm::vec3 there = target->Position();
        there.y = me.y;
        const float d = glm::distance(me, there);
        act->ClickedTarget(target);
        // Height is left out: from (0, 0, 0) to a target at (3, 4, 0) the distance is 3, so a
        // reach of 4 attacks at once. Chasing would measure 5 for the same pair and keep going.
        if (d < AttackDistance(currentSkillState)) {
            object().SendMessage("StopMove");
            act->pushAction(currentSkillState);
        } else {
            act->pushAction(State::Chasing);
        }
    } else {
        act->ClickedTarget(nullptr);
        // The destination is renewed even while the character walks; only the push is left out
        // then, as Walking is already the state.
        if (CharacterMove* move = characterMove.Get()) move->SetDestination(reserveEvent.destPosition);
        if (act->CurState() != State::Walking && act->CurState() != State::Waiting)
            act->pushAction(State::Walking);
    }
    return true;
}

// --- the state handlers ---

void SelfCtrl::Walking() {
    CharacterActionState* act = characterActionState.Get();
    InputManager* in = inputManager.Get();
    // A time scale of 0 is a pause: no button code is taken and no movement starts.
    if (!enabled() || !in || !act || world().clock().TimeScale() == 0.0f) return;
    // Every test runs, in this order: each may take its pending HUD code.
    if (in->Skill1Clicked()) isPushSkill1 = true;
    if (in->Skill2Clicked()) isPushSkill2 = true;
    if (in->Skill3Clicked()) isPushSkill3 = true;
    if (in->AttackClicked()) isPushNormalSkill = true;
    if (isPushSkill1 || isPushSkill2 || isPushSkill3 || isPushNormalSkill) {
        act->SetScope(kButtonScope);
        isAutoChasing = true;
        // The old target is dropped so that the auto chase can choose one. The return leaves the
        // flags for OnFrame, which makes the request that a later call processes.
        reserveEvent.targetTransform.Reset();
        return;
    }
    // Developer key: a monster 5 units ahead.
    if (const auto* input = world().GetSystem<engine::Input>(); input && input->GetKeyDown("z")) {
        if (StageManager* stage = StageManager::InstanceIfExists()) {
            const glm::vec3 ahead = object().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
            stage->CreateMonster(3, object().Position() + ahead * 5.0f);
        }
    }
    CharacterMove* move = characterMove.Get();
    const float f = in->GetMoveForward();
    const float r = in->GetMoveRight();
    if (f != 0.0f || r != 0.0f) {
        isPadControl_ = true;
        // The axes are those of the world, not the camera's or the character's. Forward 1 and
        // right 1 give (1, 0, 1), which is not normalized here.
        const glm::vec3 v = glm::vec3(0.0f, 0.0f, 1.0f) * f + glm::vec3(1.0f, 0.0f, 0.0f) * r;
        if (move) {
            move->Move(v, 1.0f);
            move->SetDirection(v, false);
        }
    } else if (isPadControl_) {
        // Sent once, on the first call after the pad is released. Sending it on every idle call
        // would also halt a walk toward a tapped point.
        if (move) move->StopMove();
        isPadControl_ = false;
    }
    reserveProcess();
}

void SelfCtrl::ActOn(engine::Object*) {
    object().SendMessage("StopMove");
    if (CharacterActionState* act = characterActionState.Get()) act->pushAction(currentSkillState);
}

void SelfCtrl::Chasing() {
    CharacterActionState* act = characterActionState.Get();
    if (!enabled() || !act) return;
    // A new request goes before the current pursuit and may change its target or its attack.
    if (reserveProcess()) return;
    engine::Object* target = act->ClickedTarget();
    // With the target gone there is nothing to pursue, so the character returns to Walking.
    if (!target) {
        act->pushAction(State::Walking);
        return;
    }
    // Measured in space, heights included.
    if (glm::distance(object().Position(), target->Position()) <= AttackDistance(currentSkillState)) {
        ActOn(target);
        return;
    }
    // Touching the target's body counts as in reach, even when the two positions are farther apart
    // than the attack distance.
    if (const HitArea* body = hitArea_.Get(); body && body->CollisionObject() == target) {
        ActOn(target);
        return;
    }
    // Renewed on each call, because the target may move.
    if (CharacterMove* move = characterMove.Get()) move->SetDestination(target->Position());
}

void SelfCtrl::Attacking() {
    CharacterActionState* act = characterActionState.Get();
    if (!enabled() || !act) return;
    InputManager* in = inputManager.Get();
    CharaAnimation* bridge = charaAnimation.Get();
    // Asked first and on every call, since the test may take a pending code; placed after the
    // target test in the condition below, it would be skipped.
    const bool attack = in && in->AttackClicked();
    // A clicked target stands in for the button, so the combo goes on without further presses.
    if ((attack || act->ClickedTarget()) && bridge) bridge->PushAttackButton();
    // A tap on the field ends the combo's pursuit of the target.
    if (act->ClickedTarget() && in && in->Clicked() && !IsTouchOverUI(world())) act->ClickedTarget(nullptr);
    // The idle animation marks the end of the attack: with a target left the chase resumes,
    // otherwise walking does.
    if (bridge && bridge->AnimStateValue() == CharaAnimation::AnimState::Idle)
        act->pushAction(act->ClickedTarget() ? State::Chasing : State::Walking);
}

void SelfCtrl::Skill(int index) {
    if (enabled()) CharacterCtrl::Skill(index);
}

void SelfCtrl::Died() {
    CharacterActionState* act = characterActionState.Get();
    // Waits for the death animation to end. Disabling the component then makes this guard return
    // on later calls, so the game over is requested once.
    if (!enabled() || !act || !act->IsEndAnimation()) return;
    SetEnabled(false);
    // Other characters are only disabled; the game over follows the death of the one under the
    // player's control.
    if (!act->IS_MY_CONTROL()) return;
    // The battle-area manager's game over, 0.1 s later.
    if (BattleAreaManager* manager = BattleAreaManager::Current()) manager->SET_GAMEOVER(kGameOverDelay);
}

}  // namespace quor
