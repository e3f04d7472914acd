#pragma once

#include <vector>

#include "core/ui/f_component.h"
#include "data/zyr_account_data.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class FList;

// "AccountCharListPopup": the characters of the browsed account (its own copy, taken when it is
// shown); a character of level 400 or more is registered to the selected slot.
class UIAccountCharListPopup : public FComponent {
public:
    UIAccountCharListPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<FList> _listInstance;
    std::vector<ZyrAccountCharInfo> ZyrAccountCharList;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override {}
    void Renewal(bool bChildren) override;

    void OnClick_Back();
    void OnClick_Select() {}
};

// One character row, on the row object the list copies; its widgets are the row's children
// kSel, kCharTex, kClassTex, kClass, kLevel, kName, kAccountID, kKey; the row's own button.
class UIAccountCharSelectSlot : public engine::Cloneable<UIAccountCharSelectSlot> {
public:
    static constexpr int kMinRegisterLevel = 400;
    static constexpr int32_t kLowLevelTextId = 1963;

    bool isClicked_ = false;
    int _index = 0;
    ZyrAccountCharInfo _zyraccountchardata;

    void OnCreate() override;
    void UpdateSlot(int index, const ZyrAccountCharInfo& entry);
    void OnClickSlot();
    void OnClickSelect();
};

}  // namespace quor
