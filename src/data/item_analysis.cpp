/*
 * Turns the worn records of an inventory into BotItems, then weighs each against the enchant and
 * mix sheets. Create fills tOrderInven with priorities and recipes; both passes re-sort that same
 * list, compare Held totals with the sheet rows, and either send one request or append to the
 * ready lists. Shortfalls go through CollectNeeds into the shared stage list, which
 * MakeRewardStageList sorts and may narrow. Levels up to 14 belong to the enchant pass, 15 and
 * above to the mix pass. Running a pass twice without a Create between them appends its entries
 * twice.
 */
#include "data/item_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <fmt/format.h>

#include "core/log_sink.h"
#include "core/text_log.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/item_upgrade_requests.h"
#include "data/mobile_item_data.h"
#include "data/zyr_online_data_table.h"

namespace quor {

namespace {

using Info = ItemAnalysis::UpgradeItemInfo;
using Type = Info::UPGRADETYPE;

// Returns a reference, so the fallback must be a static string; a local one would be gone by the
// time the caller reads it.
const std::string& ItemName(const BotItem& item) {
    static const std::string none;
    const auto* row = item.m_refMobileItemData ? item.m_refMobileItemData->refMobileEquipmentInfo : nullptr;
    return row ? row->Name : none;
}

// Level and Grade read the record without a null check. They rely on Create, which skips null
// records before it builds a BotItem.
int Level(const BotItem& item) { return item.m_refMobileItemData->ItemLevel; }
int Grade(const BotItem& item) { return item.m_refMobileItemData->Grade; }

// The class columns of a mix row, in the order of the base classes.
std::array<int, 10> ClassColumns(const GameTable::MobileMix::Param& r) {
    return {r.Sorcerer, r.Warrior, r.Archer, r.Spellblade, r.Warlord,
            r.Conjurer, r.Brawler, r.Lancer, r.Runecaster, r.Reaver};
}

bool ClassTest(const GameTable::MobileMix::Param& r, int line) {
    const auto cols = ClassColumns(r);
    for (int i = 0; i < 10; ++i)
        if (cols[static_cast<std::size_t>(i)] + (i == line ? 1 : 0) > 1) return true;
    return false;
}

// Matches the item as the recipe's target or as one of its three pieces; the mix book columns are
// not looked at.
bool NamesItem(const GameTable::MobileMix::Param& r, int type, int index) {
    return (r.TargetItemType == type && r.TargetItemIndex == index) ||
           (r.RecipeItemType2 == type && r.RecipeItemIndex2 == index) ||
           (r.RecipeItemType3 == type && r.RecipeItemIndex3 == index) ||
           (r.RecipeItemType4 == type && r.RecipeItemIndex4 == index);
}

void LogLine(const std::string& text) { PushLog(text, eLogLevel::Level2); }

}  // namespace

// Create() hands the character's Inven to the overload that keeps its address, so both names must
// mean the very same vector type.
static_assert(std::is_same_v<ItemAnalysis::ItemList, CharData::ItemList>);

// Just the request sender is stored here; the other sources stay at their defaults until Create
// fetches them.
ItemAnalysis::ItemAnalysis(ItemUpgradeRequests* requests) : followGame_(true) {
    sources_.requests = requests;
}

// followGame_ keeps its false default, so Create leaves these sources as given.
ItemAnalysis::ItemAnalysis(Sources sources) : sources_(sources) {}

ItemAnalysis::Sources ItemAnalysis::GameSources(ItemUpgradeRequests* requests) {
    Sources s;
    s.requests = requests;
    s.gameType = GameInfo::CurrentGameType();
    // Without a GameInfo the table pointers stay null, which Create, CollectNeeds and the enchant
    // pass check before use.
    if (GameInfo* info = GameInfo::Instance()) {
        s.game = info->GameTable();
        s.items = info->ZyrOnlineData();
        if (info->CharData) s.characterClass = info->CharData->Class;
    }
    return s;
}

void ItemAnalysis::Create() {
    GameInfo* info = GameInfo::Instance();
    if (!info || !info->CharData) {
        LogLine("ItemAnalysis: no current character");
        tInvenItems = nullptr;
        invenOwner_.reset();
        tOrderInven.clear();
        m_listStages->clear();
        m_listEnchant.clear();
        m_listMix.clear();
        return;
    }
    // The local pointer keeps the character alive during the call. invenOwner_ is set afterwards
    // because the overload resets it; set earlier, it would be lost and tInvenItems could outlive
    // its list.
    std::shared_ptr<quor::CharData> owner = info->CharData;
    Create(owner->Inven);
    invenOwner_ = std::move(owner);
}

int ItemAnalysis::GetPriority(int itemType) {
    for (std::size_t i = 0; i < priorityIndex.size(); ++i)
        if (priorityIndex[i] == itemType) return static_cast<int>(i);
    return static_cast<int>(priorityIndex.size());
}

int ItemAnalysis::ClassLine(eCLASS_TYPE cls) {
    switch (static_cast<int>(cls)) {
        case 0:
        case 11:
        case 17:
        case 27:
            return 0;
        case 1:
        case 12:
        case 18:
        case 28:
            return 1;
        case 2:
        case 13:
        case 19:
        case 29:
            return 2;
        case 3:
        case 20:
        case 30:
            return 3;
        case 4:
        case 21:
        case 31:
            return 4;
        case 5:
        case 14:
        case 22:
        case 32:
            return 5;
        case 6:
        case 23:
        case 33:
            return 6;
        case 7:
        case 24:
        case 34:
            return 7;
        case 8:
        case 15:
        case 25:
        case 35:
            return 8;
        case 9:
        case 16:
        case 26:
        case 36:
            return 9;
        default:
            return -1;
    }
}

void ItemAnalysis::Create(ItemList& inventory) {
    // Refreshed before anything reads the tables or the class. The sender is passed through
    // because GameSources builds a fresh Sources.
    if (followGame_) sources_ = GameSources(sources_.requests);
    tInvenItems = &inventory;
    // A list passed in by reference has no owner here, so the caller must keep it alive while the
    // passes use it.
    invenOwner_.reset();
    tOrderInven.clear();
    for (std::size_t i = 0; i < inventory.size(); ++i) {
        const auto& record = inventory[i];
        if (!record || record->Use != 1) continue;
        if (!record->refMobileEquipmentInfo) {
            LogLine(fmt::format("ItemAnalysis: worn item {} (slot {}) has no equipment row; not analysed",
                                record->ItemNum, record->InvenNum));
            continue;
        }
        auto item = std::make_shared<BotItem>();
        item->m_itemCode.SetItemCode(record->ItemType(), record->ItemIndex());
        // Position in the inventory list, not the InvenNum that the requests carry.
        item->m_iSlotIndex = static_cast<int>(i);
        item->m_refMobileItemData = record;
        item->m_priority = GetPriority(item->ItemType());
        tOrderInven.push_back(std::move(item));
    }
    m_listStages->clear();
    m_listEnchant.clear();
    m_listMix.clear();

    // Without the game tables the worn items stay listed but have no recipes, and the mix pass
    // skips them.
    if (!sources_.game) return;
    const int line = ClassLine(sources_.characterClass);
    for (auto& item : tOrderInven) {
        BotItem::RecipeList recipes;
        // The recipes are kept as addresses of sheet rows, in sheet order, so the table must stay
        // loaded as long as these items are used.
        for (const auto& r : sources_.game->MobileMixs)
            if (NamesItem(r, item->ItemType(), item->ItemIndex()) && ClassTest(r, line))
                recipes.push_back(&r);
        if (!recipes.empty()) item->m_recipeItems = std::move(recipes);
    }
}

// Adds up the stacks, worn records included: two records of 3 and 4 give 7.
int ItemAnalysis::Held(int type, int index) const {
    int held = 0;
    if (!tInvenItems) return 0;
    for (const auto& r : *tInvenItems)
        if (r && r->ItemType() == type && r->ItemIndex() == index) held += r->ItemCount;
    return held;
}

// Adds one entry per matching reward view, so a material dropped by three stages gives three needs
// for the same item. An item without a name row adds none.
void ItemAnalysis::CollectNeeds(Type kind, int type, int index, const BotItemPtr& item,
                                StageList& out) const {
    if (!sources_.game) return;
    for (const auto& view : sources_.game->StageRewardViews) {
        if (view.ItemType != type || view.ItemIndex != index || view.ClearInfo != 2) continue;
        const auto* row = sources_.items ? sources_.items->FindItem(type, index) : nullptr;
        if (!row) {
            LogLine(fmt::format("ItemAnalysis: stage {} drops item {}/{} that has no item row; need skipped",
                                view.BattleAreaManager, type, index));
            continue;
        }
        out.push_back({kind, view.BattleAreaManager, row->Name, item});
    }
}

bool ItemAnalysis::CanSend(int invenNum) const {
    if (!sources_.requests) {
        LogLine("ItemAnalysis: no connection to send the request");
        return false;
    }
    // The requests carry the slot as 16 bits; without this check the cast would wrap 65536 to slot
    // 0.
    if (invenNum < 0 || invenNum > std::numeric_limits<std::uint16_t>::max()) {
        LogLine(fmt::format("ItemAnalysis: inventory slot {} cannot be sent", invenNum));
        return false;
    }
    return true;
}

bool ItemAnalysis::ProcessEnchantAndUpgradeItemInfo(bool send) {
    // Lowest grade first, then priority, then highest level, so a grade 1 item at +3 comes before
    // a grade 2 item at +9. With send, this order decides which ready item is requested.
    std::stable_sort(tOrderInven.begin(), tOrderInven.end(), [](const BotItemPtr& a, const BotItemPtr& b) {
        if (Grade(*a) != Grade(*b)) return Grade(*a) < Grade(*b);
        if (a->m_priority != b->m_priority) return a->m_priority < b->m_priority;
        return Level(*a) > Level(*b);
    });
    StageList needs;
    const bool tower = sources_.gameType == eGameType::DivazudeDevud;
    for (const auto& item : tOrderInven) {
        const int level = Level(*item);
        if (level > 14 || !sources_.game) continue;
        const int grade = Grade(*item);
        const auto* row =
            sources_.game->FindMobileItemEnchant([&](const GameTable::MobileItemEnchant::Param& r) {
                return r.Type == item->ItemType() && r.ItemIndex == item->ItemIndex() && r.Grade == grade;
            });
        if (!row) continue;
        const int held = Held(row->MaterialItemType, row->MaterialItemIndex);
        int needed = row->Count;
        // The extra is a quarter of the level, rounded with halves going up: level 9 adds 2
        // (2.25), level 10 adds 3 (2.5), level 1 adds nothing.
        if (tower) needed += static_cast<int>(std::lround(level * 0.25));
        if (held >= needed) {
            const int slot = item->m_refMobileItemData->InvenNum;
            // When CanSend refuses, the item is listed as ready below and the loop goes on to the
            // next one.
            if (send && CanSend(slot)) {
                PushSpecialLog(fmt::format("아이템강화 : {}+{} Inven Num {} Needed Num {}", row->Name, level,
                                           held, row->Count),
                               eSpecialLog::AutoPlay);
                TextLog::TextFileOut(
                    fmt::format("[인첸트]\t(인첸트아이템)\t{}\t(CurrentLevel)\t{}", ItemName(*item), level),
                    true);
                sources_.requests->Send_E_C_REQ_MOBILE_ITEM_ENCHANT(static_cast<std::uint16_t>(slot));
                // Leaves before needs is appended, so the stage list stays as it was.
                return true;
            }
            m_listEnchant.push_back(item);
        }
        CollectNeeds(Type::UT_ENCHANT, row->MaterialItemType, row->MaterialItemIndex, item, needs);
    }
    m_listStages->insert(m_listStages->end(), needs.begin(), needs.end());
    return false;
}

bool ItemAnalysis::ProcessMixUpgradeItemAndUpgradeItemInfo(bool send) {
    // Highest level first here, then priority, then lowest grade. This reorders the list the
    // enchant pass sorted, so OrderedItems shows the later pass's order.
    std::stable_sort(tOrderInven.begin(), tOrderInven.end(), [](const BotItemPtr& a, const BotItemPtr& b) {
        if (Level(*a) != Level(*b)) return Level(*a) > Level(*b);
        if (a->m_priority != b->m_priority) return a->m_priority < b->m_priority;
        return Grade(*a) < Grade(*b);
    });
    StageList needs;
    for (const auto& item : tOrderInven) {
        if (Level(*item) < 15 || !item->m_recipeItems || item->m_recipeItems->empty()) continue;
        // Just the first matching recipe in sheet order is considered.
        const auto& r = *item->m_recipeItems->front();
        bool ready = true;

        std::shared_ptr<MobileItemData> book;
        const int bookHeld = Held(r.MixBookInType, r.MixBookIndex);
        if (bookHeld > 0) {
            // tInvenItems cannot be null here, as Held returns 0 without an inventory. The first
            // matching record is the book whose slot is sent.
            for (const auto& rec : *tInvenItems)
                if (rec && rec->ItemType() == r.MixBookInType && rec->ItemIndex() == r.MixBookIndex) {
                    book = rec;
                    break;
                }
        } else {
            CollectNeeds(Type::UT_MIX, r.MixBookInType, r.MixBookIndex, item, needs);
            ready = false;
        }

        if (Held(r.TargetItemType, r.TargetItemIndex) < r.TargetItemCount) {
            CollectNeeds(Type::UT_MIX, r.TargetItemType, r.TargetItemIndex, item, needs);
            ready = false;
        } else {
            // The book count is weighed only when the target suffices; otherwise ready is already
            // false.
            ready = ready && bookHeld >= r.MixBookCount;
        }

        const int pieces[3][3] = {{r.RecipeItemType2, r.RecipeItemIndex2, r.RecipeItemCount2},
                                  {r.RecipeItemType3, r.RecipeItemIndex3, r.RecipeItemCount3},
                                  {r.RecipeItemType4, r.RecipeItemIndex4, r.RecipeItemCount4}};
        // Carries on after a shortage so that the stages for each missing piece are gathered. A
        // piece with count 0 is never short.
        for (const auto& p : pieces) {
            if (Held(p[0], p[1]) < p[2]) {
                CollectNeeds(Type::UT_MIX, p[0], p[1], item, needs);
                ready = false;
            }
        }

        if (!ready || !book) continue;
        const int slot = item->m_refMobileItemData->InvenNum;
        // Both slots travel as 16-bit values, so both must pass; the book's goes first in the
        // request.
        if (send && CanSend(slot) && CanSend(book->InvenNum)) {
            PushSpecialLog("아이템조합 : " + ItemName(*item), eSpecialLog::AutoPlay);
            TextLog::TextFileOut("[조합]\t" + ItemName(*item), true);
            sources_.requests->Send_E_C_REQ_MOBILE_ITEM_UPGRADE(static_cast<std::uint16_t>(book->InvenNum),
                                                                static_cast<std::uint16_t>(slot));
            return true;
        }
        m_listMix.push_back(item);
    }
    m_listStages->insert(m_listStages->end(), needs.begin(), needs.end());
    return false;
}

const ItemAnalysis::StageList& ItemAnalysis::MakeRewardStageList(bool inMinLevel, bool inLog) {
    auto order = [](const Info& a, const Info& b) {
        if (a.m_iStage != b.m_iStage) return a.m_iStage < b.m_iStage;
        return a.m_refItem->m_priority < b.m_refItem->m_priority;
    };
    // Shares the list instead of copying it, so the sort below shows in both, and so do later
    // changes to the needs until this pointer is replaced.
    m_recommendStageList = m_listStages;
    std::stable_sort(m_listStages->begin(), m_listStages->end(), order);

    const std::string rule(83, '-');
    auto logList = [&](const StageList& list, const char* prefix) {
        const std::string header = std::string("[정보-스테이지공략전체아이템]\t") + rule;
        TextLog::TextFileOut(header, true);
        for (const auto& e : list)
            TextLog::TextFileOut(
                fmt::format("{}{}{}{}\t(재료)\t{}", prefix, e.m_iStage,
                            e.m_eUpgradeType == Type::UT_MIX ? "\t(조합아이템)\t" : "\t(강화아이템)\t",
                            ItemName(*e.m_refItem), e.m_stMatrialItemName),
                true);
        TextLog::TextFileOut(header, true);
    };
    if (inLog) logList(*m_listStages, "[정보-스테이지공략아이템]\t(스테이지)\t");

    if (!inMinLevel) {
        // Sorted needs at stage 3 (sword, ore), 5 (helm, ore) and 7 (sword, ore) narrow to stages
        // 3 and 7. Items are compared by name, so two worn items of the same name are kept
        // together. No needs give an empty list.
        auto narrowed = std::make_shared<StageList>();
        if (!m_listStages->empty()) {
            const Info& first = m_listStages->front();
            const std::string itemName = ItemName(*first.m_refItem);
            const std::string material = first.m_stMatrialItemName;
            for (const auto& e : *m_listStages)
                if (ItemName(*e.m_refItem) == itemName && e.m_stMatrialItemName == material)
                    narrowed->push_back(e);
            std::stable_sort(narrowed->begin(), narrowed->end(), order);
        }
        // Swapping in a separate list leaves the full needs untouched for GetStageList and
        // GetUpgradeItemInfo.
        m_recommendStageList = std::move(narrowed);
    }
    if (inLog) logList(*m_recommendStageList, "[정보-스테이지공략선별아이템]\t(스테이지)\t");
    return *m_recommendStageList;
}

// The pointer leads into the vector, so a later pass or Create can invalidate it, and sorting can
// put another need at the same index.
const ItemAnalysis::UpgradeItemInfo* ItemAnalysis::GetUpgradeItemInfo(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_listStages->size()) return nullptr;
    return &(*m_listStages)[static_cast<std::size_t>(index)];
}

void ItemAnalysis::Print() const {
    TextLog::TextFileOut("======================== StageReward", true);
    for (const auto& e : *m_listStages)
        TextLog::TextFileOut(fmt::format("===> Stage : {} Item : {}", e.m_iStage, e.m_stMatrialItemName),
                             true);
}

}  // namespace quor
