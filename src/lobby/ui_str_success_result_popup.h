#pragma once

#include <vector>

#include "core/ui/f_component.h"
#include "data/game_table.h"
#include "engine/ref.h"
#include "lobby/item_screen_support.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
class Texture;
}  // namespace engine::ui

namespace quor {

class FList;

// An enhanced item ("StrSuccessResultPopup"): icon, name with the new level and one line per
// statistic of the new level. Its confirm closes the enhancement popup with it.
class UIStrSuccessResultPopup : public FComponent {
public:
    using INFO_OPTION = itemscreens::INFO_OPTION;

    UIStrSuccessResultPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Texture> kIconTex;
    engine::Ref<engine::ui::Label> kName;
    engine::Ref<engine::ui::Label> kLevel;
    engine::Ref<FList> _listInstance;
    int mixTableId_ = -1;

    void OnCreate() override;
    void Renewal(bool bChildren) override;

    void PushStrItem(const GameTable::MobileItemEnchant::Param* p, int grade, int level);
    void OnClickConfirm();
    int _GetElementCount() const;
    void _UpdateListSlot(int index, engine::Object& row);

    const std::vector<INFO_OPTION>& Options() const { return options_; }

private:
    const GameTable::MobileItemEnchant::Param* strTable_ = nullptr;
    const GameTable::MobileEquipmentInfo::Param* iteminfoParam_ = nullptr;
    int grade_ = 0;
    int level_ = 0;
    std::vector<INFO_OPTION> options_;
};

}  // namespace quor
