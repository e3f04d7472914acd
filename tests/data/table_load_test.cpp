/*
 * Loads the table assets, looks up rows in them and checks that malformed ones are refused with
 * the exact place of the fault. Loading gives a result that holds either a table or an error with
 * asset, sheet, row, column and message. The failure tests parse the good Game.asset, change one
 * thing in its JSON and load the changed text, so each error has a single cause. The lookup tests
 * cover search by key, by predicate and for all matches, including which row wins when a key
 * repeats.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/skill_table.h"
#include "data/zyr_online_data_table.h"
#include "support/data_assets.h"

namespace quor {
namespace {

using nlohmann::json;

TEST(TableLoad, EveryAssetOfTheDataSetLoads) {
    auto game = datatest::LoadSystemTable<GameTable>("Game.asset");
    auto zyr = datatest::LoadSystemTable<ZyrOnlineDataTable>("ZyrOnlineData.asset");
    auto skill = datatest::LoadSystemTable<SkillTable>("skill.asset");
    auto effect = datatest::LoadSystemTable<EffectTable>("Effect.asset");
    ASSERT_TRUE(game && zyr && skill && effect);
    // Exact counts show that rows aren't dropped silently; they have to be updated when the data
    // set gains or loses a stage or server.
    EXPECT_EQ(game->Stages.size(), 45u);
    EXPECT_EQ(game->ServerLists.size(), 5u);
    EXPECT_FALSE(zyr->Items.empty());
    EXPECT_FALSE(skill->QUOR_SKILLs.empty());
    EXPECT_FALSE(effect->Effects.empty());
}

// The header lists attachBone first, so the first cell, "Hand_R", must land in that field and the
// second cell, 7, in ID. A loader that filled fields by position would put text into an integer
// field or swap values of the same type unnoticed.
TEST(TableLoad, CellsLandInTheirColumnsWhateverTheHeaderOrder) {
    // Columns are matched by name: a reordered header reads the same row.
    const std::string text = R"({"type":"EffectTable","sheets":{"Effects":{
        "columns":["attachBone","ID","tableId","character","clipname","tag","effectIndex","condition","path",
                   "effectName","effectLifeTime","startDelayRate","animatorName","posX","posY","posZ","rotX","rotY","rotZ"],
        "rows":[["Hand_R",7,70,"Warrior","Attack01","Attack",3,1,"effect/x","Fx",2,0.25,"Warrior",1,2.5,3,0,90,0]]}}})";
    auto r = EffectTable::Load(text, "System/Effect.asset");
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    const auto& e = r.table->Effects.at(0);
    EXPECT_EQ(e.ID, 7);
    EXPECT_EQ(e.tableId, 70);
    EXPECT_EQ(e.character, "Warrior");
    EXPECT_EQ(e.attachBone, "Hand_R");
    EXPECT_DOUBLE_EQ(e.startDelayRate, 0.25);
    EXPECT_DOUBLE_EQ(e.posX, 1.0);  // an integer cell is fine for a real column
    EXPECT_DOUBLE_EQ(e.posY, 2.5);
    EXPECT_DOUBLE_EQ(e.rotY, 90.0);
}

// Each sheet offers a search by key, a search by predicate that returns the first match, and a
// FindAll search that returns every match. The first two give nullptr when nothing fits, the last
// an empty list.
TEST(TableLookup, KeyedPredicateAndListLookupsOnEveryTable) {
    auto game = datatest::LoadSystemTable<GameTable>("Game.asset");
    auto zyr = datatest::LoadSystemTable<ZyrOnlineDataTable>("ZyrOnlineData.asset");
    auto skill = datatest::LoadSystemTable<SkillTable>("skill.asset");
    auto effect = datatest::LoadSystemTable<EffectTable>("Effect.asset");
    ASSERT_TRUE(game && zyr && skill && effect);

    const auto* stage = game->FindStage(3);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->BattleAreaManager, 3);
    EXPECT_EQ(game->FindStage(999), nullptr);
    const auto* byScene =
        game->FindStage([](const GameTable::Stage::Param& s) { return s.SceneName == "stage02"; });
    ASSERT_NE(byScene, nullptr);
    EXPECT_EQ(byScene->ID, 2);
    // The result is a pointer into the table's vector, so it is valid only while the table lives
    // and its rows aren't added to or removed.
    EXPECT_EQ(&game->Stages[1], byScene) << "lookups return the table's own rows";

    auto early =
        game->FindAllStage([](const GameTable::Stage::Param& s) { return s.BattleAreaManager <= 2; });
    ASSERT_EQ(early.size(), 2u);
    // Matches come back in table order.
    EXPECT_EQ(early[0]->ID, 1);
    EXPECT_EQ(early[1]->ID, 2);
    EXPECT_TRUE(game->FindAllStage([](const GameTable::Stage::Param&) { return false; }).empty());

    const auto* red =
        game->FindServerList([](const GameTable::ServerList::Param& s) { return s.ServerColor == "Red"; });
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->ServerIndex, 1);

    const auto* potion = zyr->FindItem(17, 4);
    ASSERT_NE(potion, nullptr);
    // An item has two keys, its ID and its type with index; both must lead to the same row.
    EXPECT_EQ(zyr->FindItem(potion->ID), potion);
    EXPECT_EQ(zyr->FindItem(17, 33), nullptr);
    EXPECT_NE(zyr->FindMonsterStat(3), nullptr);
    EXPECT_NE(
        zyr->FindSkill_kor([](const ZyrOnlineDataTable::Skill_kor::Param& s) { return s.SkillIndex == 12; }),
        nullptr);

    auto warriorSkills =
        skill->FindAllQUOR_SKILL([](const SkillTable::QUOR_SKILL::Param& s) { return s.Class == "Warrior"; });
    EXPECT_GE(warriorSkills.size(), 2u);
    const auto* fire =
        skill->FindHIT_EFFECT([](const SkillTable::HIT_EFFECT::Param& h) { return h.attackKind == "Fire"; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(skill->FindHIT_EFFECT(fire->ID), fire);

    EXPECT_FALSE(
        effect->FindAllEffect([](const EffectTable::Effect::Param& e) { return e.character == "Sorcerer"; })
            .empty());
    EXPECT_EQ(effect->FindEffect(-5), nullptr);
    EXPECT_EQ(effect->FindEffect(RowPredicate<EffectTable::Effect::Param>{}), nullptr)
        << "an empty predicate matches nothing";
}

// Loads Game.asset after changing its JSON.
TableLoadResult<GameTable> LoadChangedGame(const std::function<void(json&)>& change) {
    // The last argument turns parse exceptions off, so broken text gives a discarded value that
    // the next line can check. The asset is read again on each call, which keeps one case's change
    // out of the next.
    json doc = json::parse(datatest::ReadSystemAsset("Game.asset"), nullptr, false);
    EXPECT_FALSE(doc.is_discarded());
    change(doc);
    // The path is used only as the asset name in errors; the text itself comes from the changed
    // document.
    return GameTable::Load(doc.dump(), "System/Game.asset");
}

TEST(TableLookup, FirstRowWinsWhereKeysRepeat) {
    auto r = LoadChangedGame([](json& d) {
        auto& rows = d["sheets"]["Stages"]["rows"];
        // Copies the row by value, so it can be edited and appended without touching the original
        // at position 2.
        json copy = rows[2];    // stage ID 3
        copy[1] = "duplicate";  // SceneName
        rows.push_back(copy);
    });
    ASSERT_TRUE(r.ok()) << r.error.Describe();
    const auto& t = *r.table;
    ASSERT_EQ(t.Stages.size(), 46u);
    EXPECT_EQ(t.FindStage(3)->SceneName, "stage03");
    // The predicate search stops at the first match as well, while FindAll returns both rows. Code
    // that has to see duplicates must use FindAll.
    EXPECT_EQ(t.FindStage([](const GameTable::Stage::Param& s) { return s.ID == 3; }), &t.Stages[2]);
    EXPECT_EQ(t.FindAllStage([](const GameTable::Stage::Param& s) { return s.ID == 3; }).size(), 2u);
}

// The key is MinStage alone. For a range that starts at 5 and reaches past 6, stage 5 is found by
// key but stage 6 isn't, so finding the reward of any given stage takes a scan over both ends of
// the range.
TEST(TableLookup, TowerRewardsAreKeyedByTheirFirstStage) {
    auto game = datatest::LoadSystemTable<GameTable>("Game.asset");
    ASSERT_TRUE(game);
    // Two rows start at 5; the keyed lookup yields the first, whatever its MaxStage.
    const auto* five = game->FindInfiniteStageReward(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five, &*std::find_if(game->InfiniteStageRewards.begin(), game->InfiniteStageRewards.end(),
                                   [](const auto& r) { return r.MinStage == 5; }));
    EXPECT_GE(game->FindAllInfiniteStageReward([](const auto& r) { return r.MinStage == 5; }).size(), 2u);
    // A stage inside a range is not a key; only the scan finds it.
    EXPECT_EQ(game->FindInfiniteStageReward(6), nullptr);
    auto six = game->FindAllInfiniteStageReward(
        [](const GameTable::InfiniteStageReward::Param& r) { return r.MinStage <= 6 && 6 <= r.MaxStage; });
    EXPECT_FALSE(six.empty());
}

// One way to spoil the asset, with the place that the error must name.
struct BadAsset {
    const char* name;
    std::function<void(json&)> change;
    // Empty when the fault concerns the asset as a whole, such as a wrong type.
    std::string sheet;
    // Counted from 0 in the sheet's row list; -1 when the fault isn't in a row, for example a
    // missing column.
    int row;
    // Empty when no single column is to blame, as with a row of the wrong length.
    std::string column;
    std::string message;  // part of the reason
};

// Covers faults from the asset type down to a single cell. The short row also shows the order of
// the checks: with its first cell gone, the scene name sits in the ID column, yet the error is the
// cell count, 11 against 12, and names no column. Likewise a renamed column is reported as the
// unknown name and not as the missing one.
TEST(TableLoad, MalformedAssetsAreRefusedWithTheirPlace) {
    const BadAsset cases[] = {
        {"other asset type", [](json& d) { d["type"] = "SkillTable"; }, "", -1, "",
         "asset of type \"SkillTable\""},
        {"no type", [](json& d) { d.erase("type"); }, "", -1, "", "no asset type"},
        {"missing sheet", [](json& d) { d["sheets"].erase("Sounds"); }, "Sounds", -1, "", "missing sheet"},
        {"unknown sheet", [](json& d) { d["sheets"]["Sound"] = d["sheets"]["Sounds"]; }, "Sound", -1, "",
         "unknown sheet"},
        {"missing column",
         [](json& d) {
             auto& s = d["sheets"]["Stages"];
             // The cell is removed from every row as well; otherwise the rows would have one cell
             // more than the header, a second fault beside the missing column.
             s["columns"].erase(s["columns"].begin() + 11);  // BackEnvName
             for (auto& r : s["rows"]) r.erase(r.begin() + 11);
         },
         "Stages", -1, "BackEnvName", "missing column"},
        {"corrected spelling of a misspelt column",
         [](json& d) { d["sheets"]["MobileMixs"]["columns"][20] = "MixBookType"; }, "MobileMixs", -1,
         "MixBookType", "unknown column"},
        {"text in an integer column", [](json& d) { d["sheets"]["Stages"]["rows"][1][2] = "2"; }, "Stages", 1,
         "BattleAreaManager", "expected integer, found text"},
        {"fraction in an integer column", [](json& d) { d["sheets"]["Sounds"]["rows"][0][0] = 1.5; },
         "Sounds", 0, "ID", "expected integer, found real number"},
        {"integer beyond 32 bits", [](json& d) { d["sheets"]["Sounds"]["rows"][3][0] = 4294967296LL; },
         "Sounds", 3, "ID", "out of 32-bit range"},
        {"number in a text column", [](json& d) { d["sheets"]["Sounds"]["rows"][2][1] = 7; }, "Sounds", 2,
         "Name", "expected text, found integer"},
        {"null cell", [](json& d) { d["sheets"]["ServerLists"]["rows"][4][2] = nullptr; }, "ServerLists", 4,
         "ServerColor", "expected text, found null"},
        {"short row", [](json& d) { d["sheets"]["Stages"]["rows"][0].erase(0); }, "Stages", 0, "",
         "11 cells, expected 12"},
        {"row not a list", [](json& d) { d["sheets"]["Stages"]["rows"][4] = json::object(); }, "Stages", 4,
         "", "expected a list of cells"},
        {"no rows", [](json& d) { d["sheets"]["Stages"].erase("rows"); }, "Stages", -1, "",
         "no \"rows\" list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = LoadChangedGame(c.change);
        // Fatal, because the error fields below mean something only when loading failed.
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.asset, "System/Game.asset");
        EXPECT_EQ(r.error.sheet, c.sheet);
        EXPECT_EQ(r.error.row, c.row);
        EXPECT_EQ(r.error.column, c.column);
        EXPECT_NE(r.error.message.find(c.message), std::string::npos) << r.error.message;
    }
}

// The texts fail at successive levels: nothing to parse, an object cut off, a list where an object
// is needed, no sheets, and sheets given as a list. Each must come back as an error with a message
// and not as an exception.
TEST(TableLoad, UnreadableTextIsRefused) {
    for (const char* text :
         {"", "{", "[1,2]", "{\"type\":\"GameTable\"}", "{\"type\":\"GameTable\",\"sheets\":[]}"}) {
        SCOPED_TRACE(text);
        auto r = GameTable::Load(text, "System/Game.asset");
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.message.empty());
    }
    // This asset is well formed, so only its declared type gives it away.
    auto r = SkillTable::Load(datatest::ReadSystemAsset("Effect.asset"), "System/skill.asset");
    ASSERT_FALSE(r.ok());
    // With no sheet, row or column to name, the description is just the asset and the message.
    EXPECT_EQ(r.error.Describe(),
              "System/skill.asset: asset of type \"EffectTable\", expected \"SkillTable\"");
}

// With the full place known, the description lists it from the outside in. The row is the
// zero-based position, so rows[2] is shown as row 2, and cell 1 is shown by its column name.
TEST(TableLoad, ErrorDescriptionNamesAssetSheetRowAndColumn) {
    auto r = LoadChangedGame([](json& d) { d["sheets"]["Stages"]["rows"][2][1] = 5; });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.Describe(),
              "System/Game.asset: sheet Stages, row 2, column SceneName: expected text, found integer");
}

}  // namespace
}  // namespace quor
