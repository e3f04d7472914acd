// The item preview popup: the items of a type the class may use, and the test level's steps.

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/ui/f_list.h"
#include "core/ui/f_tab.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "devtools/devtools_content.h"
#include "devtools/ui_char_popup.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "support/app_fixture.h"
#include "support/state_test_util.h"
#include "support/ui_driver.h"

namespace quor {
namespace {

// Drives the item preview popup through its buttons and tabs and checks the test level and the
// items it lists. The constructor loads the shared data tables, hangs the popup under a lobby
// manager, activates it and runs a frame, so that presses by path find it. The level lives in the
// UIParameter singleton, while the chosen type and the collected items live in the popup. Tests
// that collect items must first call SetupOffline, because the class comes from the current
// character.
class ItemPreview : public testsupport::AppFixture {
protected:
    ItemPreview() : ui(world()) {
        AppMgr::Instance();
        // The singleton outlives a single test, so leftovers are cleared before the popup is made,
        // which then writes its own starting level.
        UIParameter::Instance().ClearParameter();
        const auto& t = statetest::DataSet();
        GameInfo::Instance()->SetTables(t.game, t.zyr, t.skill, t.effect);
        engine::Object* manager = world().CreateObject("LobbyUIManager", world().CreateObject("UI Root"));
        popup = DevtoolsContent::AddCharPopup(world(), manager)->GetComponent<UICharPopup>();
        popup->object().SetActive(true);
        Frame();
    }
    // Asks the list widget for its count instead of reading ItemList, so it also covers handing
    // the items over to the list.
    int Count() const { return popup->_listInstance.Get()->EventGetItemCount(); }

    testsupport::UiDriver ui;
    UICharPopup* popup = nullptr;
};

TEST_F(ItemPreview, TheTestLevelStepsBetweenZeroAndFifteen) {
    const char* up = "UI Root/LobbyUIManager/CC/CharPopup/Main/UpBtn";
    const char* down = "UI Root/LobbyUIManager/CC/CharPopup/Main/DownBtn";
    auto level = [] { return UIParameter::Instance().Get<int32_t>(UIParameter::EParamType::Force); };
    EXPECT_EQ(level(), 0);  // set when the popup is made
    ASSERT_TRUE(ui.Press(down));
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(ui.Text("UI Root/LobbyUIManager/CC/CharPopup/Main/TestLabel"), "강화0");
    // 17 presses from 0 are two more than the range holds, so the level must stop at 15.
    for (int i = 0; i < 17; ++i) ASSERT_TRUE(ui.Press(up));
    EXPECT_EQ(level(), 15);
    EXPECT_EQ(ui.Text("UI Root/LobbyUIManager/CC/CharPopup/Main/TestLabel"), "강화15");
    // One press down gives 14 at once, which shows that the two surplus presses were not counted
    // anywhere.
    ASSERT_TRUE(ui.Press(down));
    EXPECT_EQ(level(), 14);
}

TEST_F(ItemPreview, ATabCollectsTheItemsOfItsTypeTheClassMayUse) {
    GameInfo* info = GameInfo::Instance();
    info->SetupOffline(eCLASS_TYPE::CLASS_Warrior);
    const ZyrOnlineDataTable& items = *info->ZyrOnlineData();
    // Counts the expected items straight from the table, so the test follows changes in the data.
    // Type 5, with no item for the Warrior, covers the empty list.
    auto usable = [&](int type) {
        int n = 0;
        for (const auto& row : items.Items)
            if (row.Type == type &&
                ItemData(0, type, row.ItemIndex, 0, &items).IsClassItem(eCLASS_TYPE::CLASS_Warrior))
                ++n;
        return n;
    };
    struct Case {
        int tab;
        bool some;  // the Warrior has items of that type
    };
    for (const Case& c : {Case{0, true}, Case{5, false}, Case{13, true}}) {
        // Tab names have two digits, so 0 becomes "Tab00" and 13 becomes "Tab13".
        ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/CC/CharPopup/Main/Tabs/Tab" +
                             std::string(c.tab < 10 ? "0" : "") + std::to_string(c.tab)));
        EXPECT_EQ(popup->_itemtype, c.tab);
        EXPECT_EQ(Count(), usable(c.tab)) << c.tab;
        EXPECT_EQ(Count() > 0, c.some) << c.tab;
        for (std::size_t i = 0; i < popup->ItemList.size(); ++i) {
            // The UID of a collected item is its index in the list, so each collection numbers
            // from 0 again.
            EXPECT_EQ(popup->ItemList[i].UID, static_cast<std::int64_t>(i));
            EXPECT_EQ(popup->ItemList[i].Level, 0);
        }
    }
    // Without a current character nothing is collected again.
    info->CharData.reset();
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/CC/CharPopup/Main/Tabs/Tab00"));
    // The list still shows type 13, the last tab collected while there was a character, although
    // tab 0 was pressed.
    EXPECT_EQ(Count(), usable(13));
}

// A tab chosen by code or by the tab group's activation takes the type; only a click collects.
TEST_F(ItemPreview, OnlyAClickOnATabCollectsAgain) {
    GameInfo::Instance()->SetupOffline(eCLASS_TYPE::CLASS_Warrior);
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/CC/CharPopup/Main/Tabs/Tab00"));
    const int first = Count();
    // The list must not be empty here, or the 0 expected after the click could not be told from a
    // list left as it was.
    ASSERT_GT(first, 0);
    FTab* tabs = popup->kItemTestTab.Get();
    ASSERT_NE(tabs, nullptr);
    struct Case {
        SelectEvent event;
        bool collects;
    };
    // The click comes last because it empties the list, and the two cases before it expect the
    // first count to be still there.
    for (const Case& c :
         {Case{SelectEvent::Code, false}, Case{SelectEvent::Enable, false}, Case{SelectEvent::Click, true}}) {
        SCOPED_TRACE(static_cast<int>(c.event));
        tabs->SetTab(5, c.event);  // a type the Warrior has no item of
        EXPECT_EQ(popup->_itemtype, 5);
        EXPECT_EQ(Count(), c.collects ? 0 : first);
    }
}

}  // namespace
}  // namespace quor
