#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/local_ref.h"

namespace engine::ui {
class Label;
class Texture;
class Widget;
}  // namespace engine::ui

namespace quor {

struct RewardInfo;

// One row of a reward list. The widgets the row template carries choose how it shows a record:
//   with kDate, a roulette row: the reward-board row's text and icon, the board's coin, the date;
//   else with slotScroolRoot, a reel row: a column of candidate rewards (one per child of the
//     reel root) ending in the real reward, scrolled by the owning popup's animation;
//   else an item row: the reward's name and count and the item's icon.
class UIRewardSlot : public engine::Cloneable<UIRewardSlot> {
public:
    engine::ui::LocalRef<engine::ui::Texture> kIconTex;
    engine::ui::LocalRef<engine::ui::Texture> kCoinTex;
    engine::ui::LocalRef<engine::ui::Label> kName;
    engine::ui::LocalRef<engine::ui::Label> kDate;
    int _index = 0;
    int rewardBoardId_ = 0;
    engine::ui::LocalRef<engine::ui::Widget> slotScroolRoot;
    // The reel's row textures in fill order (a row without one is kept as empty); grows with
    // every fill.
    std::vector<engine::Ref<engine::ui::Texture>> rewardTextures;
    std::vector<std::string> rewardNames;

    void UpdateSlot(int index, const RewardInfo& rewardInfo);
    void OnClickSlot();
    // Reel rows: the name follows the reel row under the view.
    void OnFrame() override;

    // "UI/Icon/Roulette/<icon>" of a reward-board row.
    static std::string RouletteIconPath(const std::string& icon);
    // The icon of an item model: "UI/Icon/Item/<model>.png", else "UI/Icon/Roulette/<model>.png"
    // when the first is not in the "ui" bundle; empty when neither is.
    static std::string ItemIconPath(const std::string& modelFile);

private:
    void ShowRoulette(const RewardInfo& info);
    void ShowItem(const RewardInfo& info);
    void ShowReel(const RewardInfo& info);
};

}  // namespace quor
