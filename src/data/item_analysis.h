#pragma once

// The item upgrade planner: over the items the character wears, which can be enhanced now with the
// materials held, which can be mixed now by a recipe, and which stages drop what is still missing.
// The lobby reads its lists for its recommendation marks; the automatic play bot lets it send the
// request for the first item that is ready.
//
// Calling order: Create, the enchant pass, the mix pass, MakeRewardStageList. The passes only
// append to the lists; Create empties the stage needs and both ready lists.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/config_types.h"
#include "data/bot_item.h"
#include "data/class_type.h"

namespace quor {

class GameTable;
class ZyrOnlineDataTable;
class MobileItemData;
class ItemUpgradeRequests;

class ItemAnalysis {
public:
    using ItemList = std::vector<std::shared_ptr<MobileItemData>>;
    using BotItemPtr = std::shared_ptr<BotItem>;

    // One stage need: the stage that drops a material an item still needs.
    struct UpgradeItemInfo {
        enum class UPGRADETYPE : int { UT_ENCHANT = 0, UT_MIX = 1 };
        UPGRADETYPE m_eUpgradeType = UPGRADETYPE::UT_ENCHANT;
        int m_iStage = 0;                 // BattleAreaManager of the StageRewardView row
        std::string m_stMatrialItemName;  // the material's name from the item table
        BotItemPtr m_refItem;             // the item that needs it
    };
    using StageList = std::vector<UpgradeItemInfo>;

    // What the planner reads besides the inventory.
    struct Sources {
        const GameTable* game = nullptr;            // enchant, mix and stage-reward sheets
        const ZyrOnlineDataTable* items = nullptr;  // material names
        eCLASS_TYPE characterClass = eCLASS_TYPE::CLASS_NONE;
        eGameType gameType = eGameType::ZyrQira2;
        ItemUpgradeRequests* requests = nullptr;  // where the passes send; none = cannot send
    };

    // Item types in priority order: wings, the weapons, the helper, the body parts, the shield.
    static constexpr std::array<int, 14> priorityIndex = {12, 0, 1, 2, 3, 4, 5, 13, 7, 8, 9, 10, 11, 6};

    // Follows the game: each Create takes the tables and the current character's class from
    // GameInfo and the game type from the app manager's configuration. Sends through `requests`
    // (none: the passes cannot send).
    explicit ItemAnalysis(ItemUpgradeRequests* requests = nullptr);
    // Fixed sources (tests, tools).
    explicit ItemAnalysis(Sources sources);

    // The game's current sources: GameInfo's tables and current character's class (none without
    // a current character), the configured game type.
    static Sources GameSources(ItemUpgradeRequests* requests);

    void SetSources(Sources sources) { sources_ = sources; }
    const Sources& GetSources() const { return sources_; }

    // Takes the inventory (the character's own list, kept by reference) and collects its worn
    // records with their mix recipes; empties the stage needs and both ready lists. A worn record
    // without an equipment row is left out, with a log line.
    void Create(ItemList& inventory);
    // Create over the current character's inventory; without a current character the plan is
    // empty and a line is logged. The planner keeps that character record alive until the next
    // Create, so a replaced record is never read after it is gone.
    void Create();

    // The enchant pass. With `send`, requests the first ready item and returns true at once
    // (recording no needs); without, lists the ready items. Records the stage needs otherwise.
    bool ProcessEnchantAndUpgradeItemInfo(bool send);
    // The mix pass, the same way for the items at +15 and above that have a recipe.
    bool ProcessMixUpgradeItemAndUpgradeItemInfo(bool send);

    // Sorts the stage needs by stage, then the item's priority, and returns the recommendation:
    // with inMinLevel every need (the same list as the needs), else only the needs of the item
    // and material of the first one (a list of its own). inLog writes both to the text trace.
    const StageList& MakeRewardStageList(bool inMinLevel, bool inLog);

    // Position of an item type in priorityIndex; 14 for any other type.
    static int GetPriority(int itemType);
    // The column of the mix sheet's class columns (0 Sorcerer .. 9 Reaver) of a class; -1 for none.
    static int ClassLine(eCLASS_TYPE cls);

    const StageList& GetStageList() const { return *m_listStages; }
    const std::vector<BotItemPtr>& GetEnchantList() const { return m_listEnchant; }
    const std::vector<BotItemPtr>& GetMixList() const { return m_listMix; }
    const StageList& GetRewardStagelist() const { return *m_recommendStageList; }
    // Entry of the stage needs; none outside the list.
    const UpgradeItemInfo* GetUpgradeItemInfo(int index) const;
    // The worn items in the order of the last pass.
    const std::vector<BotItemPtr>& OrderedItems() const { return tOrderInven; }

    // Writes every stage need to the text trace.
    void Print() const;

private:
    int Held(int type, int index) const;
    void CollectNeeds(UpgradeItemInfo::UPGRADETYPE kind, int type, int index, const BotItemPtr& item,
                      StageList& out) const;
    bool CanSend(int invenNum) const;

    Sources sources_;
    bool followGame_ = false;
    std::vector<BotItemPtr> tOrderInven;
    ItemList* tInvenItems = nullptr;
    std::shared_ptr<const void> invenOwner_;  // keeps the analysed character record alive
    std::shared_ptr<StageList> m_listStages = std::make_shared<StageList>();
    std::shared_ptr<StageList> m_recommendStageList = std::make_shared<StageList>();
    std::vector<BotItemPtr> m_listEnchant;
    std::vector<BotItemPtr> m_listMix;
};

}  // namespace quor
