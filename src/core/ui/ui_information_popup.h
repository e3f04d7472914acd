#pragma once

#include <cstdint>

#include "core/ui/back_state.h"
#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

// The generic message with an OK button ("InformationPopup", "InfoNotButtonPopup",
// "GameInformationPopup", "GameInfoNotButtonPopup"). The caller shows it, sets TEXT_INDEX (the
// text by id) and then OKBUTTON_BACKSTATE. OK acts at most once per opening; a show that sets no
// back state does nothing on OK. While the back state is ApplicationQuit the game stands still
// (time scale 0) behind it.
class UIInformationPopup : public FComponent {
public:
    UIInformationPopup() : FComponent(TYPE::Popup) {}

    static constexpr int32_t kDefaultTextIndex = 11007;

    engine::Ref<engine::ui::Label> kText;
    int _type = 0;

    BackState OKBUTTON_BACKSTATE() const { return backstate_; }
    void OKBUTTON_BACKSTATE(BackState s) { backstate_ = s; }
    int32_t TEXT_INDEX() const { return textIndex_; }
    // Stores the id and shows its text in kText at once (no text for an id without one).
    void TEXT_INDEX(int32_t id);
    bool isClicked() const { return isClicked_; }

    void OnCreate() override;
    void Renewal(bool) override {}
    void OnActivated() override;
    void SetUIActive(bool active, float waitTime, bool animate) override;
    void OnFrame() override;

    void OnClickOK();

private:
    void RunOkAction(BackState s);

    BackState backstate_ = BackState::None;
    bool isClicked_ = false;
    int32_t textIndex_ = kDefaultTextIndex;
};

}  // namespace quor
