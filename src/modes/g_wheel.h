#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
struct SpriteFrame;
}  // namespace engine

namespace quor {

// The roulette wheel of 16 prize slots. It turns freely (LOOP, a fixed number of degrees each
// frame), eases out onto the centre of a target slot after extra full turns (SPIN), and, while
// IDLE, can be flicked by a touch on its "wheel" collider. It shows each slot's prize icon and
// count. Angles are degrees about the local z axis; the wheel turns towards smaller angles.
class GWheel : public engine::Component {
public:
    enum class MODE : int { START = 0, LOOP_START = 1, LOOP = 2, SPIN = 3, IDLE = 4, NONE = 5 };

    static constexpr float m_iSlotCount = 16.0f;
    static constexpr float m_fSlotAngle = 22.5f;
    static constexpr float m_iStartAngle = 180.0f;
    static constexpr int kSlots = 16;
    // A touch shorter than this (seconds) is a flick.
    static constexpr float kFlickSeconds = 1.0f;
    static constexpr float kFlickRayLength = 50.0f;

    float loopSpeed_ = 15.0f;
    float m_fLastSpinTime = 2.0f;
    int m_iMinTurnCount = 2;
    int boardType_ = 0;
    float iconNumWidth = 0.25f;
    glm::vec3 iconNumScale{1.0f};
    float iconNumOffset = -0.55f;
    bool bHiddenSelected = false;
    int m_iTargetNumber = 15;
    std::vector<engine::Ref<engine::Object>> childListObjs_;
    float m_fCurrentAngle = 0.0f;
    float m_fTargetAngle = 0.0f;
    float m_zRotateAngle = 0.0f;
    MODE m_eMode = MODE::IDLE;
    float m_fSpinStartTime = 0.0f;
    float m_fSpinStartAngle = 0.0f;
    glm::vec2 startPos_{0.0f};
    glm::vec2 endPos_{0.0f};
    float startTime_ = 0.0f;
    float endTime_ = 0.0f;

    int BOARDTYPE() const { return boardType_; }
    void BOARDTYPE(int type) { boardType_ = type; }
    void LOOPSPEED(float speed) { loopSpeed_ = speed; }
    void LASTTIME(float seconds) { m_fLastSpinTime = seconds; }
    void LASTSPINNUM(int turns) { m_iMinTurnCount = turns; }
    MODE WHEEL_MODE() const { return m_eMode; }
    int TargetNumber() const { return m_iTargetNumber; }
    void TargetNumber(int slot) { m_iTargetNumber = slot; }

    // The prizes of a board type on the slots: row i of the board on slot i.
    void SetSlotIcon(int board);
    void LoopSpin();
    // The stopping spin onto slot m_iTargetNumber.
    void Spin();
    // A stopping spin by moveAngle degrees, snapped to a slot centre, without extra turns.
    void SpinTest(float moveAngle, float touchTime);

    // A sprite over the whole texture "UI/Icon/Roulette/<name>" of the "ui" bundle; none when
    // the texture is not there.
    static std::shared_ptr<const engine::SpriteFrame> GetSprite(const std::string& name);
    // The count digits of a slot below its icon object, centred.
    void SetIconNum(engine::Object* obj, int num);
    static float CorrectAngle(float angle);
    bool IsTouchOverUI() const;
    void TouchGesture();
    void OnClickExit();

    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;

    // The stop angle of a slot's centre under the arrow; -1 stops where slot 15 does.
    static float TargetAngle(int slot);

private:
    float Now() const;
    void TurnIcons();
    void StartEasing(float start, float target);
};

}  // namespace quor
