#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
}

namespace quor {

class FList;

// "AccountListPopup": the 20 account slots of the device. Start the game with the selected slot
// (or free mode while no slot is occupied), clear or browse the selected slot, add an account
// into an empty slot (through a row), and the quit question on the back key.
class UIAccountListPopup : public FComponent {
public:
    static constexpr float kClickGuardSeconds = 0.2f;
    static constexpr float kConfirmWaitSeconds = 0.5f;
    static constexpr float kSceneMinSeconds = 3.5f;
    static constexpr int32_t kNoSelectionTextId = 1080;
    static constexpr int32_t kQuitTextId = 1911;
    static constexpr int32_t kClearQuestionTextId = 5160;

    UIAccountListPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Button> kClearCharBtn;
    engine::Ref<engine::ui::Button> kSelectCharBtnBtn;
    engine::Ref<engine::Object> trialModeObject;
    engine::Ref<FList> _listInstance;
    bool bRoutine = false;
    bool bClicked_ = false;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;

    void OnClick_Start();
    void OnClick_ClearChar();
    void OnClick_SelectChar();
    // Acts only while the back key is held (the popup's back-key handler).
    void OnClick_Back();
    void DeSelect();

    void _UpdateListSlot(int index, engine::Object& row);
    int _GetElementCount() const;

private:
    void InitFreeMode();
    void ShowSelectionButtons(bool on);
    engine::Routine StartButtonRoutine();
    engine::Routine ClearCharRoutine();
    engine::Routine SelectCharRoutine();
};

}  // namespace quor
