#pragma once

#include <vector>

#include "data/game_table.h"
#include "engine/component.h"
#include "engine/ui/local_ref.h"

namespace engine::ui {
class Label;
class Sprite;
class Texture;
class Widget;
}  // namespace engine::ui

namespace quor {

class FList;
class MobileItemData;
class UIStageLevelRewardSlot;

// Whether a stage is open to the character (its entrance ticket).
enum class eStageLevel : int { Lock = 0, Entrance = 1, MaxStage = 45 };

// One row of the stage list: the stage number, its picture, the lock overlay, the recommended
// mark and the reward preview (one equipment cell, two coin cells and the jewel list, a recycled
// list view of its own whose cell j shows the jewel entry count - 1 - j).
class UIStageLevelSlot : public engine::Cloneable<UIStageLevelSlot> {
public:
    using RewardRow = GameTable::StageRewardView::Param;

    UIStageLevelSlot();

    engine::ui::LocalRef<engine::ui::Label> kStageIndexLabel;
    engine::ui::LocalRef<engine::ui::Sprite> kSelSpr;
    engine::ui::LocalRef<engine::ui::Texture> kBGTexture;
    eStageLevel entrance_ = eStageLevel::Lock;
    int _index = 0;
    engine::ui::LocalRef<FList> _listInstance;  // the jewel list
    engine::ui::LocalRef<engine::ui::Widget> kRecommendedText;
    std::vector<RewardRow> jewerlyRewards_;
    engine::ui::LocalRef<UIStageLevelRewardSlot> kEquipSlot;
    engine::ui::LocalRef<UIStageLevelRewardSlot> kCoin1Slot;
    engine::ui::LocalRef<UIStageLevelRewardSlot> kCoin2Slot;
    engine::ui::LocalRef<engine::ui::Sprite> kCloseBGSpr;

    // Binds the jewel list's callbacks to this row.
    void OnCreate() override;
    // Draws the row of stage level index + 1.
    void UpdateSlot(int index, eStageLevel entrance, int maxChallengeStage);
    // The number of jewel rewards (0 without a list).
    int _GetElementCount() const;
    void _UpdateListSlot(int index, engine::Object& cell);
    // Places a coin: index 1 always ends in the first coin cell.
    void PushCoin(const RewardRow& row);
    void OnClickSlot();
    void OnClickSelect();

    // The preview item of a reward row (slot 0, level 0, the row's count).
    static MobileItemData PreviewItem(const RewardRow& row);

private:
    UIStageLevelRewardSlot* Cell(const engine::ui::LocalRef<UIStageLevelRewardSlot>& r) const;
};

}  // namespace quor
