// The inventory screen, its item cells, the item detail popup and the delete mode, offline.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_bootstrap.h"
#include "core/ui/ui_aspect_ratio_fitter.h"
#include "data/item_analysis.h"
#include "data/zyr_online_data_table.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/popup_list.h"
#include "item_test_helpers.h"

namespace itemtest {
namespace {

using quor::UIInventoryPopup;
using quor::UIItemCell;

using InventoryScreen = OfflineItemScreens;

// Drives the inventory popup with presses and taps and compares its cells, labels and popups with
// the character's records. The InventoryScreen tests start with the popup open; the two on
// ItemScreensFixture bring up scene and character in their own bodies. Cells are mostly found by
// record through CellOf, because a filter changes which row a record is on. RunSeconds lets popups
// finish opening or closing before the next step. Changes here take effect at the press, without
// waiting for a server, and calls to the lobby model are collected in stageCalls.
TEST_F(InventoryScreen, ListsTheBuiltInCharactersRecordsInStoredOrder) {
    ASSERT_TRUE(popup->object().ActiveSelf());
    EXPECT_EQ(popup->FilterMode(), Inv::Default);
    // Under the Default filter this list stays empty and the rows come straight from the
    // character's inventory.
    EXPECT_TRUE(popup->SortInvenList().empty());
    EXPECT_EQ(popup->_GetElementCount(), static_cast<int>(Char().Inven.size()));
    const auto cells = Cells(InventoryList());
    // Only a lower bound: the element count above covers all rows, while this counts the cells
    // that exist for them.
    ASSERT_GE(cells.size(), 40u);
    EXPECT_NE(CellOf(Char().Inven[0]), nullptr) << "the list opens at its first line";
    // Matched through the cell's own index, not its position among the cells.
    for (quor::UIItemCell* c : cells)
        EXPECT_EQ(c->MOBILE_ITEM_DATA(), Char().Inven[static_cast<std::size_t>(c->Index())]);

    // A stack of 50 materials: no level mark, no grade, not worn.
    UIItemCell* stack = CellOf(Char().Inven[20]);
    ASSERT_NE(stack, nullptr);
    const engine::Object& first = stack->object();
    EXPECT_EQ(Text(first.Path() + "/Count"), "50");
    EXPECT_TRUE(Shown(first, "Count"));
    EXPECT_FALSE(Shown(first, "Str"));
    EXPECT_FALSE(Shown(first, "Equip"));
    EXPECT_TRUE(Shown(first, "Grade"));
    // The Grade holder itself is shown, yet none of its nine numbered children is.
    for (int g = 1; g <= 9; ++g) EXPECT_FALSE(Shown(*first.FindChild("Grade"), std::to_string(g)));
    EXPECT_EQ(Text(first.Path() + "/Name"), "Silver Thread");
    EXPECT_EQ(first.FindChild("Icon")->GetComponent<engine::ui::Texture>()->TextureName(),
              "UI/Icon/Item/Quor_020.png");
}

// The marks of one equipment record, under the Equipment filter (wings and weapons first).
TEST_F(InventoryScreen, CellsShowLevelGradeWornAndCountMarks) {
    // Two records of the same item at levels 8 and 15; only the first one is worn, so the marks
    // must follow the record and not the item.
    const ItemPtr worn = Record(5, 0, 8);
    const ItemPtr spare = Record(5, 0, 15);
    ASSERT_TRUE(worn && spare);
    // Wearing has two sides that must agree: the flag on the record and the character's slot.
    worn->Use = 1;
    ASSERT_TRUE(Char().SetParts(worn));
    popup->SortInventory(Inv::Equipment, true);

    UIItemCell* cell = CellOf(worn);
    ASSERT_NE(cell, nullptr);
    const engine::Object& o = cell->object();
    EXPECT_TRUE(Shown(o, "Equip"));
    EXPECT_TRUE(Shown(o, "Sel"));
    EXPECT_TRUE(Shown(o, "Str"));
    EXPECT_EQ(o.FindChild("Str")->GetComponent<engine::ui::Texture>()->TextureName(),
              "UI/Icon/Item/iven_slot_mark08.png");
    EXPECT_EQ(o.FindChild("Icon")->GetComponent<engine::ui::Texture>()->TextureName(),
              "UI/Icon/Item/Staff_000.png");
    EXPECT_FALSE(Shown(o, "Count")) << "a staff does not stack";
    // The children are named by grade, and only the one that matches is switched on.
    EXPECT_TRUE(Shown(*o.FindChild("Grade"), "1"));
    EXPECT_FALSE(Shown(*o.FindChild("Grade"), "2"));
    EXPECT_EQ(Text(o.Path() + "/Name"), "Skull Staff");

    // The unworn duplicate shows no worn mark, its own level.
    UIItemCell* other = CellOf(spare);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(Shown(other->object(), "Equip"));
    EXPECT_EQ(other->object().FindChild("Str")->GetComponent<engine::ui::Texture>()->TextureName(),
              "UI/Icon/Item/iven_slot_mark15.png");

    // Level marks in two digits; no mark at level 0.
    for (auto [level, name] : std::vector<std::pair<int, std::string>>{
             {9, "UI/Icon/Item/iven_slot_mark09.png"}, {10, "UI/Icon/Item/iven_slot_mark10.png"}}) {
        // The cell picks up the level when UpdateSlot runs, so the record is changed first. Levels
        // 9 and 10 test the step from a padded digit to two digits: mark09, then mark10.
        worn->ItemLevel = level;
        cell->UpdateSlot(0, worn);
        EXPECT_EQ(o.FindChild("Str")->GetComponent<engine::ui::Texture>()->TextureName(), name);
    }
    worn->ItemLevel = 0;
    cell->UpdateSlot(0, worn);
    EXPECT_FALSE(Shown(o, "Str"));
    // A null record empties the cell without hiding all of it: the icon goes, the TouchMe child
    // stays.
    cell->UpdateSlot(0, nullptr);
    EXPECT_FALSE(Shown(o, "Icon"));
    EXPECT_TRUE(Shown(o, "TouchMe"));
}

// One filter with the name that is printed when a check under it fails.
struct FilterCase {
    Inv filter;
    const char* what;
};

TEST_F(InventoryScreen, FiltersAndSorts) {
    // Puts on one wing, so that the EquipmentWear filter below has exactly one record to find.
    const ItemPtr worn = Record(12, 133, 8);
    worn->Use = 1;
    ASSERT_TRUE(Char().SetParts(worn));
    const auto& items = *info->ZyrOnlineData();
    // Reads the slot from the item's table row. The row is dereferenced unchecked, so this is only
    // for records whose item is in the table.
    const auto slotOf = [&](const ItemPtr& r) {
        return items.FindItem(r->ItemType(), r->ItemIndex())->ItemSlot;
    };

    // Default comes last, which also shows that it brings back the stored order after three sorted
    // or narrowed lists.
    for (const FilterCase& c :
         {FilterCase{Inv::Equipment, "Equipment"}, FilterCase{Inv::Consume, "Consume"},
          FilterCase{Inv::EquipmentWear, "EquipmentWear"}, FilterCase{Inv::Default, "Default"}}) {
        SCOPED_TRACE(c.what);
        // An arbitrary selection set before each filter, so that its loss can be seen.
        quor::itemscreens::SetSelectedSlot(7);
        popup->SortInventory(c.filter, true);
        EXPECT_EQ(quor::itemscreens::SelectedSlot(), -1) << "a filter drops the selection";
        const auto& list = popup->SortInvenList();
        switch (c.filter) {
            case Inv::Equipment: {
                // The 114 records fall into 12 wings (0 to 11), 22 weapons (12 to 33) and 80
                // others (from 34).
                ASSERT_EQ(list.size(), 114u) << "57 items of the Sorcerer, two records each";
                for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(list[i]->ItemType(), 12) << "wings first";
                // Of the 22 weapon rows, the first 16 are in table slot 0 and the last 6 in
                // another slot.
                for (std::size_t i = 12; i < 34; ++i)
                    EXPECT_TRUE(UIInventoryPopup::IsWeaponType(list[i]->ItemType()));
                // Within the weapons, table slot 0 first whatever the grade (staffs before shields).
                for (std::size_t i = 12; i < 28; ++i) EXPECT_EQ(slotOf(list[i]), 0) << i;
                for (std::size_t i = 28; i < 34; ++i) EXPECT_NE(slotOf(list[i]), 0) << i;
                for (std::size_t i = 34; i < list.size(); ++i) EXPECT_GE(list[i]->ItemType(), 7);
                // Compares neighbours only. Equal ones are allowed, hence 0 as the limit; for the
                // same type and grade the higher level has to come first.
                for (std::size_t i = 1; i < list.size(); ++i) {
                    const auto &a = *list[i - 1], &b = *list[i];
                    EXPECT_LE(UIInventoryPopup::CompareEquipment(a, b), 0) << i;
                    if (a.ItemType() == b.ItemType() && a.Grade == b.Grade) {
                        EXPECT_GE(a.ItemLevel, b.ItemLevel);
                    }
                }
                break;
            }
            case Inv::Consume: {
                // Books stack by ten: 50 units of each make five records.
                ASSERT_EQ(list.size(), 61u);
                std::vector<int> indexes;
                for (const auto& r : list) indexes.push_back(r->ItemIndex());
                std::vector<int> expected;
                // Adds up to the 61 above: seven books with five records each make 35, then 20
                // materials from 25 down to 6, then the six listed last.
                for (int book = 32; book >= 26; --book) expected.insert(expected.end(), 5, book);
                for (int i = 25; i >= 6; --i) expected.push_back(i);
                for (int i : {1, 0, 3, 2, 5, 4}) expected.push_back(i);
                EXPECT_EQ(indexes, expected);
                break;
            }
            case Inv::EquipmentWear:
                ASSERT_EQ(list.size(), 1u);
                EXPECT_EQ(list[0], worn);
                break;
            default:
                EXPECT_TRUE(list.empty());
                // With no sorted list to compare with, each cell is checked against the inventory
                // at the same index.
                for (UIItemCell* cell : Cells(InventoryList()))
                    EXPECT_EQ(cell->MOBILE_ITEM_DATA(), Char().Inven[static_cast<std::size_t>(cell->Index())])
                        << "never sorted";
                break;
        }
        // Default leaves the list empty and was checked in its own case. For the others the cell's
        // index counts within the list, not within the inventory.
        if (!list.empty()) {
            for (UIItemCell* cell : Cells(InventoryList())) {
                EXPECT_EQ(cell->MOBILE_ITEM_DATA(), list[static_cast<std::size_t>(cell->Index())]);
            }
        }
        EXPECT_EQ(popup->kEnchantButton.Get()->IsEnabled(), c.filter != Inv::Consume);
    }

    // The drop-down offers the three texts and applies the chosen one; deactivation resets it.
    engine::ui::PopupList* drop = popup->popupList_.Get();
    EXPECT_EQ(drop->Items(), (std::vector<std::string>{"All", "Equipment", "Consumables"}));
    ASSERT_TRUE(ui.Press(std::string(kInv) + "/Filter"));
    ASSERT_TRUE(drop->IsOpen());
    // Index 2 is the third entry, "Consumables", and gives the same 61 rows as setting the filter
    // directly.
    ASSERT_TRUE(drop->Select(2));
    EXPECT_EQ(popup->FilterMode(), Inv::Consume);
    EXPECT_EQ(popup->_GetElementCount(), 61);
    // Hiding the screens deactivates the popup, which puts both the drop-down and the filter back.
    inv->HideAll();
    EXPECT_EQ(drop->Value(), "All");
    EXPECT_EQ(popup->FilterMode(), Inv::Default);

    // An empty character: no rows for any filter.
    Char().Inven.clear();
    for (Inv f : {Inv::Default, Inv::Equipment, Inv::Consume}) {
        popup->SortInventory(f, true);
        EXPECT_EQ(popup->_GetElementCount(), 0);
    }
}

TEST_F(InventoryScreen, DetailsShowStatisticsOfTheItemAtItsLevel) {
    popup->SortInventory(Inv::Equipment, true);
    const ItemPtr staff = Record(5, 0, 8);
    Tap(CellOf(staff));
    RunSeconds(0.4);
    auto* detail = inv->GetActiveUI<quor::UIItemDetailInfoPopup>("ItemDetailInfoPopup");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->MOBILE_ITEM_DATA(), staff);
    EXPECT_EQ(quor::itemscreens::SelectedSlot(), staff->InvenNum);
    // The level is appended to the item's name, here "+8".
    EXPECT_EQ(Text(std::string(kDetail) + "/Name"), "Skull Staff+8");
    using O = quor::itemscreens::INFO_OPTION;
    EXPECT_EQ(detail->Options(), (std::vector<O>{O::Grade, O::DamMin, O::DamMax, O::CriticalDamageRate}));
    // The lines: Grade with an empty value, then the values of the level-8 row (19, 28, 2%).
    std::vector<std::pair<std::string, std::string>> lines;
    // Inactive rows are skipped because they show nothing. Each remaining row uses one of two
    // layouts, Normal or List, and the text is read from the visible one.
    for (auto& item : detail->_listInstance.Get()->mListItem) {
        engine::Object* row = item.mRowObject.Get();
        if (!row || !row->ActiveSelf()) continue;
        if (Shown(*row, "Normal"))
            lines.emplace_back(Text(row->Path() + "/Normal"), Text(row->Path() + "/Normal/Value"));
        else
            lines.emplace_back(Text(row->Path() + "/List"), Text(row->Path() + "/List/Value0"));
    }
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>>{
                         {"Grade 1", ""}, {"text 1937", "19"}, {"text 1938", "28"}, {"text 5079", "2%"}}));
    EXPECT_TRUE(ui.IsActive(std::string(kDetail) + "/BtnEquip"));
    EXPECT_EQ(Text(std::string(kDetail) + "/BtnEquip/Label"), "text 1913");
    EXPECT_TRUE(ui.IsActive(std::string(kDetail) + "/BtnStr"));
    EXPECT_FALSE(ui.IsActive(std::string(kDetail) + "/BtnMix")) << "no recipe targets level 8";
    EXPECT_EQ(detail->kItemCell.Get()->MOBILE_ITEM_DATA(), staff);

    // The level-15 staff is a mix target of the Sorcerer's recipe.
    detail->MOBILE_ITEM_DATA(Record(5, 0, 15));
    detail->ShowPopup();
    EXPECT_TRUE(ui.IsActive(std::string(kDetail) + "/BtnMix"));
    EXPECT_EQ(Text(std::string(kDetail) + "/Name"), "Skull Staff+15");

    // A potion: no buttons, its tooltip description instead of statistics.
    detail->MOBILE_ITEM_DATA(Record(17, 4, 0));
    detail->ShowPopup();
    for (const char* b : {"BtnEquip", "BtnStr", "BtnMix"})
        EXPECT_FALSE(ui.IsActive(std::string(kDetail) + "/" + b));
    EXPECT_TRUE(ui.IsActive(std::string(kDetail) + "/Desc"));
    EXPECT_EQ(Text(std::string(kDetail) + "/Desc"), "Restores life.");
    EXPECT_FALSE(ui.IsActive(std::string(kDetail) + "/List"));

    // With the configuration's equip switch off the equip button is hidden.
    quor::AppMgr::Instance()->ConfigData()->EquipmentButton = false;
    detail->MOBILE_ITEM_DATA(staff);
    detail->ShowPopup();
    EXPECT_FALSE(ui.IsActive(std::string(kDetail) + "/BtnEquip"));
}

