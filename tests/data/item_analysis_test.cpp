/*
 * Exercises ItemAnalysis, the planner that decides which worn items can be enchanted or mixed and
 * which stages drop the materials they need. A test fills the tables and an inventory, calls
 * Create to analyse the worn items, then runs the enchant pass and the mix pass. A pass called
 * with false fills the ready lists and the stage needs, while one called with true sends a request
 * for the first ready item. MakeRewardStageList then turns the collected needs into a
 * recommendation. The early tests use small hand-made tables, a later one loads asset files, and
 * the last drives the planner through the running application's current character.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log_sink.h"
#include "data/item_analysis.h"
#include "data/item_types.h"
#include "data/item_upgrade_requests.h"
#include "data/mobile_item_data.h"
#include "data/zyr_online_data_table.h"
#include "support/data_assets.h"

namespace quor {
namespace {

using Info = ItemAnalysis::UpgradeItemInfo;
using UT = Info::UPGRADETYPE;

constexpr int kMaterial = 17;  // material and book type
// Item indexes within type 17. kStone is the fixture's enchant material, and kBook, kShard, kCore
// and kDust make up the AddMix recipe.
constexpr int kStone = 10, kGem = 11, kBook = 26, kShard = 12, kCore = 13, kDust = 14;

// Packs type and index into one item number, so Num(17, 10) is 17 * 512 + 10 = 8714. An index must
// stay below 512 or it would run into the next type.
int Num(int type, int index) { return type * 512 + index; }

// Records the slots of each request instead of sending anything. The planner only gets a pointer
// to it, so it must outlive the planner.
struct FakeRequests : ItemUpgradeRequests {
    std::vector<int> enchants;
    std::vector<std::pair<int, int>> mixes;
    void Send_E_C_REQ_MOBILE_ITEM_ENCHANT(std::uint16_t slot) override { enchants.push_back(slot); }
    void Send_E_C_REQ_MOBILE_ITEM_UPGRADE(std::uint16_t book, std::uint16_t item) override {
        // The pair keeps the argument order, book slot first and item slot second, which the mix
        // tests compare against.
        mixes.push_back({book, item});
    }
};

// A small, hand-made world of tables: equipment of a few types, enchant rules, one mix recipe
// family, stage drops and the item names.
class Planner : public ::testing::Test {
protected:
    Planner() {
        // The log sink is shared by the whole process. Without this, a line left by an earlier
        // test could satisfy Logged.
        LogSink::Instance().Clear();
        LogSink::Instance().SetSwitches({true, true, eLogLevel::Level3, eSpecialLog::AutoPlay});
        // Index 0 gets a grade 1 row followed by a grade 2 row, index 1 only a grade 1 row. The
        // order matters, because a new record takes its grade from the first matching row.
        for (int type : {0, 1, 6, 7, 8, 12, 13}) {
            for (int grade : {1, 2}) AddEquipment(type, 0, grade);
            AddEquipment(type, 1, 1);
        }
        // Every type, index and grade here costs 3 stones, so tests that keep these rules differ
        // only in levels, held counts and game mode.
        for (int type : {0, 1, 6, 7, 8, 12, 13})
            for (int index : {0, 1})
                for (int grade : {1, 2}) AddEnchant(type, index, grade, kMaterial, kStone, 3);
        // Gives each material a name of the form "Mat10". A need is recorded only if its material
        // has an item row, so these rows are required for the stage lists to fill.
        for (int i : {kStone, kGem, kBook, kShard, kCore, kDust})
            AddItem(kMaterial, i, "Mat" + std::to_string(i));
        // Stage 4 is added before stage 2 on purpose: the needs come out in row order, and tests
        // expect 4, 2 rather than a sorted list.
        AddView(4, kMaterial, kStone);
        AddView(2, kMaterial, kStone);
        AddView(9, kMaterial, kStone, 1);  // another clear grade: not a need
    }
    ~Planner() override {
        LogSink::Instance().Clear();
        // Puts the shared switches back to their defaults so that later tests don't inherit this
        // fixture's logging.
        LogSink::Instance().SetSwitches({});
    }

    void AddEquipment(int type, int index, int grade) {
        GameTable::MobileEquipmentInfo::Param r{};
        // IDs are the row position plus one, so they start at 1 and stay unique as long as rows
        // are only appended or the whole table is cleared.
        r.ID = static_cast<int>(game.MobileEquipmentInfos.size()) + 1;
        r.Type = type;
        r.ItemIndex = index;
        r.Grade = grade;
        r.Name = "Equip" + std::to_string(type) + "_" + std::to_string(index);
        game.MobileEquipmentInfos.push_back(r);
    }
    void AddEnchant(int type, int index, int grade, int mt, int mi, int count) {
        GameTable::MobileItemEnchant::Param r{};
        r.ID = static_cast<int>(game.MobileItemEnchants.size()) + 1;
        r.Type = type;
        r.ItemIndex = index;
        r.Grade = grade;
        r.Name = "Enchant" + std::to_string(type);
        r.MaterialItemType = mt;
        r.MaterialItemIndex = mi;
        r.Count = count;
        game.MobileItemEnchants.push_back(r);
    }
    void AddItem(int type, int index, std::string name) {
        ZyrOnlineDataTable::Item::Param r{};
        r.ID = static_cast<int>(items.Items.size()) + 1;
        r.Type = type;
        r.ItemIndex = index;
        r.Name = std::move(name);
        items.Items.push_back(r);
    }
    void AddView(int stage, int type, int index, int clearInfo = 2) {
        GameTable::StageRewardView::Param r{};
        r.ID = static_cast<int>(game.StageRewardViews.size()) + 1;
        r.ClearInfo = clearInfo;
        r.BattleAreaManager = stage;
        r.ItemType = type;
        r.ItemIndex = index;
        game.StageRewardViews.push_back(r);
    }
    // A recipe for a target item: book, target count, and recipe items 2..4 (type 17).
    GameTable::MobileMix::Param& AddMix(int type, int index, int targetCount = 1) {
        GameTable::MobileMix::Param r{};
        r.ID = static_cast<int>(game.MobileMixs.size()) + 1;
        r.TargetItemType = type;
        r.TargetItemIndex = index;
        r.TargetItemCount = targetCount;
        // Class columns left alone stay 0 from the value initialisation, so by default only the
        // Warrior line may use the recipe.
        r.Warrior = 1;
        r.MixBookInType = kMaterial;
        r.MixBookIndex = kBook;
        r.MixBookCount = 1;
        // With the defaults, one mix takes 1 book, 2 shards, 2 cores and 1 dust, besides the
        // target item itself.
        r.RecipeItemType2 = kMaterial, r.RecipeItemIndex2 = kShard, r.RecipeItemCount2 = 2;
        r.RecipeItemType3 = kMaterial, r.RecipeItemIndex3 = kCore, r.RecipeItemCount3 = 2;
        r.RecipeItemType4 = kMaterial, r.RecipeItemIndex4 = kDust, r.RecipeItemCount4 = 1;
        game.MobileMixs.push_back(r);
        // The reference points into the table's own storage. Finish editing a recipe before adding
        // another, since a further push_back may move the rows.
        return game.MobileMixs.back();
    }

    // Adds a record; worn items are Use 1. The record's slot is its list position + 100.
    std::shared_ptr<MobileItemData> Add(int type, int index, int level, int count = 1, int use = 0) {
        // The slot is worked out before the push, so the first record gets 100. Clearing inven
        // starts the numbering again at 100.
        auto r = std::make_shared<MobileItemData>(static_cast<int>(inven.size()) + 100, Num(type, index),
                                                  level, count, 0, use, &game);
        inven.push_back(r);
        return r;
    }
    std::shared_ptr<MobileItemData> Wear(int type, int index, int level) {
        return Add(type, index, level, 1, 1);
    }

    // The planner receives addresses of the fixture's members, not copies. Rows added after Make
    // are therefore still seen by the next Create, which the bot test relies on.
    ItemAnalysis Make(eGameType mode = eGameType::ZyrQira2, eCLASS_TYPE cls = eCLASS_TYPE::CLASS_Warrior) {
        return ItemAnalysis({&game, &items, cls, mode, &requests});
    }

    // Reduces a list to inventory slots, so one comparison checks both its members and their
    // order.
    static std::vector<int> Slots(const std::vector<ItemAnalysis::BotItemPtr>& list) {
        std::vector<int> out;
        for (const auto& b : list) out.push_back(b->m_refMobileItemData->InvenNum);
        return out;
    }
    static std::vector<int> Stages(const ItemAnalysis::StageList& list) {
        std::vector<int> out;
        for (const auto& e : list) out.push_back(e.m_iStage);
        return out;
    }
    // Searches the normal and the special lines for a substring, so a test need not know which of
    // the two channels a message went to.
    static bool Logged(const std::string& part) {
        for (const auto& l : LogSink::Instance().Lines())
            if (l.log.find(part) != std::string::npos) return true;
        for (const auto& l : LogSink::Instance().SpecialLines())
            if (l.log.find(part) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order, so the records in inven, which were given a pointer
    // to game, are released before the table they refer to.
    GameTable game;
    ZyrOnlineDataTable items;
    ItemAnalysis::ItemList inven;
    FakeRequests requests;
};

TEST(ItemAnalysisPriority, TypesInPriorityOrderAndTheRestLast) {
    // The position in this array is the expected priority: type 12 gives 0, type 7 gives 8 and
    // type 6 gives 13. Types outside the array share 14 and so sort last.
    const int order[] = {12, 0, 1, 2, 3, 4, 5, 13, 7, 8, 9, 10, 11, 6};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(ItemAnalysis::GetPriority(order[i]), i) << order[i];
    for (int other : {14, 15, 17, -1, 99}) EXPECT_EQ(ItemAnalysis::GetPriority(other), 14) << other;
}

TEST(ItemAnalysisClassLine, PromotionsFollowTheirBaseClass) {
    const std::pair<int, int> cases[] = {{0, 0},  {11, 0},  {17, 0},  {27, 0},  {1, 1},  {12, 1},
                                         {28, 1}, {13, 2},  {20, 3},  {3, 3},   {31, 4}, {14, 5},
                                         {32, 5}, {23, 6},  {24, 7},  {15, 8},  {35, 8}, {16, 9},
                                         {36, 9}, {10, -1}, {37, -1}, {-1, -1}, {99, -1}};
    for (auto [cls, line] : cases)
        EXPECT_EQ(ItemAnalysis::ClassLine(static_cast<eCLASS_TYPE>(cls)), line) << cls;
}

TEST_F(Planner, EnchantOrderIsGradeThenPriorityThenHigherLevel) {
    // The first equipment row of each item is grade 1, so every record is grade 1 unless set.
    auto sword = Wear(0, 0, 10);
    auto wing = Wear(12, 0, 10);
    auto shield = Wear(6, 0, 3);
    auto axeLow = Wear(1, 0, 2);
    auto axeHigh = Wear(1, 1, 9);
    auto helm = Wear(7, 0, 5);
    helm->Grade = 2;  // a higher grade comes after every grade 1 item
    // 99 stones cover the 3 each item needs, so no item drops out for lack of material and the
    // list shows the pure order.
    Add(kMaterial, kStone, 0, 99);
    auto plan = Make();
    plan.Create(inven);
    EXPECT_FALSE(plan.ProcessEnchantAndUpgradeItemInfo(false));
    // The wing has priority 0, the sword 1, the axes 2 with level 9 ahead of level 2, and the
    // shield 13. The helm's priority 8 would put it before the shield, but its grade 2 is compared
    // first.
    EXPECT_EQ(Slots(plan.GetEnchantList()),
              (std::vector<int>{wing->InvenNum, sword->InvenNum, axeHigh->InvenNum, axeLow->InvenNum,
                                shield->InvenNum, helm->InvenNum}));
    EXPECT_TRUE(requests.enchants.empty());
}

TEST_F(Planner, EqualItemsKeepTheirInventoryOrderThroughEveryPass) {
    // All three share type, grade and level, so nothing in the sort order separates them. The
    // different index of the second must not move it either.
    auto a = Wear(0, 0, 7);
    auto b = Wear(0, 1, 7);
    auto c = Wear(0, 0, 7);
    Add(kMaterial, kStone, 0, 99);
    auto plan = Make();
    plan.Create(inven);
    // Repeating the cycle catches a sort that isn't stable, and also a Create that fails to clear:
    // the second round would then list six items instead of three.
    for (int round = 0; round < 3; ++round) {
        plan.Create(inven);
        plan.ProcessEnchantAndUpgradeItemInfo(false);
        plan.ProcessMixUpgradeItemAndUpgradeItemInfo(false);
        EXPECT_EQ(Slots(plan.GetEnchantList()), (std::vector<int>{a->InvenNum, b->InvenNum, c->InvenNum}));
        EXPECT_EQ(Slots(plan.OrderedItems()), (std::vector<int>{a->InvenNum, b->InvenNum, c->InvenNum}));
    }
}

TEST_F(Planner, MaterialsNeededGrowWithLevelOnlyInTheTower) {
    struct Case {
        eGameType mode;
        int level;
        int held;
        bool ready;
    };
    // The base need is 3. The tower adds a quarter of the level, with halves rounded up: level 6
    // gives 1.5, so 2 more and 5 in all, while level 14 gives 3.5, so 4 more and 7 in all. In the
    // other mode level 14 still needs only 3.
    const Case cases[] = {
        {eGameType::DivazudeDevud, 6, 5, true},  {eGameType::DivazudeDevud, 6, 4, false},
        {eGameType::DivazudeDevud, 5, 4, true},  {eGameType::DivazudeDevud, 5, 3, false},  // 1.25 -> 1
        {eGameType::DivazudeDevud, 2, 4, true},  {eGameType::DivazudeDevud, 2, 3, false},  // 0.5 -> 1
        {eGameType::DivazudeDevud, 14, 7, true}, {eGameType::DivazudeDevud, 14, 6, false},
        {eGameType::DivazudeDevud, 0, 3, true},  {eGameType::ZyrQira2, 14, 3, true},
        {eGameType::ZyrQira2, 6, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " level " << c.level << " held " << c.held);
        inven.clear();
        Wear(0, 0, c.level);
        // The material split over two stacks, one of them worn-flagged: all count.
        Add(kMaterial, kStone, 0, c.held - 1);
        Add(kMaterial, kStone, 0, 1, 1);
        auto plan = Make(c.mode);
        plan.Create(inven);
        plan.ProcessEnchantAndUpgradeItemInfo(false);
        EXPECT_EQ(plan.GetEnchantList().size(), c.ready ? 1u : 0u);
        // The needs are recorded either way: the stone drops at stages 4 and 2 (grade 2 only).
        EXPECT_EQ(Stages(plan.GetStageList()), (std::vector<int>{4, 2}));
    }
}

TEST_F(Planner, LevelLimitsOfBothPasses) {
    AddMix(0, 0);
    // The stock covers both an enchant and a full mix, so only the level can keep an item out of
    // either list.
    Add(kMaterial, kStone, 0, 99);
    Add(kMaterial, kBook, 0, 1);
    Add(kMaterial, kShard, 0, 2);
    Add(kMaterial, kCore, 0, 2);
    Add(kMaterial, kDust, 0, 1);
    auto at15 = Wear(0, 0, 15);
    auto at14 = Wear(0, 0, 14);
    auto plan = Make();
    plan.Create(inven);
    plan.ProcessEnchantAndUpgradeItemInfo(false);
    plan.ProcessMixUpgradeItemAndUpgradeItemInfo(false);
    // Both records are the same item with the same recipe. Level 14 can still be enchanted but is
    // too low to mix, and level 15 is the reverse, so no item is in both lists.
    EXPECT_EQ(Slots(plan.GetEnchantList()), std::vector<int>{at14->InvenNum});
    EXPECT_EQ(Slots(plan.GetMixList()), std::vector<int>{at15->InvenNum});
}

TEST_F(Planner, MixReadinessAndTheNeedsOfTheMissingPieces) {
    AddView(5, kMaterial, kBook);
    AddView(6, kMaterial, kShard);
    AddView(7, kMaterial, kCore);
    AddView(8, kMaterial, kDust);
    AddView(3, 0, 0);  // the target item itself
    // The target needs an item row of its own. Without it the need at stage 3 would be skipped in
    // the "target short" case.
    AddItem(0, 0, "Target");
    struct Case {
        const char* name;
        int book, target, shard, core, dust;
        int bookCount;
        bool ready;
        std::vector<int> stages;
    };
    // Each missing piece maps to its own stage: book 5, shard 6, core 7, dust 8, target 3. With 1
    // shard of 2 and no dust the result is 6, 8. One book where the recipe asks for two blocks the
    // mix without recording a stage, whereas having no book records stage 5. Unlike the enchant
    // pass, a complete recipe records nothing.
    const Case cases[] = {
        {"everything held", 1, 0, 2, 2, 1, 1, true, {}},
        {"no book", 0, 0, 2, 2, 1, 1, false, {5}},
        {"target short", 1, 0, 2, 2, 1, 1, false, {3}},  // target count 2 below
        {"one core short", 1, 0, 2, 1, 1, 1, false, {7}},
        {"two pieces short", 1, 0, 1, 2, 0, 1, false, {6, 8}},
        {"fewer books than the recipe asks", 1, 0, 2, 2, 1, 2, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.MobileMixs.clear();
        // The worn item supplies one unit of the target, so a target count of 2 leaves it one
        // short.
        auto& mix = AddMix(0, 0, std::string(c.name) == "target short" ? 2 : 1);
        mix.MixBookCount = c.bookCount;
        inven.clear();
        auto worn = Wear(0, 0, 15);  // the worn item counts as one unit of the target
        if (c.book) Add(kMaterial, kBook, 0, c.book);
        if (c.shard) Add(kMaterial, kShard, 0, c.shard);
        if (c.core) Add(kMaterial, kCore, 0, c.core);
        if (c.dust) Add(kMaterial, kDust, 0, c.dust);
        auto plan = Make();
        plan.Create(inven);
        ASSERT_TRUE(plan.OrderedItems().front()->RecipeItems().has_value());
        EXPECT_FALSE(plan.ProcessMixUpgradeItemAndUpgradeItemInfo(false));
        EXPECT_EQ(plan.GetMixList().size(), c.ready ? 1u : 0u);
        EXPECT_EQ(Stages(plan.GetStageList()), c.stages);
        for (const auto& e : plan.GetStageList()) {
            EXPECT_EQ(e.m_eUpgradeType, UT::UT_MIX);
            EXPECT_EQ(e.m_refItem->m_refMobileItemData, worn);
        }
    }
}

TEST_F(Planner, RecipesNeedTheClassTestAndOnlyTheFirstIsExamined) {
    // First recipe: Warrior 1. Second: names the item as recipe item 3 and is open to all (2).
    AddMix(0, 0);
    // This recipe is edited in full before the next AddMix, which may invalidate the reference.
    auto& second = AddMix(1, 1);
    second.Warrior = 0;
    second.Archer = 2;
    // The recipe's target is item 1/1, so it can only be found for the worn 0/0 item through its
    // ingredient columns.
    second.RecipeItemType3 = 0, second.RecipeItemIndex3 = 0;
    auto& third = AddMix(0, 0);  // Archer 1 only
    third.Warrior = 0;
    third.Archer = 1;
    Wear(0, 0, 15);
    struct Case {
        eCLASS_TYPE cls;
        std::vector<int> recipeIds;
    };
    // Warrior passes recipe 1 by its own column and recipe 2 by the value 2, giving {1, 2};
    // Warmaster is tested through the Warrior line. Archer gets {2, 3}. Sorcerer and class 10
    // match no column of their own and are left with the open recipe 2. The IDs come back in table
    // order.
    const Case cases[] = {
        {eCLASS_TYPE::CLASS_Warrior, {1, 2}},  {eCLASS_TYPE::CLASS_Warmaster, {1, 2}},
        {eCLASS_TYPE::CLASS_Archer, {2, 3}},   {eCLASS_TYPE::CLASS_Sorcerer, {2}},
        {eCLASS_TYPE::CLASS_BasicJobMax, {2}},  // class 10 picks no column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cls));
        auto plan = Make(eGameType::ZyrQira2, c.cls);
        plan.Create(inven);
        const auto& recipes = plan.OrderedItems().front()->RecipeItems();
        ASSERT_TRUE(recipes.has_value());
        std::vector<int> ids;
        for (const auto* r : *recipes) ids.push_back(r->ID);
        EXPECT_EQ(ids, c.recipeIds);
    }
    // No recipe at all: none, not an empty list.
    game.MobileMixs.clear();
    auto plan = Make();
    plan.Create(inven);
    EXPECT_FALSE(plan.OrderedItems().front()->RecipeItems().has_value());
}

TEST_F(Planner, BotModeRequestsTheFirstReadyItemAndRecordsNothing) {
    auto sword = Wear(0, 0, 3);
    auto wing = Wear(12, 0, 8);
    // Three stones are enough for one enchant. The wing has to win by priority, since the sword
    // comes first in the inventory.
    Add(kMaterial, kStone, 0, 3);
    auto plan = Make();
    plan.Create(inven);
    EXPECT_TRUE(plan.ProcessEnchantAndUpgradeItemInfo(true));
    EXPECT_EQ(requests.enchants, std::vector<int>{wing->InvenNum});
    EXPECT_TRUE(plan.GetStageList().empty());
    EXPECT_TRUE(plan.GetEnchantList().empty());
    // The text is built from the enchant row's name, the item's current level, and the held and
    // needed counts.
    EXPECT_TRUE(Logged("아이템강화 : Enchant12+8 Inven Num 3 Needed Num 3"));

    // Mix in bot mode: the book's and the item's slots.
    inven.clear();
    // Resets the recorder in place, so the pointer the planner already holds stays valid.
    requests = {};
    AddMix(0, 0);
    auto book = Add(kMaterial, kBook, 0, 1);
    Add(kMaterial, kShard, 0, 2);
    Add(kMaterial, kCore, 0, 2);
    Add(kMaterial, kDust, 0, 1);
    auto worn = Wear(0, 0, 15);
    plan.Create(inven);
    // Nothing can be enchanted now: the worn item is already at +15 and there are no stones. The
    // bot only gets as far as the mix because this pass returns false.
    EXPECT_FALSE(plan.ProcessEnchantAndUpgradeItemInfo(true));
    EXPECT_TRUE(plan.ProcessMixUpgradeItemAndUpgradeItemInfo(true));
    ASSERT_EQ(requests.mixes.size(), 1u);
    EXPECT_EQ(requests.mixes[0], std::make_pair(book->InvenNum, worn->InvenNum));
    EXPECT_TRUE(plan.GetMixList().empty());
    // The mix message uses the equipment row's name, unlike the enchant message above.
    EXPECT_TRUE(Logged("아이템조합 : Equip0_0"));
}

TEST_F(Planner, WithoutAConnectionTheBotRequestIsNotSentButListed) {
    Wear(0, 0, 3);
    Add(kMaterial, kStone, 0, 3);
    // With no request object there is nothing to send through. The pass returns false and puts the
    // ready item in the list, even though it was called in bot mode.
    ItemAnalysis plan({&game, &items, eCLASS_TYPE::CLASS_Warrior, eGameType::ZyrQira2, nullptr});
    plan.Create(inven);
    EXPECT_FALSE(plan.ProcessEnchantAndUpgradeItemInfo(true));
    EXPECT_EQ(plan.GetEnchantList().size(), 1u);
    EXPECT_TRUE(Logged("no connection"));
}

TEST_F(Planner, NoWornItemsLeavesEveryListEmpty) {
    // The item is held but not worn, so the analysis leaves it out although the stones for it are
    // there.
    Add(0, 0, 3);
    Add(kMaterial, kStone, 0, 3);
    auto plan = Make();
    plan.Create(inven);
    EXPECT_FALSE(plan.ProcessEnchantAndUpgradeItemInfo(false));
    EXPECT_FALSE(plan.ProcessMixUpgradeItemAndUpgradeItemInfo(false));
    EXPECT_TRUE(plan.MakeRewardStageList(false, true).empty());
    EXPECT_TRUE(plan.GetStageList().empty());
    EXPECT_TRUE(plan.GetEnchantList().empty());
    EXPECT_TRUE(plan.GetMixList().empty());
    // An index outside the needs gives a null pointer, for a negative index as well as for one
    // past the end.
    EXPECT_EQ(plan.GetUpgradeItemInfo(0), nullptr);
    EXPECT_EQ(plan.GetUpgradeItemInfo(-1), nullptr);
}

TEST_F(Planner, RecommendationIsTheLowestStageBestPriorityItemAndMaterial) {
    // Stone drops: the helm (priority 8) needs it at 7, 3; the wing (priority 0) at 7, 3 too.
    // Gem drops at stage 3 for the sword. Needs at 7 and 3 with priorities 8 and 0 at stage 3.
    game.StageRewardViews.clear();
    AddView(7, kMaterial, kStone);
    AddView(3, kMaterial, kStone);
    AddView(3, kMaterial, kGem);
    game.MobileItemEnchants.clear();
    AddEnchant(7, 0, 1, kMaterial, kStone, 1);
    AddEnchant(12, 0, 1, kMaterial, kStone, 1);
    AddEnchant(0, 0, 1, kMaterial, kGem, 1);
    // No materials are held, so nothing is ready, yet the needs are still recorded. Helm and wing
    // add two each and the sword one, which makes the five checked below.
    auto helm = Wear(7, 0, 1);
    auto wing = Wear(12, 0, 1);
    auto sword = Wear(0, 0, 1);
    auto plan = Make();
    plan.Create(inven);
    plan.ProcessEnchantAndUpgradeItemInfo(false);
    plan.ProcessMixUpgradeItemAndUpgradeItemInfo(false);
    ASSERT_EQ(plan.GetStageList().size(), 5u);

    // Sorting puts stage 3 with priority 0 first, which is the wing needing Mat10. The result
    // keeps the needs that share that item and material, so the wing's stage 7 entry stays while
    // the sword's and the helm's are left out.
    const auto& pick = plan.MakeRewardStageList(false, true);
    ASSERT_EQ(pick.size(), 2u);
    EXPECT_EQ(Stages(pick), (std::vector<int>{3, 7}));
    for (const auto& e : pick) {
        EXPECT_EQ(e.m_refItem->m_refMobileItemData, wing);
        EXPECT_EQ(e.m_stMatrialItemName, "Mat10");
        EXPECT_EQ(e.m_eUpgradeType, UT::UT_ENCHANT);
    }
    // The needs themselves are now sorted by stage, then priority (ties keep pass order).
    std::vector<std::pair<int, int>> sorted;
    for (const auto& e : plan.GetStageList()) sorted.push_back({e.m_iStage, e.m_refItem->m_priority});
    EXPECT_EQ(sorted, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 8}, {7, 0}, {7, 8}}));
    // The getter returns the same list object that MakeRewardStageList handed out, not a copy.
    EXPECT_EQ(&plan.GetRewardStagelist(), &pick);

    // The recommendation of its own list survives the next Create; the full one does not.
    plan.Create(inven);
    EXPECT_EQ(plan.GetRewardStagelist().size(), 2u);
    plan.ProcessEnchantAndUpgradeItemInfo(false);
    // With true as the first argument all five needs are returned, and that result is emptied
    // together with them by the next Create.
    EXPECT_EQ(plan.MakeRewardStageList(true, false).size(), 5u);
    plan.Create(inven);
    EXPECT_TRUE(plan.GetRewardStagelist().empty());
    (void)helm;
    (void)sword;
}

TEST_F(Planner, MissingRowsAreSkippedWithALogLine) {
    // A worn record whose item has no equipment row, and a drop whose item has no item row.
    auto ghost = Wear(3, 7, 2);
    ASSERT_EQ(ghost->refMobileEquipmentInfo, nullptr);
    AddView(1, kMaterial, 99);
    // Leaves a single rule, whose material 99 does drop at stage 1 but has no item row. The
    // missing row is then the only reason why no need is recorded.
    game.MobileItemEnchants.clear();
    AddEnchant(0, 0, 1, kMaterial, 99, 1);
    Wear(0, 0, 1);
    auto plan = Make();
    plan.Create(inven);
    // Only the sword is analysed. The record without an equipment row is dropped by Create and the
    // rest carry on.
    EXPECT_EQ(plan.OrderedItems().size(), 1u);
    EXPECT_TRUE(Logged("has no equipment row"));
    plan.ProcessEnchantAndUpgradeItemInfo(false);
    EXPECT_TRUE(plan.GetStageList().empty());
    EXPECT_TRUE(Logged("has no item row"));
    EXPECT_TRUE(plan.MakeRewardStageList(false, true).empty());
}

TEST_F(Planner, PassesAppendSoASecondRunRecordsTwice) {
    Wear(0, 0, 3);
    auto plan = Make();
    plan.Create(inven);
    plan.ProcessEnchantAndUpgradeItemInfo(false);
    plan.ProcessEnchantAndUpgradeItemInfo(false);
    // Each run adds stages 4 and 2 again, because only Create empties the needs. Index 3 is
    // therefore the last entry, and 4 is already out of range.
    EXPECT_EQ(Stages(plan.GetStageList()), (std::vector<int>{4, 2, 4, 2}));
    ASSERT_NE(plan.GetUpgradeItemInfo(3), nullptr);
    EXPECT_EQ(plan.GetUpgradeItemInfo(3)->m_iStage, 2);
    EXPECT_EQ(plan.GetUpgradeItemInfo(4), nullptr);
    plan.Create(inven);
    EXPECT_TRUE(plan.GetStageList().empty());
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// The data set: a Warrior wearing a +15 sword with a ready mix, a wing short of feathers and a
// helm with just enough leather.
TEST(PlannerOnTheDataSet, WarriorChoices) {
    auto game = datatest::LoadSystemTable<GameTable>("Game.asset");
    auto zyr = datatest::LoadSystemTable<ZyrOnlineDataTable>("ZyrOnlineData.asset");
    // Stops the test if either asset failed to load, since both pointers are used below.
    ASSERT_TRUE(game && zyr);
    ItemAnalysis::ItemList inven;
    // Here the slot is the plain list position, starting at 0, unlike the fixture's Add. The sword
    // is in slot 0, the helm in 2 and the book in 3.
    auto add = [&](int type, int index, int level, int count, int use) {
        inven.push_back(std::make_shared<MobileItemData>(static_cast<int>(inven.size()), Num(type, index),
                                                         level, count, 0, use, game.get()));
        return inven.back();
    };
    auto sword = add(0, 13, 15, 1, 1);
    auto wing = add(12, 134, 10, 1, 1);
    auto helm = add(7, 62, 4, 1, 1);
    auto book = add(17, 26, 0, 1, 0);
    add(17, 10, 0, 5, 0);  // Crystal Shard
    add(17, 8, 0, 3, 0);   // Feather: the wing needs 4
    add(17, 7, 0, 2, 0);   // Leather Scrap: the helm needs 2

    FakeRequests requests;
    ItemAnalysis plan({game.get(), zyr.get(), eCLASS_TYPE::CLASS_Warrior, eGameType::ZyrQira2, &requests});
    plan.Create(inven);
    EXPECT_FALSE(plan.ProcessEnchantAndUpgradeItemInfo(false));
    EXPECT_FALSE(plan.ProcessMixUpgradeItemAndUpgradeItemInfo(false));
    // The sword is at the enchant limit and the wing has 3 of its 4 feathers, so only the helm is
    // left.
    ASSERT_EQ(plan.GetEnchantList().size(), 1u);
    EXPECT_EQ(plan.GetEnchantList()[0]->m_refMobileItemData, helm);
    ASSERT_EQ(plan.GetMixList().size(), 1u);
    EXPECT_EQ(plan.GetMixList()[0]->m_refMobileItemData, sword);

    const auto& pick = plan.MakeRewardStageList(false, false);
    ASSERT_EQ(pick.size(), 1u);
    // The helm is ready, but its need is recorded all the same. Its leather drops at stage 2,
    // below the wing's feathers at stage 3, and the lowest stage wins over the wing's better
    // priority.
    EXPECT_EQ(pick[0].m_iStage, 2);
    EXPECT_EQ(pick[0].m_stMatrialItemName, "Leather Scrap");
    EXPECT_EQ(pick[0].m_refItem->m_refMobileItemData, helm);
    bool wingNeedsFeathers = false;
    for (const auto& e : plan.GetStageList())
        wingNeedsFeathers |=
            e.m_refItem->m_refMobileItemData == wing && e.m_iStage == 3 && e.m_stMatrialItemName == "Feather";
    EXPECT_TRUE(wingNeedsFeathers);

    // The bot: the helm's enhancement first; once that is not possible, the sword's mix.
    plan.Create(inven);
    // The wing comes earlier in priority but lacks a feather, so the bot passes over it and
    // requests the helm.
    EXPECT_TRUE(plan.ProcessEnchantAndUpgradeItemInfo(true));
    EXPECT_EQ(requests.enchants, std::vector<int>{helm->InvenNum});
    // The last record is the leather stack. Cutting it from 2 to 1 puts the helm below its need,
    // so the enchant pass finds nothing and the mix gets its turn.
    inven.back()->ItemCount = 1;
    plan.Create(inven);
    EXPECT_FALSE(plan.ProcessEnchantAndUpgradeItemInfo(true));
    EXPECT_TRUE(plan.ProcessMixUpgradeItemAndUpgradeItemInfo(true));
    ASSERT_EQ(requests.mixes.size(), 1u);
    EXPECT_EQ(requests.mixes[0], std::make_pair(book->InvenNum, sword->InvenNum));
}

}  // namespace
}  // namespace quor

#include "core/app_mgr.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

// Runs the planner without explicit sources: the parameterless Create takes the character, tables
// and game type from the running application.
class PlannerInTheGame : public testsupport::AppFixture {};

TEST_F(PlannerInTheGame, FollowsTheCurrentCharacterAndTheConfiguredGameType) {
    struct Case {
        eGameType mode;
        eCLASS_TYPE cls;
        bool helmReady;   // 3 leather scraps; the helm at +6 needs 2, in the tower 2 + 2
        bool swordMixed;  // the sword's recipe is the Warrior's
    };
    // In the tower the helm at +6 needs 2 plus 1.5 rounded up to 2, so 4 scraps, and the 3 held
    // are too few. Champion still mixes the sword as part of the Warrior line, while Sorcerer
    // can't use that recipe.
    const Case cases[] = {
        {eGameType::ZyrQira2, eCLASS_TYPE::CLASS_Warrior, true, true},
        {eGameType::DivazudeDevud, eCLASS_TYPE::CLASS_Champion, false, true},
        {eGameType::ZyrQira2, eCLASS_TYPE::CLASS_Sorcerer, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cls));
        config.GameType = c.mode;
        // From the second case on the application may already exist with its own configuration, so
        // the mode is set there as well as in the fixture.
        if (auto* app = AppMgr::InstanceIfExists()) app->ConfigData()->GameType = c.mode;
        ASSERT_NE(AppMgr::Instance(), nullptr);
        GameInfo* info = GameInfo::Instance();
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->GameTable(), nullptr);

        ItemAnalysis plan;
        // Without a character Create must leave an empty analysis, so even the bot call finds
        // nothing to request.
        info->CharData.reset();
        plan.Create();
        EXPECT_FALSE(plan.ProcessEnchantAndUpgradeItemInfo(true));
        EXPECT_TRUE(plan.GetStageList().empty());

        info->CharData = std::make_shared<CharData>(1, c.cls, 400, "Tester");
        info->CharData->Class = c.cls;  // the constructor sets the base class only
        // This refers to the list inside the current character record. Neither it nor the add
        // helper may be used once CharData is replaced further down.
        auto& inven = info->CharData->Inven;
        auto add = [&](int type, int index, int level, int count, int use) {
            inven.push_back(std::make_shared<MobileItemData>(static_cast<int>(inven.size()), Num(type, index),
                                                             level, count, 0, use, info->GameTable()));
        };
        add(7, 62, 6, 1, 1);
        add(0, 13, 15, 1, 1);
        add(17, 7, 0, 3, 0);
        add(17, 26, 0, 1, 0);
        add(17, 10, 0, 5, 0);
        plan.Create();
        plan.ProcessEnchantAndUpgradeItemInfo(false);
        plan.ProcessMixUpgradeItemAndUpgradeItemInfo(false);
        EXPECT_EQ(plan.GetEnchantList().size(), c.helmReady ? 1u : 0u);
        EXPECT_EQ(plan.GetMixList().size(), c.swordMixed ? 1u : 0u);
        EXPECT_EQ(plan.GetSources().gameType, c.mode);

        // A new character record replaces the old one: the passes still read the analysed one
        // safely until the next Create.
        info->CharData = std::make_shared<CharData>(2, c.cls, 400, "Other");
        EXPECT_FALSE(plan.ProcessEnchantAndUpgradeItemInfo(false));
        plan.Create();
        // The new character has an empty inventory, so the analysis comes out empty. This shows
        // that Create reads the current character each time rather than keeping the first one.
        EXPECT_TRUE(plan.OrderedItems().empty());
    }
}

}  // namespace
}  // namespace quor
