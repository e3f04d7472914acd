// The inventory's requests against the loopback game peer: wearing, deleting, enhancing all.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "lobby/ui_str_failed_result_popup.h"
#include "online_fixture.h"

namespace itemtest {
namespace {

using quor::UIItemCell;

// Plays the inventory's requests against a loopback peer. A button press sends a request,
// PumpUntilReceived waits until the peer has it, and Deliver hands a reply to the client and pumps
// until the given condition holds. The tests pin down that online a record changes when the
// server's message arrives, not at the press. The last test exchanges no packets in its body and
// calls the popup's enhance-all directly. Worn searches attachment and body slots for the record
// itself, so a duplicate of the same item does not count.
bool Worn(quor::CharData& c, const ItemPtr& r) {
    for (const auto& p : c.AttachPart)
        if (p.data == r) return true;
    for (const auto& p : c.BodyPart)
        if (p.data == r) return true;
    return false;
}

// Slot, item number and level are copied from the record, so the notice describes it as it already
// stands and only the use flag differs.
Bytes OneRecord(const ItemPtr& r, int use) {
    quor::MobileItemPacketData d{static_cast<uint16_t>(r->InvenNum), static_cast<uint16_t>(r->ItemNum),
                                 static_cast<uint8_t>(r->ItemLevel), 1, static_cast<uint8_t>(use)};
    return FrameOf(Msg<quor::MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE>(), d);
}

TEST_F(OnlineItemScreens, WearingResetsHandsAndShieldThenFollowsTheServersRecords) {
    const ItemPtr shield = Record(6, 14, 8);
    // The starting state is set by hand on both sides, the record's flag and the character's slot,
    // without a message from the server.
    shield->Use = 1;
    ASSERT_TRUE(Char().SetParts(shield));
    ASSERT_TRUE(Worn(Char(), shield));
    const ItemPtr staff = Record(5, 0, 8);
    popup->SortInventory(Inv::Equipment, true);
    Tap(CellOf(staff));
    // Gives the detail popup time to open before its button is pressed.
    RunSeconds(0.4);

    ASSERT_TRUE(ui.Press(std::string(kDetail) + "/BtnEquip"));
    // Both hands and the shield show the default look before anything is answered.
    for (auto part : {quor::eATTACHPART::WEAPON_L, quor::eATTACHPART::WEAPON_R, quor::eATTACHPART::SHIELD}) {
        // A null record with the basic item type means that the slot shows the default look and
        // nothing from the inventory.
        EXPECT_EQ(Char().Attach(part).data, nullptr);
        EXPECT_EQ(Char().Attach(part).ItemType, Char().BasicAttachPart[static_cast<int>(part)].ItemType);
    }
    EXPECT_EQ(staff->Use, 0) << "online the record changes only through the server";
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_WEAR));
    const auto wear = ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_WEAR);
    ASSERT_EQ(wear.size(), 1u);
    // The request names the record by its inventory slot, not by its item number.
    EXPECT_EQ(Read<quor::MSG_E_C_REQ_MOBILE_ITEM_WEAR>(wear[0]).wItemSlotIndex, staff->InvenNum);
    // Clearing the slots at the press does not touch the lobby model; that waits for the notice.
    EXPECT_TRUE(stageCalls.empty());

    // The one-record notice wears it and dresses the lobby model.
    ASSERT_TRUE(Deliver(OneRecord(staff, 1), [&] { return staff->Use == 1; }));
    EXPECT_TRUE(Worn(Char(), staff));
    EXPECT_EQ(stageCalls, (std::vector<std::string>{"dress"}));
    EXPECT_TRUE(Shown(CellOf(staff)->object(), "Equip"));

    // Taken off: back to the default look, the model reset and dressed again.
    ASSERT_TRUE(Deliver(OneRecord(staff, 0), [&] { return staff->Use == 0; }));
    EXPECT_FALSE(Worn(Char(), staff));
    // The list was not cleared since the staff was put on, so the first "dress" is from then and
    // the last two calls are from taking it off.
    EXPECT_EQ(stageCalls, (std::vector<std::string>{"dress", "default", "dress"}));

    // A refused wear shows text 1947 and changes nothing else.
    stageCalls.clear();
    // The calls so far are dropped first, so the empty list below speaks for the refusal alone.
    auto refused = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_WEAR>();
    refused.btResult = 0;
    ASSERT_TRUE(Deliver(FrameOf(refused), [&] { return lobby->GetActiveUI("InformationPopup") != nullptr; }));
    EXPECT_EQ(lobby->GetActiveUI<quor::UIInformationPopup>("InformationPopup")->TEXT_INDEX(), 1947);
    EXPECT_TRUE(stageCalls.empty());
    EXPECT_EQ(staff->Use, 0);
}

