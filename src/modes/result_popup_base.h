#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace quor {

// What the two stage result popups of the battle screen ("GameRewardsResultPopup" and the older
// UIResultPopup) have alike: a win and a lose view, a countdown on real time while the game's time
// stands (nearly) still, the open and close clips played on real time, the mission sound, and a
// close that gives the game its time back.
class ResultPopupBase : public FComponent {
public:
    enum eAnimation { InWin = 0, OutWin = 1, InLose = 2, OutLose = 3 };

    engine::Ref<engine::Object> kWin;
    engine::Ref<engine::Object> kLose;
    // Set once OK (pressed or by the countdown) or the automatic replay has acted; stops the
    // countdown and further OK presses.
    bool isClicked_ = false;
    // Countdown length in ticks; OK is pressed by itself at this tick.
    int buttonWaitSecond;
    float _timeAtLastFrame = 0.0f;
    float _timeAtCurrentFrame = 0.0f;
    int second_index_ = 0;
    float waitTime_ = 1.0f;
    float startPopupTime_ = 0.0f;

    void OnPause() override { isClicked_ = false; }
    // Dungeon_Win = Lose: the lose view, else the win view.
    void Renewal(bool bChildren) override;
    // The base close, then time scale 1.
    void OnClose() override;
    // Developer button: drops the game connection.
    void OnClickDisconnect();

    // The popup's root below `parent`: switched off, a panel of that depth over the screen, and
    // the four clips InWin, OutWin, InLose, OutLose (without curves).
    static engine::Object* BuildRoot(engine::World& world, engine::Object* parent, const char* name,
                                     int depth);

protected:
    explicit ResultPopupBase(int waitSeconds) : FComponent(TYPE::Popup), buttonWaitSecond(waitSeconds) {}

    // How the popups open differently.
    struct OpenRules {
        float timeScale = 0.0f;       // while open (and while its close clip runs)
        bool ignoreWhenOpen = true;   // opening an open popup changes nothing
        bool clearCharacters = true;  // after a loss or the series' last run
        bool clipInFreeMode = false;  // the opening clip plays in free mode too
    };
    // Opening and closing (SetUIActive): the time scale, the countdown reset, the views, the
    // clips on real time, the connection's routines offline and the mission sound.
    void OpenOrClose(bool active, float waitTime, bool animate, const OpenRules& rules);
    // One frame of the countdown on real time: true when a tick has completed (second_index_
    // counted, waitTime_ back to 1). The first frame after opening always completes one.
    bool CountdownTick();
};

}  // namespace quor
