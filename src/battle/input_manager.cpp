/*
 * Answers the battle's input questions by polling the engine's input system on each call. The only
 * input state kept here between frames is the pending button code, which the skill tests consume,
 * and the field of view the pinch zoom aims at. The zoom advances only when ZoomInOut is called.
 */
#include "battle/input_manager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "battle/follow_camera.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/world.h"

namespace quor {

const engine::Input* InputManager::input() const { return world().GetSystem<engine::Input>(); }

void InputManager::OnBegin() {
    if (const engine::Camera* cam = engine::Camera::Main(world())) distance_two = cam->field_of_view();
}

float InputManager::AxisOf(const NamedInput& named) const {
    const engine::Input* in = input();
    if (!in) return 0.0f;
    const float v = in->VirtualAxis(named.name);
    // The pad is read only when the first name gives exactly 0, so the two never add up.
    return v != 0.0f ? v : in->VirtualAxis(named.padName);
}

bool InputManager::ButtonDownOf(const NamedInput& named) const {
    const engine::Input* in = input();
    return in && (in->VirtualButtonDown(named.name) || in->VirtualButtonDown(named.padName));
}

bool InputManager::Clicked() const {
    const engine::Input* in = input();
    return in && in->GetButtonDown("Fire1") && in->touch_count() < 2;
}

bool InputManager::Take(const NamedInput& named, eInputCode code) {
    // A press also clears a pending code of another button: with Skill2 pending, pressing Skill1
    // makes Skill1Clicked true and drops Skill2. A pending code is taken once, so a second call in
    // the same frame is true only if the input itself went down.
    if (ButtonDownOf(named) || code_ == code) {
        code_ = eInputCode::None;
        return true;
    }
    return false;
}

bool InputManager::AttackClicked() { return Take(normalSkillInput, eInputCode::NormalSkill); }
bool InputManager::Skill1Clicked() { return Take(skill1Input, eInputCode::Skill1); }
bool InputManager::Skill2Clicked() { return Take(skill2Input, eInputCode::Skill2); }
bool InputManager::Skill3Clicked() { return Take(skill3Input, eInputCode::Skill3); }

float InputManager::GetMoveForward() const {
    const engine::Input* in = input();
    const float raw = in ? in->GetAxisRaw("Vertical") : 0.0f;
    return raw != 0.0f ? raw : AxisOf(verticallInput);
}

float InputManager::GetMoveRight() const {
    const engine::Input* in = input();
    const float raw = in ? in->GetAxisRaw("Horizontal") : 0.0f;
    return raw != 0.0f ? raw : AxisOf(horizontalInput);
}

glm::vec2 InputManager::GetCursorPosition() const {
    const engine::Input* in = input();
    return in ? in->mouse_position() : glm::vec2(0.0f);
}

bool InputManager::ConvertAI() const { return ButtonDownOf(aiConvertInput); }

void InputManager::ZoomInOut() {
    const engine::Input* in = input();
    engine::Camera* cam = engine::Camera::Main(world());
    if (!in || !cam || in->touch_count() < 2) return;
    const engine::Touch& a = in->GetTouch(0);
    const engine::Touch& b = in->GetTouch(1);
    // A finger that has just landed has no earlier position to measure from.
    if (a.phase == engine::TouchPhase::kBegan || b.phase == engine::TouchPhase::kBegan) return;
    // 0 means no aim has been set yet; starting from the current view keeps the clamp below from
    // jumping to the minimum.
    if (distance_two == 0.0f) distance_two = cam->field_of_view();
    const float now = glm::distance(a.position, b.position);
    // Position minus delta is where each finger was before this move. Fingers going from 100 to
    // 104 apart take 4 off the aim, such as 25 to 21.
    const float before = glm::distance(a.position - a.delta_position, b.position - b.delta_position);
    // Spreading the fingers lowers the aimed field of view: zooms in.
    distance_two = std::clamp(distance_two - (now - before), FollowCamera::kMinFieldOfView,
                              FollowCamera::kMaxFieldOfView);
    // The cap at 1 makes a long frame land on the aim instead of overshooting it.
    const float t = std::clamp(world().clock().DeltaSeconds() * FollowCamera::kZoomSpeed, 0.0f, 1.0f);
    cam->set_field_of_view(cam->field_of_view() + (distance_two - cam->field_of_view()) * t);
}

}  // namespace quor
