#pragma once

#include <string>

#include "core/ui/back_state.h"
#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

// The generic confirmation with OK and Cancel ("YesNoPopup", "GameYesNoPopup"). The caller
// shows it through its scene's screen manager, writes kText and then sets OKBUTTON_BACKSTATE,
// which decides what OK does. OK acts at most once per opening; a show that sets no back state
// does nothing on OK. In the battle scene it opens and closes with real-time clips, so it moves
// while the game's time scale is 0.
class UIYesNoPopup : public FComponent {
public:
    UIYesNoPopup() : FComponent(TYPE::Popup) {}

    static constexpr int kTitleTextId = 1036;

    engine::Ref<engine::ui::Label> kTitle;
    engine::Ref<engine::ui::Label> kText;
    int _type = 0;

    BackState OKBUTTON_BACKSTATE() const { return backstate_; }
    void OKBUTTON_BACKSTATE(BackState s) { backstate_ = s; }
    bool isClicked() const { return isClicked_; }
    // Sets the text label (a convenience for callers that have the text).
    void SetText(const std::string& text);

    void Renewal(bool bChildren) override;
    void OnActivated() override;
    void SetUIActive(bool active, float waitTime, bool animate) override;
    void OnClose() override;

    void OnClickOK();
    void OnClickCancel();
    void onCompleteTest() {}

private:
    void RunOkAction(BackState s);

    BackState backstate_ = BackState::None;
    bool isClicked_ = false;
};

}  // namespace quor