TEST_F(OnlineItemScreens, DeleteSendsOneRequestAndRemovesTheRecordsOnlyOnSuccess) {
    auto* del = inv->GetUI<quor::UIDeleteConfirmPopup>("DeleteConfirmPopup");
    ASSERT_TRUE(ui.Press(std::string(kInv) + "/BtnDelete"));
    RunSeconds(0.4);
    popup->SortInventory(Inv::Consume, true);
    std::vector<ItemPtr> chosen;
    // Takes the records of the first three cells; later cells are passed over once three are
    // chosen.
    for (UIItemCell* c : Cells(InventoryList()))
        if (chosen.size() < 3) chosen.push_back(c->MOBILE_ITEM_DATA());
    ASSERT_EQ(chosen.size(), 3u);
    // Tapped third, first, second, so that the order of marking differs from the order on screen
    // and the request can be checked for the former.
    for (const auto& r : {chosen[2], chosen[0], chosen[1]}) Tap(CellOf(r));
    const std::vector<ItemPtr> order = {chosen[2], chosen[0], chosen[1]};
    ASSERT_EQ(del->DEL_ITEM_LIST(), order);

    // Deleting takes two presses: the first opens the question, and OK sends the request. The
    // pause lets the question open in between.
    const auto confirm = [&] {
        ASSERT_TRUE(ui.Press(std::string(kInv) + "/BtnDeleteConfirm"));
        RunSeconds(0.4);
        ASSERT_TRUE(ui.Press("Inventory UI/InventoryUIManager/YesNoPopup/BtnOK"));
    };
    confirm();
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_DESTROY));
    auto sent = ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_DESTROY);
    ASSERT_EQ(sent.size(), 1u);
    // The frame carries all twenty slot entries even though only three are used.
    ASSERT_EQ(sent[0].size(), 49u);
    const auto d = Read<quor::MSG_E_C_REQ_MOBILE_ITEM_DESTROY>(sent[0]);
    EXPECT_EQ(d.btSelectCnt, 3);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(d.wItemSlotIndex[i], order[i]->InvenNum) << i;
    // Unused entries hold 0xFFFF. Zero would not do as a filler, since 0 is itself a slot number.
    for (std::size_t i = 3; i < 20; ++i) EXPECT_EQ(d.wItemSlotIndex[i], 0xFFFF) << i;
    // Sending alone removes nothing: each record is still in the inventory exactly once.
    for (const auto& r : order) EXPECT_EQ(std::count(Char().Inven.begin(), Char().Inven.end(), r), 1);

    // Refused: text 1948, the marks stay.
    auto no = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_DESTROY>();
    no.btResult = 0;
    ASSERT_TRUE(Deliver(FrameOf(no), [&] { return lobby->GetActiveUI("InformationPopup") != nullptr; }));
    EXPECT_EQ(lobby->GetActiveUI<quor::UIInformationPopup>("InformationPopup")->TEXT_INDEX(), 1948);
    // The list survives a refusal in its old order, so the player can retry without marking again.
    EXPECT_EQ(del->DEL_ITEM_LIST(), order);
    for (const auto& r : order) EXPECT_TRUE(Shown(CellOf(r)->object(), "DelSel"));

    // Retried and accepted: the records leave the inventory and the list.
    lobby->HideAll();
    RunSeconds(0.4);  // the confirmation's close clip ends
    confirm();
    // The first request is still among those received, so the wait is for a count of two.
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_DESTROY, 2));
    // Read after the request has gone out and before the answer, so the drop of three can only
    // come from the answer.
    const std::size_t before = Char().Inven.size();
    auto yes = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_DESTROY>();
    yes.btResult = 1;
    ASSERT_TRUE(Deliver(FrameOf(yes), [&] { return Char().Inven.size() == before - 3; }));
    EXPECT_TRUE(del->DEL_ITEM_LIST().empty());
    // The Consume filter listed 61 records; three deleted ones leave 58.
    EXPECT_EQ(popup->_GetElementCount(), 58);
    for (const auto& r : order) EXPECT_EQ(CellOf(r), nullptr);
    // Type 17 throughout shows that the Consume filter is still in force after the deletion.
    for (UIItemCell* c : Cells(InventoryList())) EXPECT_EQ(c->MOBILE_ITEM_DATA()->ItemType(), 17);
}