// Offline the equip button toggles: the record is worn or taken off at once and the lobby model
// is dressed again.
TEST_F(InventoryScreen, WearingAndTakingOffOfflineRedressTheLobbyModel) {
    popup->SortInventory(Inv::Equipment, true);
    const ItemPtr staff = Record(5, 0, 8);
    Tap(CellOf(staff));
    RunSeconds(0.4);
    ASSERT_TRUE(ui.Press(std::string(kDetail) + "/BtnEquip"));
    EXPECT_EQ(staff->Use, 1);
    // Looks through the attachment slots only, which is where a staff is worn.
    const auto worn = [&] {
        for (const auto& p : Char().AttachPart)
            if (p.data == staff) return true;
        return false;
    };
    EXPECT_TRUE(worn());
    // Putting on needs a single call. Taking off, further down, first returns the model to its
    // default and then dresses it again.
    EXPECT_EQ(stageCalls, (std::vector<std::string>{"dress"}));
    RunSeconds(0.4);
    EXPECT_FALSE(inv->GetActiveUI("ItemDetailInfoPopup")) << "the popup closes after the equip button";
    EXPECT_TRUE(Shown(CellOf(staff)->object(), "Equip"));

    // Starts a new record of calls, so the second press is judged alone.
    stageCalls.clear();
    Tap(CellOf(staff));
    RunSeconds(0.4);
    // For a worn record the same button carries text 1917 instead of 1913.
    EXPECT_EQ(Text(std::string(kDetail) + "/BtnEquip/Label"), "text 1917");
    ASSERT_TRUE(ui.Press(std::string(kDetail) + "/BtnEquip"));
    EXPECT_EQ(staff->Use, 0);
    EXPECT_FALSE(worn());
    EXPECT_EQ(stageCalls, (std::vector<std::string>{"default", "dress"}));
    EXPECT_FALSE(Shown(CellOf(staff)->object(), "Equip"));
}

