#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

class FList;

// The raid entry panel "RaidPanel": the lobby's top menu and one raid row per account slot.
class UIRaidPanel : public FComponent {
public:
    UIRaidPanel() : FComponent(TYPE::Panel) {}

    engine::Ref<engine::ui::Label> kTELabel;
    engine::Ref<engine::ui::Label> kTRLabel;
    engine::Ref<engine::ui::Label> kCELabel;
    engine::Ref<engine::ui::Label> kCRLabel;
    engine::Ref<FList> _listInstance;

    void OnCreate() override;
    void Renewal(bool bChildren) override;
    void OnFrame() override;

    int _GetElementCount() const;
    void _UpdateListSlot(int, engine::Object&) {}

    void OnClickBack();
    void OnClickOption();
    void OnClickInven();

private:
    void RenewalTopMenu();
};

}  // namespace quor
