#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class ClipPlayer;
}

namespace quor {

// The base of every screen and popup: a component on a widget panel object, opened and closed
// through SetUIActive with an optional open clip (the first clip of the object's clip player)
// and close clip (the second), an optional wait before it shows, and a refresh entry (Renewal).
// Tab screens below a screen are collected when it is created and opened through SetTabActive.
class FComponent : public engine::Component {
public:
    enum class TYPE : int { Fixed = 0, Panel = 1, Popup = 2, Tab = 3, Count = 4 };

    explicit FComponent(TYPE type = TYPE::Panel);

    // --- virtual operations, in slot order ---
    virtual void OnPause() {}
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override {}
    // Opens (active) or closes the screen. Opening with a wait other than 0 shows it after that
    // many seconds of game time (OnWaitActive); otherwise it is activated at once and plays its
    // open clip when animate. Closing plays the close clip when animate (and the screen has
    // one) and ends in OnClose, by the clip's own "OnClose" event or after the clip's length.
    virtual void SetUIActive(bool active, float waitTime, bool animate);
    // Refreshes from shared state; the base refreshes the Tab screens below when bChildren.
    virtual void Renewal(bool bChildren);
    // A periodic update; the base forwards to the Tab screens below like Renewal.
    virtual void Tick(bool bChildren);
    // The close button: the click sound, then a close with animation.
    virtual void OnClickClose();
    virtual void OnPrepare() {}
    // The end of closing: deactivates the object.
    virtual void OnClose();

    // --- non-virtual ---
    // The delayed second half of opening: activates the object and plays the open clip.
    void OnWaitActive();
    // Plays the clip at that index of AniNameList (game time) and returns its length; 0 and
    // nothing played for an index the screen has no clip for.
    float PlayAnimtion(int index);
    // Opens (plain: just activates), refreshes (already active) or closes one of the tabs.
    void SetTabActive(std::string_view tabName, bool active, bool plain);
    float GetOpenAniTime() const;
    float GetCloseAniTime() const;

    // --- fields ---
    TYPE Type;
    bool IsPreActive = false;
    engine::Ref<engine::ClipPlayer> UIAni;
    std::vector<std::string> AniNameList;
    bool bAniOpen = false;
    bool bAniClose = false;
    std::vector<engine::Ref<FComponent>> TabList;

    const char* TypeName() const;

protected:
    // The click sound of the screens ("SFX_UI_CLICK" as a UI effect).
    static void PlayClickSound();
    // Plays the clip at the index in real time (it moves at time scale 0, its events stay
    // silent); onComplete runs one frame after it ends. False when there is no such clip.
    bool PlayRealtime(int index, std::function<void()> onComplete);
    // Stops a close clip that still runs (a re-open must not be closed by it).
    void StopCloseClip();
};

}  // namespace quor
