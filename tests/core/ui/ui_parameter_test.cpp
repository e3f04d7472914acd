/*
 * Checks the keyed store behind UIParameter::Instance(), where each entry holds a value of one
 * type and a typed read gives an empty optional if the key is absent or the type differs. The
 * tests write and read it directly through bag(), then by key name through the number hooks of
 * AppMgr, which reach the same instance. The last test runs a real scene load and shows which
 * entries it rewrites and which it leaves.
 */
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace quor::testing_ui {
namespace {

using P = UIParameter::EParamType;

class UIParameterTest : public ScreenFixture {
protected:
    UIParameter& bag() { return UIParameter::Instance(); }
};

TEST_F(UIParameterTest, TypedValuesByKey) {
    EXPECT_FALSE(bag().ContainsKey(P::Select_AccountSlot));
    // An absent key gives nullopt, which keeps it apart from a stored 0.
    EXPECT_EQ(bag().Get<int32_t>(P::Select_AccountSlot), std::nullopt);

    bag().SetParameter(P::Select_AccountSlot, 3);
    bag().SetParameter(P::Select_AccountSlot, 4);  // replaces
    bag().SetParameter(P::Input_ID, std::string("hero01"));
    bag().SetParameter(P::Dungeon_Win, eDungeonWin::Lose);
    bag().SetParameter(P::Variable_Item, eVariableSendTime::LoopDungeon);
    EXPECT_EQ(bag().Get<int32_t>(P::Select_AccountSlot), 4);
    EXPECT_EQ(bag().Get<std::string>(P::Input_ID), "hero01");
    EXPECT_EQ(bag().Get<eDungeonWin>(P::Dungeon_Win), eDungeonWin::Lose);
    EXPECT_EQ(bag().Get<eVariableSendTime>(P::Variable_Item), eVariableSendTime::LoopDungeon);

    // Read and remove.
    EXPECT_EQ(bag().Get<int32_t>(P::Select_AccountSlot, true), 4);
    EXPECT_FALSE(bag().ContainsKey(P::Select_AccountSlot));
    // GetParameter hands back the boxed variant instead of a typed value, so the test unpacks it
    // with std::get, which throws if another type is held.
    auto boxed = bag().GetParameter(P::Input_ID, true);
    ASSERT_TRUE(boxed.has_value());
    EXPECT_EQ(std::get<std::string>(*boxed), "hero01");
    EXPECT_FALSE(bag().ContainsKey(P::Input_ID));
    bag().RemoveParameter(P::Dungeon_Win);
    // Removing a key that is already gone is allowed and changes nothing.
    bag().RemoveParameter(P::Dungeon_Win);
    EXPECT_FALSE(bag().ContainsKey(P::Dungeon_Win));
    bag().ClearParameter();
    EXPECT_TRUE(bag().Parameters().empty());
}

TEST_F(UIParameterTest, AReadOfTheWrongTypeIsAMissAndKeepsTheValue) {
    bag().SetParameter(P::Input_PWD, std::string("secret"));
    bag().SetParameter(P::Dungeon_Win, eDungeonWin::Win);
    // The read asks for removal too, but a type mismatch must not take the entry out, or the value
    // would be lost to the caller that knows its type.
    EXPECT_EQ(bag().Get<int32_t>(P::Input_PWD, true), std::nullopt);
    EXPECT_TRUE(bag().ContainsKey(P::Input_PWD));
    EXPECT_EQ(bag().Get<int32_t>(P::Dungeon_Win), std::nullopt);
    EXPECT_EQ(bag().Get<eDungeonWin>(P::Dungeon_Win), eDungeonWin::Win);
    EXPECT_TRUE(Logged("UIParameter Input_PWD holds a text value"));
    // The log line names the key and the kind of value, never the content, since entries can hold
    // a password.
    EXPECT_FALSE(Logged("secret"));
}

TEST_F(UIParameterTest, EveryKeyHasItsName) {
    // Casting each index relies on the keys running from 0 to kKeyCount - 1 without gaps. The
    // round trip also fails if two keys share a name, as one name can lead back to only one key.
    for (int i = 0; i < UIParameter::kKeyCount; ++i) {
        const auto key = static_cast<P>(i);
        EXPECT_EQ(UIParameter::KeyFromName(UIParameter::KeyName(key)), key) << i;
    }
    EXPECT_EQ(UIParameter::KeyFromName("Nope"), std::nullopt);
    EXPECT_STREQ(UIParameter::KeyName(P::BrixaLogin), "BrixaLogin");
}

TEST_F(UIParameterTest, TheAppManagersNumbersGoInTheKeysOwnType) {
    auto& h = AppMgr::hooks();
    h.setParam("Dungeon_Win", 1);
    // The hook turned the number 1 into the key's enum. Stored as a plain int32_t, it would be a
    // miss for this typed read.
    EXPECT_EQ(bag().Get<eDungeonWin>(P::Dungeon_Win), eDungeonWin::Lose);
    EXPECT_EQ(h.getParam("Dungeon_Win"), 1);
    h.setParam("Dungeon_Win", 7);  // no such result: refused, the old value stays
    EXPECT_EQ(bag().Get<eDungeonWin>(P::Dungeon_Win), eDungeonWin::Lose);
    h.setParam("LoopIndex", 2);
    EXPECT_EQ(bag().Get<int32_t>(P::LoopIndex), 2);
    h.setParam("Input_ID", 5);
    // Input_ID holds text, so a number for it is refused and no entry appears.
    EXPECT_FALSE(bag().ContainsKey(P::Input_ID));
    bag().SetParameter(P::Input_ID, std::string("x"));
    EXPECT_EQ(h.getParam("Input_ID"), std::nullopt);
    EXPECT_EQ(h.getParam("Unknown"), std::nullopt);
}

TEST_F(UIParameterTest, TheBagOutlivesASceneLoadThatResetsTheRunResult) {
    world().scenes().Register("stage01", [](engine::World& w) { w.CreateObject("Stage"); });
    bag().SetParameter(P::Dungeon_Win, eDungeonWin::Win);
    bag().SetParameter(P::LoopNum, 3);
    bag().SetParameter(P::LoopIndex, 0);
    bag().SetParameter(P::Input_ID, std::string("hero01"));
    AppMgr* app = AppMgr::Instance();
    ASSERT_TRUE(app->LoadScene("stage01", SCENETYPE::GAME, 0.2f));
    // The frame limit makes a load that never finishes fail at the next assertion instead of
    // hanging the run.
    for (int i = 0; i < 100 && app->IsLoading(); ++i) Frame();
    ASSERT_FALSE(app->IsLoading());
    EXPECT_EQ(app->SceneType(), SCENETYPE::GAME);

    EXPECT_EQ(bag().Get<eDungeonWin>(P::Dungeon_Win), eDungeonWin::None);
    EXPECT_EQ(bag().Get<int32_t>(P::LoopIndex), 1);
    EXPECT_EQ(bag().Get<std::string>(P::Input_ID), "hero01");
    // LoopNum is 3 and the load moved LoopIndex from 0 to 1, which leaves 2.
    EXPECT_EQ(app->GET_REMAIN_LOOP_NUM(), 2);
}

}  // namespace
}  // namespace quor::testing_ui