TEST_F(OnlineItemScreens, EnchantAllSendsOneRequestAndSparklesTheRaisedCells) {
    quor::CharData& c = Char();
    // Leaves just the four records added below, so the outcome depends on nothing else. The
    // arguments are slot, item number, level, count and use flag.
    c.ClearAllEquipment();
    c.ClearAllInven();
    c.AddInventory(0, quor::GetItemNum(5, 0), 3, 1, 0);
    c.AddInventory(1, quor::GetItemNum(12, 133), 2, 1, 0);
    c.AddInventory(2, quor::GetItemNum(17, 6), 0, 50, 0);
    c.AddInventory(3, quor::GetItemNum(17, 8), 0, 50, 0);
    popup->SortInventory(Inv::Default, true);
    popup->Renewal(true);
    EXPECT_TRUE(popup->kRecommendItemEnchantGo.Get()->object().ActiveSelf());

    ASSERT_TRUE(ui.Press(std::string(kInv) + "/BtnEnchantAll"));
    RunSeconds(0.4);
    // The question opens in the lobby's manager, not in the inventory's, hence the other path for
    // its OK button.
    auto* ask = lobby->GetActiveUI<quor::UIYesNoPopup>("YesNoPopup");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->OKBUTTON_BACKSTATE(), quor::BackState::EnchantItemAll);
    EXPECT_EQ(ui.Text("Lobby UI/LobbyUIManager/YesNoPopup/Text"), "text 1981");
    // Copied before OK is pressed, to compare with the backup the press makes.
    const auto oldRecords = c.Inven;
    ASSERT_TRUE(ui.Press("Lobby UI/LobbyUIManager/YesNoPopup/BtnOK"));
    // The backup keeps the records as they were before the request. It is emptied once the answer
    // has been handled, as checked further down.
    EXPECT_EQ(UIItemCell::InvenEnchantBackup(), oldRecords);
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT));
    const auto sent = ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT);
    ASSERT_EQ(sent.size(), 1u);
    // One request covers everything: 0xFFFF stands in place of a single slot.
    EXPECT_EQ(Read<quor::MSG_E_C_REQ_MOBILE_ITEM_ENCHANT>(sent[0]).wItemSlotIndex, 0xFFFF);

    // The answer is a whole inventory in which the staff rose one level.
    quor::CharData after = statetest::MakeChar(quor::eCLASS_TYPE::CLASS_Sorcerer);
    after.AddInventory(0, quor::GetItemNum(5, 0), 4, 1, 0);
    after.AddInventory(1, quor::GetItemNum(12, 133), 2, 1, 0);
    after.AddInventory(2, quor::GetItemNum(17, 6), 0, 47, 0);
    after.AddInventory(3, quor::GetItemNum(17, 8), 0, 50, 0);
    // The inventory already holds four records, so it is the level that ends the wait.
    ASSERT_TRUE(
        Deliver(InventoryNotice(after), [&] { return c.Inven.size() == 4 && c.Inven[0]->ItemLevel == 4; }));
    EXPECT_TRUE(UIItemCell::InvenEnchantBackup().empty());
    UIItemCell* staff = CellOf(c.Inven[0]);
    UIItemCell* wing = CellOf(c.Inven[1]);
    ASSERT_TRUE(staff && wing);
    const auto mark = [](UIItemCell* cell) {
        return cell->object().FindChild("Str")->GetComponent<engine::ui::Texture>()->TextureName();
    };
    EXPECT_EQ(mark(wing), "UI/Icon/Item/iven_slot_mark02.png") << "an unchanged level shows at once";
    EXPECT_FALSE(Shown(wing->object(), "Effect"));
    // The raised cell gets its effect and its new mark over time, so it is checked only after this
    // pause, while the wing must still show no effect.
    RunSeconds(0.85);
    EXPECT_TRUE(Shown(staff->object(), "Effect"));
    EXPECT_EQ(mark(staff), "UI/Icon/Item/iven_slot_mark04.png");
    EXPECT_FALSE(Shown(wing->object(), "Effect"));
}

