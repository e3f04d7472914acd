#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

// The repeat-count popup "LoopKeyPopup": how many runs in a row to play with the keys held, and
// the first run started (online by the enter request, offline by loading the run's scene).
class UILoopKeyPopup : public FComponent {
public:
    static constexpr float kSceneMinTime = 3.5f;

    UILoopKeyPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Label> kNumText;
    bool isClicked_ = false;
    int keyNum_ = 0;

    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;

    // Free and paid keys of the current character; 0 without one.
    static int GetDungeonTicketCount();
    void OnClickPlus();
    void OnClickMinus();
    void OnClickConfirm();

private:
    void EnterTower();
    void EnterStage();
};

}  // namespace quor
