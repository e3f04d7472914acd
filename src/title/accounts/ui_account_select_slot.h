#pragma once

#include "data/zyr_account_data.h"
#include "engine/component.h"

namespace engine {
class Object;
}

namespace quor {

// One row of the account list, on the row object the list copies. Its widgets are the row's
// children by name: kSel, kNameBG, kCharTex, kClassTex, kClass, kServer, kName, kAccountID,
// kAccountBtn, kSelectCharBtn, kClearCharBtn; the row's own button is the slot click.
class UIAccountSelectSlot : public engine::Cloneable<UIAccountSelectSlot> {
public:
    static constexpr const char* kIconBundle = "ui";

    int _index = 0;
    ZyrAccountData _accountdata;
    bool isClicked_ = false;

    // Binds the row's buttons (each copy binds its own).
    void OnCreate() override;

    void UpdateSlot(int index, const ZyrAccountData& data);
    void OnClickSlot();
    // The add-account button of an empty row: ID and password, or the platform login.
    void OnClick_AddAccount();

private:
    engine::Object* Part(const char* name) const;
    void Show(const char* name, bool on) const;
};

}  // namespace quor
