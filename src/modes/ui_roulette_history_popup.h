#pragma once

#include <memory>
#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
}

namespace quor {

class FList;
struct RewardInfo;

// "RouletteHistoryPopup": the player's roulette prizes with their dates, in a recycled list of
// roulette rows. It copies the roulette screen's history on each opening.
class UIRouletteHistoryPopup : public FComponent {
public:
    UIRouletteHistoryPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Button> kCloseBtn;
    engine::Ref<engine::ui::Button> kSelectBtn;
    engine::Ref<FList> _listInstance;
    std::vector<std::shared_ptr<RewardInfo>> rewardList_;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override { FComponent::OnDeactivated(); }
    void Renewal(bool bChildren) override;

    void _UpdateListSlot(int index, engine::Object& row);
    int _GetElementCount() const { return static_cast<int>(rewardList_.size()); }
    void OnClick_Back() { OnClickClose(); }
    void OnClick_Select() {}
};

}  // namespace quor