TEST_F(InventoryScreen, DeleteModeMarksUpToTwentyConsumablesAndDeletesLocally) {
    // Fetched while still closed; GetUI finds the popup whether or not it is shown, unlike
    // GetActiveUI.
    auto* del = inv->GetUI<quor::UIDeleteConfirmPopup>("DeleteConfirmPopup");
    ASSERT_TRUE(ui.Press(std::string(kInv) + "/BtnDelete"));
    RunSeconds(0.4);
    ASSERT_TRUE(inv->IsActiveUI("DeleteConfirmPopup"));
    // The button that started delete mode is disabled and changes its caption while the mode
    // lasts.
    EXPECT_FALSE(popup->kDeleteButton.Get()->IsEnabled());
    EXPECT_EQ(Text(std::string(kInv) + "/BtnDelete/Label"), "text 1915");

    // Equipment is covered and refuses the tap.
    popup->SortInventory(Inv::Equipment, true);
    // Any equipment row would do; the last one is taken.
    UIItemCell* armour = Cells(InventoryList()).back();
    EXPECT_TRUE(Shown(armour->object(), "Disable"));
    Tap(armour);
    // The tap neither marks the record nor opens its details.
    EXPECT_TRUE(del->DEL_ITEM_LIST().empty());
    EXPECT_FALSE(inv->GetActiveUI("ItemDetailInfoPopup"));

    // Twenty consumables are marked; the 21st is not.
    popup->SortInventory(Inv::Consume, true);
    // Taken from the cells in their order, so at least 21 must exist for the limit to be tested
    // with one tap too many.
    std::vector<ItemPtr> records;
    for (UIItemCell* c : Cells(InventoryList())) records.push_back(c->MOBILE_ITEM_DATA());
    ASSERT_GE(records.size(), 21u);
    EXPECT_FALSE(Shown(CellOf(records[0])->object(), "Disable"));
    // The last round, i = 20, is the tap that has to be refused: the list stops at 20 and
    // records[20] gets no mark.
    for (int i = 0; i < 21; ++i) Tap(CellOf(records[static_cast<std::size_t>(i)]));
    ASSERT_EQ(del->DEL_ITEM_LIST().size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(Shown(CellOf(records[static_cast<std::size_t>(i)])->object(), "DelSel")) << i;
    EXPECT_FALSE(Shown(CellOf(records[20])->object(), "DelSel"));
    EXPECT_FALSE(del->IsInList(records[20]));
    EXPECT_EQ(del->DEL_ITEM_LIST(), std::vector<ItemPtr>(records.begin(), records.begin() + 20))
        << "marking order";

    // A tap on a marked record unmarks it; a tap on its row in the delete list does the same.
    Tap(CellOf(records[0]));
    EXPECT_EQ(del->DEL_ITEM_LIST().size(), 19u);
    EXPECT_FALSE(Shown(CellOf(records[0])->object(), "DelSel"));
    // Marking again appends the record, so records[0] moves from the front of the delete list to
    // its back.
    Tap(CellOf(records[0]));
    ASSERT_EQ(del->DEL_ITEM_LIST().size(), 20u);
    // This is records[0], the one marked last.
    const ItemPtr last = del->DEL_ITEM_LIST().back();
    UIItemCell* listed = nullptr;
    // Finds the row in the delete popup's own list, which is separate from the inventory list.
    for (UIItemCell* c : Cells(*del->_listInstance.Get()))
        if (c->MOBILE_ITEM_DATA() == last) listed = c;
    Tap(listed);
    EXPECT_FALSE(del->IsInList(last));
    EXPECT_FALSE(Shown(CellOf(last)->object(), "DelSel"));
    // Brings the list back to twenty for the deletion below.
    Tap(CellOf(last));
    ASSERT_EQ(del->DEL_ITEM_LIST().size(), 20u);

    // Confirmation, then the local delete: the records leave, the popup stays open and empty.
    const auto marked = del->DEL_ITEM_LIST();
    const std::size_t before = Char().Inven.size();
    ASSERT_TRUE(ui.Press(std::string(kInv) + "/BtnDeleteConfirm"));
    RunSeconds(0.4);
    auto* yes = inv->GetActiveUI<quor::UIYesNoPopup>("YesNoPopup");
    ASSERT_NE(yes, nullptr);
    // This state tells the shared yes/no popup what its OK button stands for.
    EXPECT_EQ(yes->OKBUTTON_BACKSTATE(), quor::BackState::InventoryDeletePopup);
    ASSERT_TRUE(ui.Press("Inventory UI/InventoryUIManager/YesNoPopup/BtnOK"));
    // The records are gone right after the press, with no answer to wait for.
    EXPECT_EQ(Char().Inven.size(), before - 20);
    for (const auto& r : marked) EXPECT_EQ(std::count(Char().Inven.begin(), Char().Inven.end(), r), 0);
    EXPECT_TRUE(del->DEL_ITEM_LIST().empty());
    EXPECT_TRUE(del->object().ActiveSelf());

    // An empty list asks for nothing: the lobby's message with text 1948.
    ASSERT_TRUE(ui.Press(std::string(kInv) + "/BtnDeleteConfirm"));
    auto* msg = lobby->GetActiveUI<quor::UIInformationPopup>("InformationPopup");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->TEXT_INDEX(), 1948);

    // Closing ends delete mode: the button comes back with its caption, the covers go.
    Tap(Cells(InventoryList()).front());
    ASSERT_TRUE(ui.Press(std::string(kDelete) + "/BtnClose"));
    // The list is emptied at the press itself; the button and its caption are checked only after
    // the popup has had time to close.
    EXPECT_TRUE(del->DEL_ITEM_LIST().empty());
    RunSeconds(0.4);
    EXPECT_TRUE(popup->kDeleteButton.Get()->IsEnabled());
    EXPECT_EQ(Text(std::string(kInv) + "/BtnDelete/Label"), "text 1914");
    // Back to equipment, because only those rows were covered during delete mode.
    popup->SortInventory(Inv::Equipment, true);
    EXPECT_FALSE(Shown(Cells(InventoryList()).back()->object(), "Disable"));
}

