/*
 * Opens and closes a UI screen, with clips where it has them. SetUIActive is the entry: opening
 * activates the object and plays the first clip, closing plays the second and leaves the
 * deactivation to OnClose, which arrives from the clip's own event or from a delayed call.
 * OnCreate has to run before clips can play, because it caches the player, the clip names and the
 * two flags the other methods test. A screen that is not a tab also collects the tabs below it,
 * which SetTabActive then switches by object name.
 */
#include "core/ui/f_component.h"

#include "core/qlog.h"
#include "core/sound_go_manager.h"
#include "core/ui/ui_button_escape.h"
#include "engine/clip_player.h"
#include "engine/object.h"

namespace quor {

FComponent::FComponent(TYPE type) : Type(type) {
    // Clip events and delayed calls reach the screen by these names.
    OnMessage<FComponent>("OnClose", &FComponent::OnClose);
    // These strings must match the ones given to Invoke and CancelInvoke, and the event name
    // looked up in SetUIActive.
    OnMessage<FComponent>("OnWaitActive", &FComponent::OnWaitActive);
}

const char* FComponent::TypeName() const {
    switch (Type) {
        case TYPE::Fixed:
            return "Fixed";
        case TYPE::Panel:
            return "Panel";
        case TYPE::Popup:
            return "Popup";
        case TYPE::Tab:
            return "Tab";
        default:
            return "Count";
    }
}

void FComponent::OnCreate() {
    if (Type == TYPE::Popup && !GetComponent<UIButtonEscape>()) object().AddComponent<UIButtonEscape>();

    engine::ClipPlayer* ani = GetComponent<engine::ClipPlayer>();
    UIAni = ani;
    AniNameList.clear();
    if (ani) AniNameList = ani->ClipNames();
    // Clips count by position: index 0 opens, index 1 closes. With a single clip the screen opens
    // animated but closes at once.
    bAniOpen = !AniNameList.empty();
    bAniClose = AniNameList.size() >= 2;

    if (Type != TYPE::Tab) {
        TabList.clear();
        for (FComponent* c : object().GetComponentsInChildren<FComponent>(true)) {
            if (c == this || c->Type != TYPE::Tab) continue;
            TabList.emplace_back(c);
            // Tabs start hidden; SetTabActive shows them on demand.
            c->object().SetActive(false);
        }
    }
}

void FComponent::OnActivated() {
    // Repeats the check of OnCreate, so a popup that has lost the component since gets it back on
    // activation.
    if (Type == TYPE::Popup && !GetComponent<UIButtonEscape>()) object().AddComponent<UIButtonEscape>();
    Renewal(false);
}

void FComponent::StopCloseClip() {
    engine::ClipPlayer* ani = UIAni.Get();
    // bAniClose guarantees at least two names, so index 1 exists.
    if (ani && bAniClose && ani->IsPlaying(AniNameList[1])) ani->Stop();
}

void FComponent::SetUIActive(bool active, float waitTime, bool animate) {
    // The latest request wins: a close still waiting for its clip to end would otherwise hide a
    // screen reopened in the meantime.
    CancelInvoke("OnClose");
    CancelInvoke("OnWaitActive");
    IsPreActive = active;
    if (active) {
        // During the wait IsPreActive is already true although the object has not been activated
        // yet. A wait time has no effect on closing.
        if (waitTime != 0.0f) {
            Invoke("OnWaitActive", waitTime);
            return;
        }
        // A close clip still running could fire its OnClose event and hide the screen again.
        StopCloseClip();
        object().SetActive(true);
        if (bAniOpen && animate) PlayAnimtion(0);
        return;
    }
    if (!bAniClose || !animate) {
        OnClose();
        return;
    }
    // Length 0 comes back if the player is gone, and OnClose is then still scheduled, with no
    // delay.
    const float length = PlayAnimtion(1);
    engine::ClipPlayer* ani = UIAni.Get();
    // Scheduling a call as well would close twice. A 0.3 second clip without the event gets
    // OnClose after 0.3 seconds instead.
    if (ani && !ani->EventsOf(AniNameList[1], "OnClose").empty()) return;  // the clip's event closes
    Invoke("OnClose", length);
}

void FComponent::OnWaitActive() {
    StopCloseClip();
    object().SetActive(true);
    if (bAniOpen) PlayAnimtion(0);
}

float FComponent::PlayAnimtion(int index) {
    engine::ClipPlayer* ani = UIAni.Get();
    if (!ani || index < 0 || static_cast<size_t>(index) >= AniNameList.size()) {
        QLOG(Level2, "{}: no clip at index {}", object().name(), index);
        return 0.0f;
    }
    const std::string& name = AniNameList[static_cast<size_t>(index)];
    ani->Play(name);
    return ani->ClipLength(name);
}

bool FComponent::PlayRealtime(int index, std::function<void()> onComplete) {
    engine::ClipPlayer* ani = UIAni.Get();
    // On false nothing was started and onComplete is dropped without being called.
    if (!ani || index < 0 || static_cast<size_t>(index) >= AniNameList.size()) return false;
    return ani->PlayRealtime(AniNameList[static_cast<size_t>(index)], std::move(onComplete), false);
}

float FComponent::GetOpenAniTime() const {
    const engine::ClipPlayer* ani = UIAni.Get();
    // The flag guards the index into the name list, as in GetCloseAniTime.
    return ani && bAniOpen ? ani->ClipLength(AniNameList[0]) : 0.0f;
}

float FComponent::GetCloseAniTime() const {
    const engine::ClipPlayer* ani = UIAni.Get();
    return ani && bAniClose ? ani->ClipLength(AniNameList[1]) : 0.0f;
}

void FComponent::Renewal(bool bChildren) {
    // Work happens here only when children are asked for; each tab found is then called with true
    // and passes the call on to its own tabs. The test against this keeps a tab from calling
    // itself without end. Tick follows the same pattern.
    if (!bChildren) return;
    for (FComponent* c : object().GetComponentsInChildren<FComponent>(true))
        if (c != this && c->Type == TYPE::Tab) c->Renewal(true);
}

void FComponent::Tick(bool bChildren) {
    if (!bChildren) return;
    for (FComponent* c : object().GetComponentsInChildren<FComponent>(true))
        if (c != this && c->Type == TYPE::Tab) c->Tick(true);
}

void FComponent::PlayClickSound() {
    if (SoundGOManager* sound = SoundGOManager::Instance())
        sound->PlayAudioClip("SFX_UI_CLICK", SoundGOManager::AUDIOTYPE::SFX_UI, false);
}

void FComponent::OnClickClose() {
    PlayClickSound();
    SetUIActive(false, 0.0f, true);
}

void FComponent::OnClose() { object().SetActive(false); }

void FComponent::SetTabActive(std::string_view tabName, bool active, bool plain) {
    FComponent* tab = nullptr;
    for (auto& ref : TabList) {
        // A reference whose tab no longer exists is skipped; among equal names the first in the
        // list is taken.
        FComponent* t = ref.Get();
        if (t && t->object().name() == tabName) {
            tab = t;
            break;
        }
    }
    if (!tab) return;
    if (active) {
        // A tab that is already active is renewed with its sub-tabs instead of playing its open
        // clip again.
        if (!tab->object().ActiveSelf()) {
            if (plain)
                tab->object().SetActive(true);
            else
                tab->SetUIActive(true, 0.0f, true);
        } else {
            tab->Renewal(true);
        }
        return;
    }
    // The plain way switches the object directly, with no clip and without cancelling pending
    // calls.
    if (plain)
        tab->object().SetActive(false);
    else
        tab->SetUIActive(false, 0.0f, true);
}

}  // namespace quor
