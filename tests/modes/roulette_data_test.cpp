// The data set's reward boards: what the wheel, the roulette screen and its popups read.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "data/game_table.h"
#include "support/state_test_util.h"
#include "support/test_paths.h"

namespace {

TEST(RouletteDataSet, EachBoardFillsTheWheelAndOnlyPaidBoardsOpenTheHiddenOne) {
    const quor::GameTable& table = *statetest::DataSet().game;
    std::map<int, int> rows, hidden;
    std::set<int> ids;
    for (const auto& r : table.RewardBoards) {
        ++rows[r.Type];
        if (r.ItemType == "Hidden") ++hidden[r.Type];
        // The answers carry the prize ID in one byte; the lookups take the first row of an ID.
        EXPECT_GE(r.ID, 1);
        EXPECT_LE(r.ID, 255);
        EXPECT_TRUE(ids.insert(r.ID).second) << "ID " << r.ID << " twice";
        EXPECT_GE(r.Num, 1) << r.ID;
        EXPECT_FALSE(r.Text.empty()) << r.ID;
    }
    EXPECT_EQ(rows, (std::map<int, int>{{0, 16}, {1, 16}, {2, 16}}));
    // A "Hidden" row on the hidden board would reopen it from its own spin.
    EXPECT_EQ(hidden, (std::map<int, int>{{0, 1}, {1, 1}}));
}

TEST(RouletteDataSet, EveryBoardIconAndBothCoinsAreInTheUiBundle) {
    const auto dir = testsupport::SourceDir() / "assets" / "bundles" / "ui" / "UI" / "Icon" / "Roulette";
    for (const auto& r : statetest::DataSet().game->RewardBoards)
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / r.Icon)) << r.ID << " " << r.Icon;
    for (const char* coin : {"coin01.png", "coin02.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / coin)) << coin;
}

}  // namespace
