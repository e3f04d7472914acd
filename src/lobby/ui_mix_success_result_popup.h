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
}

namespace quor {

class FList;
class UIItemCell;
enum class eCLASS_TYPE : int;

// The item a mix produced ("MixSuccessResultPopup"): icon, name with level, grade and one line
// per non-zero statistic of its equipment row. Its confirm closes the mix popup as well.
class UIMixSuccessResultPopup : public FComponent {
public:
    using INFO_OPTION = itemscreens::INFO_OPTION;

    UIMixSuccessResultPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<UIItemCell> kIconCell_;
    engine::Ref<engine::ui::Label> kName;
    engine::Ref<engine::ui::Label> kGrade;
    engine::Ref<FList> _listInstance;
    int mixTableId_ = -1;

    void OnCreate() override;
    void Renewal(bool bChildren) override;

    void PushMixItem(const GameTable::MobileMix::Param* p, eCLASS_TYPE type, int grade, int level);
    void _UpdateListSlot(int index, engine::Object& row);
    int _GetElementCount() const;
    static void pushValueChildLabel(engine::Object& obj, const std::string& str);
    void OnClickConfirm();

    const std::vector<INFO_OPTION>& Options() const { return options_; }
    const GameTable::MobileEquipmentInfo::Param* ItemInfo() const { return iteminfoParam_; }

private:
    const GameTable::MobileMix::Param* mixTable_ = nullptr;
    const GameTable::MobileEquipmentInfo::Param* iteminfoParam_ = nullptr;
    int grade_ = 0;
    int level_ = 0;
    std::vector<INFO_OPTION> options_;
};

}  // namespace quor