TEST_F(InventoryScreen, CloseIsGuardedAndClosesEveryInventoryScreen) {
    popup->SortInventory(Inv::Equipment, true);
    // Opens the details over the inventory, so that one press on the inventory's close button has
    // two screens to close.
    Tap(CellOf(Record(5, 0, 8)));
    RunSeconds(0.4);
    ASSERT_TRUE(ui.Press(std::string(kInv) + "/BtnClose"));
    // The press sets the guard, and it stays set until the popup is activated again.
    EXPECT_TRUE(popup->CloseGuard());
    EXPECT_FALSE(inv->GetActiveUI("ItemDetailInfoPopup"));
    EXPECT_FALSE(inv->GetActiveUI("InventoryPopup"));
    // No value and -1 both count as nothing selected.
    EXPECT_FALSE(quor::itemscreens::SelectedSlot().has_value() && *quor::itemscreens::SelectedSlot() != -1);
    OpenInventory();
    EXPECT_FALSE(popup->CloseGuard()) << "activation clears the guard";
}

TEST_F(InventoryScreen, AMixBookNarrowsTheListToItsCandidatesInTheStageGame) {
    popup->SortInventory(Inv::Consume, true);
    const ItemPtr book = Record(17, 26, 0);
    // In this game mode a tap on a mix book opens the mix popup instead of the details.
    Tap(CellOf(book));
    RunSeconds(0.4);
    auto* mixer = fx->GetActiveUI<quor::UIMixerPopup>("MixerPopup");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->BookItem(), book);
    EXPECT_FALSE(inv->GetActiveUI("ItemDetailInfoPopup"));
    // The Sorcerer's recipe of book 26: the Skull Staff at every level, then material 17/10.
    std::vector<ItemPtr> expected = {Record(5, 0, 15), Record(5, 0, 8)};
    for (const auto& r : Char().Inven)
        if (r->ItemNum == quor::GetItemNum(17, 10)) expected.push_back(r);
    EXPECT_EQ(popup->SortInvenList(), expected);
    EXPECT_EQ(popup->FilterMode(), Inv::Consume) << "the filter stays; only the list is narrowed";

    // With the mix popup open a listed target goes into its target slot.
    Tap(CellOf(Record(5, 0, 15)));
    EXPECT_EQ(mixer->GetReciepeItemData(), Record(5, 0, 15));
    EXPECT_EQ(popup->SortInvenList(), expected);
    EXPECT_NE(mixer->MixTable(), nullptr);

    // In the tower game the same tap shows the book's details.
    fx->HideAll();
    quor::AppMgr::Instance()->ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    // The list was narrowed to the candidates, and the book is not one of them. Sorting again
    // brings its cell back.
    popup->SortInventory(Inv::Consume, true);
    Tap(CellOf(book));
    EXPECT_FALSE(fx->GetActiveUI("MixerPopup"));
    EXPECT_TRUE(inv->GetActiveUI("ItemDetailInfoPopup"));
}

