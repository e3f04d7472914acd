/*
 * Carries out both requests directly on the current character's inventory. Each finds its records
 * by slot number and then the table row that matches them, and returns with nothing changed if a
 * record or the row is absent. Only after these checks are items removed, levels raised or results
 * added, and ReSortInven comes last, once the counts are final.
 */
#include "devtools/offline_item_upgrades.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "core/app_mgr.h"
#include "core/config.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/mobile_item_data.h"
#include "engine/random.h"

namespace quor {

namespace {

// Matches the record's InvenNum, not its place in the vector. The result shares ownership, so a
// record stays valid for the caller even after it has left Inven.
std::shared_ptr<MobileItemData> Record(CharData& c, int invenNum) {
    for (const auto& r : c.Inven)
        if (r && r->InvenNum == invenNum) return r;
    return nullptr;
}

bool Tower() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    return config && config->GameType == eGameType::DivazudeDevud;
}

// An item number may be spread over several records, so their counts are added: records of 3 and 4
// give 7.
int Held(const CharData& c, int itemNum) {
    int held = 0;
    for (const auto& r : c.Inven)
        if (r && r->ItemNum == itemNum) held += r->ItemCount;
    return held;
}

}  // namespace

void OfflineItemUpgrades::Send_E_C_REQ_MOBILE_ITEM_ENCHANT(std::uint16_t wItemSlotIndex) {
    GameInfo* info = GameInfo::InstanceIfExists();
    CharData* c = info ? info->CharData.get() : nullptr;
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!c || !table) return;
    const auto item = Record(*c, wItemSlotIndex);
    if (!item) return;
    const auto* row = table->FindMobileItemEnchant([&](const GameTable::MobileItemEnchant::Param& r) {
        return r.Type == item->ItemType() && r.ItemIndex == item->ItemIndex() && r.Grade == item->Grade;
    });
    if (!row) return;
    const int material = GetItemNum(row->MaterialItemType, row->MaterialItemIndex);
    int needed = row->Count;
    // For this game type the amount that must be held grows with a quarter of the item's level,
    // rounded to the nearest whole number: level 10 gives 2.5, so 3 more.
    if (Tower()) needed += static_cast<int>(std::lround(item->ItemLevel * 0.25));
    if (Held(*c, material) < needed) return;
    // The upper bound is exclusive, so the draw is 1 or 2.
    item->ItemLevel += engine::DefaultRandom().Range(1, 3);
    c->RemoveItemCount(material, row->Count);
    c->ReSortInven();
}

void OfflineItemUpgrades::Send_E_C_REQ_MOBILE_ITEM_UPGRADE(std::uint16_t wMixerSlotIndex,
                                                           std::uint16_t wItemSlotIndex) {
    GameInfo* info = GameInfo::InstanceIfExists();
    CharData* c = info ? info->CharData.get() : nullptr;
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!c || !table) return;
    const auto book = Record(*c, wMixerSlotIndex);
    const auto target = Record(*c, wItemSlotIndex);
    if (!book || !target) return;
    const auto* r = table->FindMobileMix([&](const GameTable::MobileMix::Param& m) {
        return m.TargetItemType == target->ItemType() && m.TargetItemIndex == target->ItemIndex() &&
               m.MixBookInType == book->ItemType() && m.MixBookIndex == book->ItemIndex();
    });
    if (!r) return;
    // The draw runs from 0 to 99, so a MixProbability of 30 succeeds for 0 to 29, and 100 succeeds
    // for every draw.
    const int draw = engine::DefaultRandom().Range(0, 100);
    // Taken before the outcome is looked at, so the book is spent on success and on failure alike.
    c->RemoveItem(book);
    const std::array<std::pair<int, int>, 3> materials = {
        std::pair{GetItemNum(r->RecipeItemType2, r->RecipeItemIndex2), r->RecipeItemCount2},
        std::pair{GetItemNum(r->RecipeItemType3, r->RecipeItemIndex3), r->RecipeItemCount3},
        std::pair{GetItemNum(r->RecipeItemType4, r->RecipeItemIndex4), r->RecipeItemCount4}};
    if (draw < r->MixProbability) {
        // A number of -1 marks a recipe place without an item and is passed over.
        for (const auto& [num, count] : materials)
            if (num != -1) c->RemoveItemCount(num, count);
        c->AddInven(GetItemNum(r->ResultItemType, r->ResultItemIndex), r->ResultItemLevel, 0);
    } else {
        for (const auto& [num, count] : materials)
            if (num != -1) c->RemoveItemCount(num, r->TargetItemCount);
    }
    c->ReSortInven();
}

}  // namespace quor
