/*
 * Runs the prize wheel as a small state machine around m_fCurrentAngle. LoopSpin, Spin, SpinTest
 * and a flick only set angles and a start mode; OnFrame then stamps the time, moves the angle and
 * applies it to the wheel and its icons. TouchGesture runs in the late frame and acts only in
 * IDLE, so a flick begins to turn in the next OnFrame. SetSlotIcon fills the icon objects made by
 * OnCreate and does nothing before they exist.
 */
#include "modes/g_wheel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "battle/dressing/switch_equipment.h"
#include "battle/self_ctrl.h"
#include "core/app_mgr.h"
#include "core/kz_utils.h"
#include "core/resource_mgr.h"
#include "core/sound_go_manager.h"
#include "data/game_table.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "lobby/lobby_screen_support.h"

namespace quor {

namespace {

constexpr int kIconLayer = 8;
constexpr const char* kIconFolder = "UI/Icon/Roulette/";

glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

// Slot 0 gives 2 * 22.5 + 180 = 225 degrees and each further slot 22.5 more. Slot 15 gives 562.5,
// which needs no wrapping because the value is used only as a rotation.
float SlotIconAngle(int slot) {
    return static_cast<float>(slot + 2) * GWheel::m_fSlotAngle + GWheel::m_iStartAngle;
}

void PlayUi(const char* sound) {
    if (SoundGOManager* s = SoundGOManager::Instance())
        s->PlayAudioClip(sound, SoundGOManager::AUDIOTYPE::SFX_UI, false);
}

std::shared_ptr<const engine::SpriteFrame> SpriteOfPath(const std::string& path) {
    if (!lobbyscreens::TextureExists("ui", path)) return nullptr;
    auto frame = std::make_shared<engine::SpriteFrame>();
    frame->texture = path;
    // The frame is returned even if the asset cannot be loaded; its rect then keeps its default
    // instead of the texture's size.
    if (ResourceMgr* res = ResourceMgr::Instance())
        if (AssetPtr asset = res->LoadFromAssetBundle("ui", path); asset && asset->texture())
            frame->rect = {0.0f, 0.0f, static_cast<float>(asset->texture()->width),
                           static_cast<float>(asset->texture()->height)};
    frame->pivot = {0.5f, 0.5f};
    return frame;
}

// Removes the count digits below a slot icon.
void ClearDigits(engine::Object* icon) {
    while (icon->ChildCount() > 0) {
        engine::Object* digit = icon->Child(icon->ChildCount() - 1);
        // Detaching first lowers ChildCount at once, so the loop ends however late Destroy removes
        // the object, and SetIconNum finds no old digits when it runs right afterwards.
        digit->SetParent(nullptr, false);
        icon->world().Destroy(digit);
    }
}

}  // namespace

float GWheel::Now() const { return world().clock().GameTimeSeconds(); }

// Brings an angle into 0 up to but not including 360: 750 becomes 30 and -30 becomes 330. A tiny
// negative value can round to exactly 360 when 360 is added, hence the last test.
float GWheel::CorrectAngle(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;
}

// Negates the middle of the slot's sector, because the wheel has to turn back by that angle. Slot
// 0 spans 180 to 202.5, so its middle 191.25 gives -191.25, corrected to 168.75.
float GWheel::TargetAngle(int n) {
    const float from = static_cast<float>(n) * m_fSlotAngle + m_iStartAngle;
    const float to = static_cast<float>(n + 1) * m_fSlotAngle + m_iStartAngle;
    return CorrectAngle(-(from + to) / 2.0f);
}

void GWheel::OnCreate() {
    m_zRotateAngle = 0.0f;
    m_eMode = MODE::IDLE;
    m_fSpinStartTime = Now();
    childListObjs_.clear();
    for (int i = 0; i < kSlots; ++i) {
        const std::string name = std::to_string(i);
        // The icon hangs below the node named after its slot, or below the wheel itself when there
        // is no such node, so childListObjs_ has an entry for each slot and its index is the slot
        // number.
        engine::Object* node = SwitchEquipment::FindChildByName(name, &object());
        engine::Object* icon = world().CreateObject(name, node ? node : &object());
        icon->SetLayer(kIconLayer);
        icon->AddComponent<engine::SpriteRenderer>();
        icon->SetLocalRotation(AboutZ(SlotIconAngle(i)));
        icon->SetLocalPosition({0.0f, 0.0f, -0.1f});
        icon->SetLocalScale((node ? node->LocalScale() : glm::vec3(1.0f)) * 0.2f);
        childListObjs_.emplace_back(icon);
    }
}

std::shared_ptr<const engine::SpriteFrame> GWheel::GetSprite(const std::string& name) {
    return SpriteOfPath(kIconFolder + name);
}

void GWheel::SetSlotIcon(int board) {
    if (childListObjs_.empty() || !lobbyscreens::Char()) return;
    const GameTable* table = lobbyscreens::Table();
    if (!table) return;
    const auto rows = table->FindAllRewardBoard(
        [board](const GameTable::RewardBoard::Param& r) { return r.Type == board; });
    for (std::size_t i = 0; i < childListObjs_.size(); ++i) {
        engine::Object* icon = childListObjs_[i].Get();
        if (!icon) continue;
        auto* renderer = icon->GetComponent<engine::SpriteRenderer>();
        if (i >= rows.size()) {
            // A board shorter than the wheel: its slots beyond the last row show nothing.
            if (renderer) renderer->SetSprite(nullptr);
            ClearDigits(icon);
            continue;
        }
        auto sprite = GetSprite(rows[i]->Icon);
        // A missing icon keeps the slot's earlier icon and digits.
        if (!sprite) continue;
        if (renderer) renderer->SetSprite(sprite);
        // Old digits have to go before SetIconNum, which lays out all children of the icon. A
        // count of 1 or less shows no digits.
        ClearDigits(icon);
        if (rows[i]->Num > 1) SetIconNum(icon, rows[i]->Num);
    }
}

void GWheel::SetIconNum(engine::Object* obj, int num) {
    if (!obj) return;
    std::vector<std::shared_ptr<const engine::SpriteFrame>> digits;
    const int count = KzUtils::PushNumberList<std::shared_ptr<const engine::SpriteFrame>>(
        digits, num, 0, [](int d) -> std::optional<std::shared_ptr<const engine::SpriteFrame>> {
            auto s = SpriteOfPath(KzUtils::SpriteNumPath(d));
            if (!s) return std::nullopt;
            return s;
        });
    for (const auto& sprite : digits) {
        engine::Object* digit = world().CreateObject(std::to_string(num), obj);
        auto* r = digit->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingOrder(1);
    }
    const float w = iconNumWidth;
    for (std::size_t j = 0; j < obj->ChildCount(); ++j) {
        engine::Object* child = obj->Child(j);
        child->SetLocalScale(iconNumScale);
        // Centres the row of digits on the icon. With the default width 0.25, two digits stand at
        // -0.125 and 0.125, three at -0.25, 0 and 0.25. The icon must have no other children,
        // since they would take a place in the row.
        child->SetLocalPosition({w / 2.0f - w * static_cast<float>(count) / 2.0f + w * static_cast<float>(j),
                                 iconNumOffset, 0.0f});
    }
}

void GWheel::LoopSpin() {
    m_eMode = MODE::LOOP_START;
    m_fCurrentAngle = m_fSpinStartAngle = m_fTargetAngle = CorrectAngle(m_fCurrentAngle);
}

void GWheel::Spin() {
    const float target = TargetAngle(m_iTargetNumber);
    m_fTargetAngle = target;
    const float start = CorrectAngle(m_fCurrentAngle);
    m_fCurrentAngle = m_fSpinStartAngle = start;
    // The way to the target is made zero or negative, then the full turns are added in the same
    // direction. From 100 to 168.75 with 2 turns: 68.75 - 360 - 720 = -1011.25, which ends at
    // -911.25, the same position as 168.75.
    m_zRotateAngle = (target > start ? target - start - 360.0f : target - start) -
                     360.0f * static_cast<float>(m_iMinTurnCount);
    m_eMode = MODE::START;
}

// Uses the caller's start only for the distance; OnFrame eases from m_fSpinStartAngle, so the
// caller has to set that to the same value first.
void GWheel::StartEasing(float start, float target) {
    m_fTargetAngle = target;
    m_zRotateAngle = target - start;
    m_eMode = MODE::START;
}

void GWheel::SpinTest(float moveAngle, float /*touchTime*/) {
    const float start = CorrectAngle(m_fCurrentAngle);
    m_fCurrentAngle = m_fSpinStartAngle = start;
    // Example: start 100 and moveAngle -50 give 50 / 22.5, truncated to 2, so the target is 45 +
    // 11.25 = 56.25 and the wheel turns by -43.75.
    StartEasing(start, std::trunc((start + moveAngle) / m_fSlotAngle) * m_fSlotAngle + m_fSlotAngle / 2.0f);
}

void GWheel::TurnIcons() {
    // Each rotation is computed afresh from the slot's base angle, so no rounding error builds up
    // over the frames.
    for (std::size_t i = 0; i < childListObjs_.size(); ++i)
        if (engine::Object* icon = childListObjs_[i].Get())
            icon->SetLocalRotation(AboutZ(SlotIconAngle(static_cast<int>(i)) + m_fCurrentAngle));
}

void GWheel::OnFrame() {
    switch (m_eMode) {
        case MODE::START:
            // The clock starts on the first frame after the request, so time between the call and
            // that frame is not taken from the easing.
            m_fSpinStartTime = Now();
            m_eMode = MODE::SPIN;
            break;
        case MODE::LOOP_START:
            PlayUi("SFX_ROU_WHEELSPIN");
            m_fSpinStartTime = Now();
            m_eMode = MODE::LOOP;
            break;
        case MODE::LOOP:
            // The step is per frame, not per second, so the speed follows the frame rate. Wrapping
            // keeps the angle small however long the loop runs: 10 - 15 becomes 355.
            m_fCurrentAngle = CorrectAngle(m_fCurrentAngle - loopSpeed_);
            TurnIcons();
            break;
        case MODE::SPIN: {
            const float elapsed = Now() - m_fSpinStartTime;
            const float t = m_fLastSpinTime;
            // No time to ease in (0 or less): the wheel stands on the target at once.
            const bool over = t <= 0.0f || elapsed > t;
            if (over) {
                PlayUi(bHiddenSelected ? "SFX_ROU_WHEELHIDDENPRIZE" : "SFX_ROU_WHEELPRIZE");
                // The mode changes before the last angle is set, but this case still finishes:
                // rest is 0, f is 1 and the wheel lands exactly on its end angle.
                m_eMode = MODE::IDLE;
            }
            float f = 1.0f;
            if (t > 0.0f) {
                const float rest = std::max(0.0f, t - elapsed);
                // Quadratic ease-out, fast at first and slowing to a stop. With t = 2, after 1
                // second f is 1 - 1/4 = 0.75, so three quarters of the way is done at half time.
                f = std::clamp(1.0f - rest * rest / (t * t), 0.0f, 1.0f);
            }
            m_fCurrentAngle = m_fSpinStartAngle + f * m_zRotateAngle;
            TurnIcons();
            break;
        }
        case MODE::IDLE:
        case MODE::NONE:
            break;
    }
    // Applied in every mode, so an angle changed while idle also shows on the next frame.
    object().SetLocalRotation(AboutZ(m_fCurrentAngle));
}

void GWheel::OnLateFrame() { TouchGesture(); }

bool GWheel::IsTouchOverUI() const { return SelfCtrl::IsTouchOverFullUI(world()); }

void GWheel::TouchGesture() {
    if (IsTouchOverUI() || m_eMode != MODE::IDLE) {
        // Forgetting the start means that a touch begun over the UI or during a spin cannot end as
        // a flick later.
        startPos_ = glm::vec2(0.0f);
        startTime_ = 0.0f;
        return;
    }
    const engine::Input* input = world().GetSystem<engine::Input>();
    if (!input || input->touch_count() < 1) return;
    const engine::Touch& touch = input->GetTouch(0);
    const engine::Camera* cam = engine::Camera::Main(world());
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    if (!cam || !physics) return;
    const int ground = physics->layers().FromName("Ground");
    if (ground < 0) return;
    engine::physics::RaycastHit hit;
    if (!physics->Raycast(cam->ScreenPointToRay(touch.position), &hit, kFlickRayLength,
                          engine::physics::Layers::MaskOf(ground)))
        return;
    const engine::physics::Collider* collider = hit.collider.Get();
    if (!collider || collider->object().name() != "wheel") return;
    if (touch.phase == engine::TouchPhase::kBegan) {
        startPos_ = touch.position;
        startTime_ = Now();
        return;
    }
    // Zero in either start value stands for no recorded start, so an end without a beginning on
    // the wheel is ignored.
    if (touch.phase != engine::TouchPhase::kEnded || startPos_ == glm::vec2(0.0f) || startTime_ == 0.0f)
        return;
    endPos_ = touch.position;
    endTime_ = Now();
    if (endTime_ - startTime_ < kFlickSeconds) {
        const glm::vec2 d = endPos_ - startPos_;
        // A finished spin can leave the angle far outside one turn, so it is wrapped first. From
        // 10, a swipe of 90 pixels gives 45 + 10 = 55, truncated to sector 2, and the target is
        // 56.25. The start values stay set here; the mode is no longer IDLE, so the next call
        // clears them.
        const float start = CorrectAngle(m_fCurrentAngle);
        m_fCurrentAngle = m_fSpinStartAngle = start;
        // Half the horizontal swipe in pixels, taken as degrees, snapped to a sector's centre.
        StartEasing(start,
                    std::trunc((d.x / 2.0f + start) / m_fSlotAngle) * m_fSlotAngle + m_fSlotAngle / 2.0f);
        // The flick eases like a stopping spin, without extra turns.
        return;
    }
    startPos_ = glm::vec2(0.0f);
    startTime_ = 0.0f;
}

// Does not look at the mode, so leaving does not wait for a running spin.
void GWheel::OnClickExit() {
    if (AppMgr* app = AppMgr::Instance()) app->LoadScene("Lobby", SCENETYPE::LOBBY, 3.5f);
}

}  // namespace quor