// A scene started by itself offline with the test switch on builds its own test character.
TEST_F(ItemScreensFixture, TheSceneStartedAloneOfflineMakesTheTestCharacter) {
    quor::AppMgr::Instance()->ConfigData()->testSinglePlay = true;
    // The test means something only if no character exists before the scene is built.
    ASSERT_EQ(info->CharData, nullptr);
    quor::InventoryScreenTemplates::BuildScene(world());
    // The character is looked for after one frame has run, not directly after building.
    Frame();
    ASSERT_NE(info->CharData, nullptr);
    EXPECT_EQ(info->CharData->BaseClass, quor::eCLASS_TYPE::CLASS_Sorcerer);
    ASSERT_NE(quor::InventoryUIManager::Instance(), nullptr);
    // GetUI only asks whether a popup is registered; none of these has to be open.
    EXPECT_NE(quor::InventoryUIManager::Instance()->GetUI("YesNoPopup"), nullptr);
    for (const char* name : {"StrPopup", "StrSuccessResultPopup", "StrFailedResultPopup", "MixerPopup",
                             "MixerInventoryPopup", "MixSuccessResultPopup", "MixFailedResultPopup"})
        EXPECT_NE(quor::InventoryEffectUIManager::Instance()->GetUI(name), nullptr) << name;
}

}  // namespace
}  // namespace itemtest