// The failure texts of enhance-all, and the button under the Consume filter.
TEST_F(ItemScreensFixture, EnchantAllReportsWhyNothingCanBeEnhanced) {
    // This fixture opens nothing by itself; the screens are built and the inventory opened here.
    Build();
    OpenInventory();
    auto* failed = fx->GetUI<quor::UIStrFailedResultPopup>("StrFailedResultPopup");
    // A null title means that no popup is expected at all.
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, int, int>> records;  // item type, index, level, count
        const char* title;
        const char* desc;
    };
    // First a staff at level 15 with plenty of material, then a level-3 staff beside it with only
    // 2 units, then a lone consumable that gives nothing to enhance.
    const std::vector<Case> cases = {
        {"at the maximum", {{5, 0, 15, 1}, {17, 6, 0, 50}}, "text 1918", "text 1945"},
        {"too few materials", {{5, 0, 15, 1}, {5, 0, 3, 1}, {17, 6, 0, 2}}, "text 1918", "text 1943"},
        {"nothing to judge", {{17, 4, 0, 5}}, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Closes the popup of the previous case, which would otherwise pass for this one's.
        fx->HideAll();
        // A marker text: the title check passes only if the popup writes its title anew.
        failed->TitleLabel.Get()->SetText("old");
        quor::CharData& c = Char();
        c.ClearAllEquipment();
        c.ClearAllInven();
        int slot = 0;
        for (auto [t, i, level, count] : k.records)
            c.AddInventory(slot++, quor::GetItemNum(t, i), level, count, 0);
        popup->EnchantItemAll();
        if (!k.title) {
            EXPECT_FALSE(fx->GetActiveUI("StrFailedResultPopup"));
            continue;
        }
        ASSERT_TRUE(fx->GetActiveUI("StrFailedResultPopup"));
        EXPECT_EQ(ui.Text("Inventory UI/InventoryEffectUIManager/StrFailedResultPopup/Title"), k.title);
        EXPECT_EQ(ui.Text("Inventory UI/InventoryEffectUIManager/StrFailedResultPopup/Desc"), k.desc);
        // A failure leaves no backup behind, so no cell waits for an answer.
        EXPECT_TRUE(UIItemCell::InvenEnchantBackup().empty());
    }
    // Press returns false for a button that is disabled.
    popup->SortInventory(Inv::Consume, true);
    EXPECT_FALSE(ui.Press(std::string(kInv) + "/BtnEnchantAll")) << "disabled under the Consume filter";
}

}  // namespace
}  // namespace itemtest
