#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
}

namespace quor {

class FList;

// The stage list "StageLevelSelectPopup" of the lobby: one row per stage, the selection handed on
// through Select_StageLevel; Select opens the repeat-count popup, or in free mode loads the
// stage at once.
class UIStageLevelSelectPopup : public FComponent {
public:
    static constexpr float kSceneMinTime = 3.5f;

    UIStageLevelSelectPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::Object> kCloseBtn;
    engine::Ref<engine::Object> kSelectBtn;
    engine::Ref<engine::ui::Label> kTitle;
    engine::Ref<FList> _listInstance;
    int maxChalleangeStage_ = -1;
    bool isButton_ = false;

    void OnCreate() override;
    void OnActivated() override;
    void Renewal(bool bChildren) override;

    int _GetElementCount() const;
    void _UpdateListSlot(int index, engine::Object& row);
    void OnClick_Select();
    void OnClick_Back();
};

}  // namespace quor
