/*
 * Fills one reward row from a RewardInfo and, for a reel row, keeps its name label in step with
 * the scroll. UpdateSlot stores the index and board id first, since the three fill methods read
 * the id from the member and not from the record. The fill methods look up table rows that may be
 * absent, and write a name or icon only when its row was found. ShowReel also leaves behind the
 * names and textures that OnFrame uses to turn the reel's offset into a name.
 */
#include "modes/ui_reward_slot.h"

#include <cmath>

#include "core/helper.h"
#include "core/kz_utils_extention.h"
#include "core/ui/ui_parameter.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/item_types.h"
#include "data/zyr_online_data_table.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "lobby/lobby_screen_support.h"
#include "modes/reward_info.h"

namespace quor {

namespace {

using engine::ui::Label;
using engine::ui::Texture;
using Reward = GameTable::InfiniteStageReward::Param;
using Item = ZyrOnlineDataTable::Item::Param;

constexpr const char* kBundle = "ui";

void ShowObject(engine::ui::Widget* w, bool on) {
    if (w) w->object().SetActive(on);
}

// The reward name with " x{count}" for a count above 1.
std::string NameWithCount(const std::string& name, int count) {
    // A count of 3 gives "name x3"; 1, 0 and negative counts give the bare name.
    return count > 1 ? name + engine::Format(" x{0}", count) : name;
}

// Null means either that no table is loaded or that no row has both this type and this index.
const Reward* FindReward(int type, int index) {
    const GameTable* table = lobbyscreens::Table();
    if (!table) return nullptr;
    return table->FindInfiniteStageReward(
        [type, index](const Reward& r) { return r.ItemType == type && r.ItemIndex == index; });
}

const Item* FindItem(int type, int index) {
    GameInfo* info = GameInfo::Instance();
    const ZyrOnlineDataTable* zyr = info ? info->ZyrOnlineData() : nullptr;
    return zyr ? zyr->FindItem(type, index) : nullptr;
}

}  // namespace

std::string UIRewardSlot::RouletteIconPath(const std::string& icon) { return "UI/Icon/Roulette/" + icon; }

std::string UIRewardSlot::ItemIconPath(const std::string& modelFile) {
    const std::string model = Helper::DeleteExt(modelFile);
    // The item folder is tried first, so it wins when both folders hold the model.
    const std::string item = "UI/Icon/Item/" + model + ".png";
    if (lobbyscreens::TextureExists(kBundle, item)) return item;
    const std::string roulette = RouletteIconPath(model + ".png");
    return lobbyscreens::TextureExists(kBundle, roulette) ? roulette : std::string();
}

void UIRewardSlot::UpdateSlot(int index, const RewardInfo& info) {
    const engine::Object& self = object();
    _index = index;
    rewardBoardId_ = info.rewardBoardId_;
    // Only a row with a reel root hides its own icon, because the reel's children carry the
    // textures. The date is tested before the reel, so a row with both is filled as a roulette
    // row, and OnFrame skips it by the same rule.
    const bool reel = slotScroolRoot.Get(self) != nullptr;
    ShowObject(kIconTex.Get(self), !reel);
    ShowObject(kDate.Get(self), true);
    ShowObject(kName.Get(self), true);
    if (kDate.Get(self))
        ShowRoulette(info);
    else if (reel)
        ShowReel(info);
    else
        ShowItem(info);
}

void UIRewardSlot::ShowRoulette(const RewardInfo& info) {
    const engine::Object& self = object();
    const GameTable* table = lobbyscreens::Table();
    // The text, icon and coin need the board row; the date comes from the record and is written
    // even without one.
    if (const auto* row = table ? table->FindRewardBoard(rewardBoardId_) : nullptr) {
        if (Label* name = kName.Get(self)) name->SetText(NameWithCount(row->Text, info.rewardNum_));
        if (Texture* icon = kIconTex.Get(self)) {
            const std::string path = RouletteIconPath(row->Icon);
            // A path missing from the bundle becomes an empty texture name, so the texture is not
            // asked for an asset that is not there.
            icon->SetTextureName(lobbyscreens::TextureExists(kBundle, path) ? path : std::string());
        }
        // Every board but the stage board shows the raid coin (a hidden-board prize included).
        if (Texture* coin = kCoinTex.Get(self))
            coin->SetTextureName(RouletteIconPath(row->Type == 0 ? "coin01.png" : "coin02.png"));
    }
    if (Label* date = kDate.Get(self)) date->SetText(info.dateTimeString_);
}

void UIRewardSlot::ShowItem(const RewardInfo& info) {
    const engine::Object& self = object();
    // Here the stored id is an item id that splits into a type and an index, not the id of a
    // reward-board row.
    const int type = GetItemType(rewardBoardId_);
    const int index = GetItemIndex(rewardBoardId_);
    // Name and icon come from two tables and are looked up separately, so one can be filled
    // without the other.
    if (const Reward* reward = FindReward(type, index))
        if (Label* name = kName.Get(self)) name->SetText(NameWithCount(reward->Name, info.rewardNum_));
    if (const Item* item = FindItem(type, index))
        if (Texture* icon = kIconTex.Get(self)) icon->SetTextureName(ItemIconPath(item->ModelFile));
}

void UIRewardSlot::ShowReel(const RewardInfo& info) {
    const engine::Object& self = object();
    // Used below without a null test: UpdateSlot calls this method only after it has found the
    // reel root.
    engine::ui::Widget* root = slotScroolRoot.Get(self);
    // Names start empty at each fill, so that a name's position equals its child's index, which
    // OnFrame relies on.
    rewardNames.clear();
    std::vector<const Reward*> candidates;
    if (const GameTable* table = lobbyscreens::Table()) {
        // Without a selected stage the filter runs for stage 0.
        const int stage = lobbyscreens::IntParam(UIParameter::EParamType::Select_StageLevel).value_or(0);
        // A MaxStage of -1 means no upper limit. For stage 30, the ranges 10 to 30 and 10 to -1
        // pass, while 10 to 29 fails.
        candidates = table->FindAllInfiniteStageReward([stage](const Reward& r) {
            return r.MinStage <= stage && (r.MaxStage >= stage || r.MaxStage == -1);
        });
    }
    KzUtilsExtention::Shuffle(candidates);
    const std::size_t n = root->object().ChildCount();
    // With 5 children and 3 candidates, children 0 to 3 show candidates 0, 1, 2, 0 and child 4 the
    // real reward. With no candidates each child shows the real reward.
    for (std::size_t c = 0; c < n; ++c) {
        engine::Object* child = root->object().Child(c);
        Texture* tex = child ? child->GetComponent<Texture>() : nullptr;
        // Every reel row but the last shows a candidate; the last one the real reward.
        const Reward* candidate =
            !candidates.empty() && c + 1 < n ? candidates[c % candidates.size()] : nullptr;
        const int type = candidate ? candidate->ItemType : GetItemType(rewardBoardId_);
        const int index = candidate ? candidate->ItemIndex : GetItemIndex(rewardBoardId_);
        const Reward* reward = FindReward(type, index);
        const Item* item = FindItem(type, index);
        if (!reward || !item) {
            // A child whose reward or item is unknown still adds an empty entry to both lists;
            // skipping it would shift the names after it by one row.
            rewardTextures.emplace_back(tex);
            rewardNames.emplace_back();
            continue;
        }
        // An empty count range gives its lower end.
        const int count = candidate ? engine::DefaultRandom().Range(candidate->MinCount, candidate->MaxCount)
                                    : info.rewardNum_;
        const std::string name = NameWithCount(reward->Name, count);
        // Each pass overwrites the one label, so after the loop it holds the last child that had
        // data; OnFrame then corrects it to the row in view.
        if (Label* label = kName.Get(self)) label->SetText(name);
        if (tex) tex->SetTextureName(ItemIconPath(item->ModelFile));
        rewardTextures.emplace_back(tex);
        rewardNames.push_back(name);
    }
}

void UIRewardSlot::OnClickSlot() { lobbyscreens::PlayClick(); }

void UIRewardSlot::OnFrame() {
    const engine::Object& self = object();
    engine::ui::Widget* root = slotScroolRoot.Get(self);
    if (!root || kDate.Get(self) || rewardTextures.empty()) return;
    const Texture* first = rewardTextures.front().Get();
    // The first texture's height stands for the height of each row. Without a texture, or with
    // height 0, the row falls back to 0 and the division is skipped.
    const int h = first ? static_cast<int>(first->Height()) : 0;
    // The reel moves towards negative y, hence the sign change: a position of -250 with rows 100
    // high gives 250 / 100 = row 2. Integer division rounds towards zero, so +50 still gives row
    // 0, while +150 gives -1 and is refused below.
    const int y = static_cast<int>(std::trunc(-root->object().LocalPosition().y));
    const int row = h != 0 ? y / h : 0;
    if (row < 0 || row >= static_cast<int>(rewardNames.size())) return;
    Label* name = kName.Get(self);
    // The text is set only when it differs, so a reel at rest does not rewrite its label each
    // frame.
    if (name && name->Text() != rewardNames[static_cast<std::size_t>(row)])
        name->SetText(rewardNames[static_cast<std::size_t>(row)]);
}

}  // namespace quor