namespace itemtest {
namespace {

// The planner's ready lists put the recommended marks on the cells and the detail popup.
TEST_F(InventoryScreen, ThePlannersReadyItemsCarryTheRecommendedMarks) {
    // The level-8 staff is worn, while its level-15 duplicate stays unworn and must not be
    // recommended.
    const ItemPtr staff = Record(5, 0, 8);
    staff->Use = 1;
    ASSERT_TRUE(Char().SetParts(staff));
    quor::ItemAnalysis* planner = quor::AppMgr::Instance()->ItemAnalysis();
    ASSERT_NE(planner, nullptr);
    planner->SetSources(quor::ItemAnalysis::GameSources(nullptr));
    planner->Create();
    planner->ProcessEnchantAndUpgradeItemInfo(false);
    // An empty list would leave no mark to look for, so the test stops here in that case.
    ASSERT_FALSE(planner->GetEnchantList().empty());
    // Sorting after the planner has run refreshes the cells, so that they show its result.
    popup->SortInventory(Inv::Equipment, true);
    EXPECT_TRUE(Shown(CellOf(staff)->object(), "RecommendEnchant"));
    EXPECT_FALSE(Shown(CellOf(Record(5, 0, 15))->object(), "RecommendEnchant"));
    auto* detail = OpenDetail(staff);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(ui.IsActive(std::string(kDetail) + "/BtnStr/Recommend"));
    // The drop-down's item list is fitted when it opens.
    ASSERT_TRUE(ui.Press(std::string(kInv) + "/Filter"));
    engine::Object* list = popup->popupList_.Get()->ListObject();
    ASSERT_NE(list, nullptr);
    auto* fitter = list->GetComponent<quor::UIAspectRatioFitter>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(fitter->scaleMode, engine::ui::ScaleMode::HeightControlsWidth);
}

// The lobby loads the "Inventory" scene on top of itself; its screens are registered and the
// inventory opens from it.
TEST_F(ItemScreensFixture, TheInventorySceneLoadsAdditively) {
    // The character is made before loading, as the lobby would have one already.
    info->SetupOffline(quor::eCLASS_TYPE::CLASS_Sorcerer);
    quor::AppBootstrap::RegisterScenes(world().scenes());
    ASSERT_TRUE(world().scenes().IsRegistered("Inventory"));
    // Loading is asynchronous, so the manager is looked up only after half a second of frames.
    world().scenes().LoadSceneAsync("Inventory", engine::LoadSceneMode::kAdditive);
    RunSeconds(0.5);
    quor::InventoryUIManager* m = quor::InventoryUIManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->ShowUI("InventoryPopup", 0.0f), nullptr);
    RunSeconds(0.4);
    EXPECT_TRUE(ui.IsActive(kInv));
    // A freshly opened inventory uses the Default filter, so there is one row for each record.
    EXPECT_EQ(m->GetUI<quor::UIInventoryPopup>("InventoryPopup")->_GetElementCount(),
              static_cast<int>(info->CharData->Inven.size()));
}

}  // namespace
}  // namespace itemtest
