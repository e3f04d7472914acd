#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/message_arg.h"
#include "engine/ref.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

namespace quor {

class GWheel;

// The arrow of the roulette wheel: its animator's clips pace a spin (coin in, start, rolling,
// stop, end set, ready), their events start and stop the wheel, and the end of the stop animation
// tells the roulette screen that the spin is complete. Keys A (a whole cycle) and S (stop) let a
// tester spin without the screen.
class WheelArrow : public engine::Component {
public:
    enum class State : int {
        InsertCoin = 0,
        StartRoulette = 1,
        Rolling = 2,
        EndRoulette = 3,
        EndSetRoulette = 4,
        Ready = 5,
        None = 6
    };

    WheelArrow();

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Object> Coin1_;
    engine::Ref<engine::Object> Coin2_;
    bool isPlay_ = false;
    engine::Ref<GWheel> wheel;
    float startStateTime_ = 0.0f;
    float ArrowAnimationSpeedRate = 1.0f;
    float loopSpeed = 15.0f;
    float loopSpinTime = 3.0f;
    float lastSpinTime = 2.0f;
    int lastSpinMinNum = 0;
    std::int32_t InsertCointSpeedRateParameterHash = 0;
    std::int32_t StartSpeedRateParameterHash = 0;
    std::int32_t EndSpeedRateParameterHash = 0;
    std::int32_t EndSetSpeedRateParameterHash = 0;
    State rouletteState_ = State::Ready;
    int boardType_ = 0;

    static const std::map<State, std::string>& aniStrToState();

    void ARROWANIMATION_SPEEDRATE(float rate) { ArrowAnimationSpeedRate = rate; }
    void LOOPSPINTIME(float seconds) { loopSpinTime = seconds; }
    void LOOPSPEED(float speed) { loopSpeed = speed; }
    void LASTTIME(float seconds) { lastSpinTime = seconds; }
    void LASTSPINNUM(int turns) { lastSpinMinNum = turns; }
    State STATE() const { return rouletteState_; }
    int BOARDTYPE() const { return boardType_; }
    void BOARDTYPE(int type) { boardType_ = type; }

    void InsertCoin() { SetState(State::InsertCoin); }
    void SetState(State s);
    void EndState(State s);
    // Shows the coin of the board (stage coin on board 0, the other coin elsewhere, none on the
    // hidden board) when enable is not 0; hides both otherwise.
    void SetActiveCoin(int enable);
    void Play(const std::string& clipName, float speed);

    // Animation events.
    void StartRolling();
    void stopRolling();
    // The state behaviour's calls: entering does nothing; leaving ends the current state.
    void OnMotionEnter(const engine::MessageArg&) {}
    void OnMotionExit(const engine::MessageArg&) { EndState(rouletteState_); }

    void OnBegin() override;
    void OnFrame() override;

private:
    float Now() const;
};

}  // namespace quor
