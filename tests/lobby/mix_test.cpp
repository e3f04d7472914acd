// The mix popup, the material picker and the mix result popups: local mixes seeded, online mixes
// scripted against the loopback game peer.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/ui/button.h"
#include "item_test_helpers.h"
#include "lobby/ui_mix_failed_result_popup.h"
#include "lobby/ui_mix_success_result_popup.h"
#include "lobby/ui_mixer_inventory_popup.h"
#include "lobby/ui_mixer_popup.h"
#include "online_fixture.h"

namespace itemtest {
namespace {

using quor::UIMixerInventoryPopup;
using quor::UIMixerPopup;
constexpr const char* kMixer = "Inventory UI/InventoryEffectUIManager/MixerPopup";
constexpr const char* kMixFailed = "Inventory UI/InventoryEffectUIManager/MixFailedResultPopup";

// Matches type and index at any level and keeps the inventory's order, which the picker checks
// rely on when they compare whole lists. The pointers are the inventory's own records, so a change
// through them changes the inventory.
std::vector<ItemPtr> RecordsOf(quor::CharData& c, int type, int index) {
    std::vector<ItemPtr> out;
    for (const auto& r : c.Inven)
        if (r->ItemNum == quor::GetItemNum(type, index)) out.push_back(r);
    return out;
}

// The level-15 Skull Staff is the Sorcerer's recipe target: book 17/26, 5 units of 17/10, result
// Staff 5 (5/5) at level 0, 70 percent.

using OfflineMix = OfflineItemScreens;

TEST_F(OfflineMix, SucceedsAndFailsLocallyAndTheInventoryHoldsWhatItShould) {
    // The arguments are type, index and level.
    const ItemPtr target = Record(5, 0, 15);
    UIMixerPopup* mixer = OpenMixer(target);
    ASSERT_NE(mixer, nullptr);
    RunSeconds(0.4);
    EXPECT_EQ(mixer->GetReciepeItemData(), target);
    EXPECT_EQ(mixer->MixGrade(), 2) << "book 26 mixes at grade 2";
    // Units held, then units needed: 50 books for a recipe that takes 1.
    EXPECT_EQ(Text(std::string(kMixer) + "/BookNum"), "50/1");
    EXPECT_EQ(Text(std::string(kMixer) + "/RecipeNum"), "1/1");
    EXPECT_EQ(Text(std::string(kMixer) + "/MtrlNum"), "50/5");
    EXPECT_EQ(Text(std::string(kMixer) + "/Explain"), "g2 ready");
    EXPECT_EQ(Text(std::string(kMixer) + "/Rate"), "rate 70%");

    // A draw below 70 succeeds: one book, five materials, the result added and worn, the target kept.
    const std::size_t staffs = RecordsOf(Char(), 5, 5).size();
    // Seeds the generator so that the next draw from 0 to 99 succeeds. It comes right before the
    // press, since any draw in between would use up the chosen value.
    SeedWhere([](engine::Random& r) { return r.Range(0, 100) < 70; });
    ASSERT_TRUE(ui.Press(std::string(kMixer) + "/BtnMix"));
    // 50 books less 1 is 49, and 50 materials less the recipe's 5 is 45.
    EXPECT_EQ(Units(Char(), 17, 26), 49);
    EXPECT_EQ(Units(Char(), 17, 10), 45);
    const auto results = RecordsOf(Char(), 5, 5);
    // The character already owns staffs of this kind, so the count is compared with the one
    // before, and the new staff is then found by its level of 0.
    ASSERT_EQ(results.size(), staffs + 1);
    ItemPtr made;
    for (const auto& r : results)
        if (r->ItemLevel == 0) made = r;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Use, 1);
    EXPECT_NE(std::find(Char().Inven.begin(), Char().Inven.end(), target), Char().Inven.end());
    EXPECT_FALSE(mixer->IsClicked()) << "the local mix sets no click lock";
    EXPECT_FALSE(mixer->CanIClick()) << "but its animation refuses slot taps";
    // Long enough for the mixing animation, after which the result popup opens.
    RunSeconds(1.6);
    ASSERT_TRUE(fx->GetActiveUI("MixSuccessResultPopup"));
    auto* success = fx->GetUI<quor::UIMixSuccessResultPopup>("MixSuccessResultPopup");
    EXPECT_EQ(success->kIconCell_.Get()->MOBILE_ITEM_DATA()->ItemNum, quor::GetItemNum(5, 5));
    ASSERT_TRUE(ui.Press("Inventory UI/InventoryEffectUIManager/MixSuccessResultPopup/BtnConfirm"));
    RunSeconds(0.4);
    EXPECT_FALSE(fx->GetActiveUI("MixerPopup")) << "confirming closes the mix popup as well";

    // A draw of 70 or more fails: one book, and each material loses TargetItemCount (1) units.
    mixer = OpenMixer(target);
    ASSERT_NE(mixer, nullptr);
    RunSeconds(0.4);
    SeedWhere([](engine::Random& r) { return r.Range(0, 100) >= 70; });
    ASSERT_TRUE(ui.Press(std::string(kMixer) + "/BtnMix"));
    // Continues from the success: 49 books less 1 is 48, and 45 materials less 1, not 5, is 44.
    EXPECT_EQ(Units(Char(), 17, 26), 48);
    EXPECT_EQ(Units(Char(), 17, 10), 44);
    EXPECT_EQ(RecordsOf(Char(), 5, 5).size(), staffs + 1);
    RunSeconds(1.6);
    ASSERT_TRUE(fx->GetActiveUI("MixFailedResultPopup"));
    EXPECT_EQ(Text(std::string(kMixFailed) + "/Result"), "text 1934");
    EXPECT_EQ(Text(std::string(kMixFailed) + "/Desc"), "text 1935");
    ASSERT_TRUE(ui.Press(std::string(kMixFailed) + "/BtnConfirm"));
    RunSeconds(0.4);
    EXPECT_FALSE(fx->GetActiveUI("MixerPopup"));
}

// Book 27's recipe for Wing 133 takes 5 of 17/10 and 3 of 17/11; a failure takes TargetItemCount
// (1) of each and always one book.
TEST_F(OfflineMix, ALocalFailureTakesTargetItemCountOfEveryMaterialAndOneBook) {
    const ItemPtr wing = Record(12, 133, 15);
    UIMixerPopup* mixer = OpenMixer(wing);
    ASSERT_NE(mixer, nullptr);
    RunSeconds(0.4);
    EXPECT_EQ(mixer->MixGrade(), 3);
    SeedWhere([](engine::Random& r) { return r.Range(0, 100) >= 70; });
    ASSERT_TRUE(ui.Press(std::string(kMixer) + "/BtnMix"));
    // Each count starts at 50 and loses one unit, although the recipe asks for 5 and 3 of the
    // materials.
    EXPECT_EQ(Units(Char(), 17, 27), 49);
    EXPECT_EQ(Units(Char(), 17, 10), 49);
    EXPECT_EQ(Units(Char(), 17, 11), 49);
    EXPECT_EQ(Units(Char(), 17, 26), 50) << "other books are untouched";
    EXPECT_NE(std::find(Char().Inven.begin(), Char().Inven.end(), wing), Char().Inven.end());
    // After a mix each record's InvenNum must still equal its position, because online requests
    // name items by that number.
    for (int i = 0; i < static_cast<int>(Char().Inven.size()); ++i)
        EXPECT_EQ(Char().Inven[static_cast<std::size_t>(i)]->InvenNum, i);

    // A success takes each material's own count.
    RunSeconds(1.6);
    // Clears the result popup of the failed mix before the mix popup is opened again.
    fx->HideAll();
    mixer = OpenMixer(wing);
    ASSERT_NE(mixer, nullptr);
    RunSeconds(0.4);
    SeedWhere([](engine::Random& r) { return r.Range(0, 100) < 70; });
    ASSERT_TRUE(ui.Press(std::string(kMixer) + "/BtnMix"));
    // From 49 of each: one book leaves 48, five of 17/10 leave 44 and three of 17/11 leave 46.
    EXPECT_EQ(Units(Char(), 17, 27), 48);
    EXPECT_EQ(Units(Char(), 17, 10), 44);
    EXPECT_EQ(Units(Char(), 17, 11), 46);
}

TEST_F(OfflineMix, TooFewMaterialsShowTheNoMixNotice) {
    const ItemPtr target = Record(5, 0, 15);
    // Four units are one short of the five the recipe takes.
    for (const auto& r : RecordsOf(Char(), 17, 10)) r->ItemCount = 4;
    OpenDetail(target);
    // Presses the button in the detail popup directly, since the mix popup is expected not to
    // open.
    ASSERT_TRUE(ui.Press(std::string(kDetail) + "/BtnMix"));
    EXPECT_FALSE(fx->GetActiveUI("MixerPopup"));
    EXPECT_EQ(Text("Inventory UI/InventoryEffectUIManager/StrFailedResultPopup/Title"), "text 1950");
    EXPECT_EQ(Text("Inventory UI/InventoryEffectUIManager/StrFailedResultPopup/Desc"), "text 1962");
}

// Offline the mix button stays live while the mixing animation plays; a second press sees the
// inventory the first one left.
TEST_F(OfflineMix, ASecondPressDuringTheAnimationMixesOnlyFromWhatIsStillHeld) {
    const ItemPtr target = Record(5, 0, 15);
    // A record with a count of 0 or less still counts as one unit, so the loss of an item that
    // does not stack also shows.
    const auto unitsOfEveryItem = [this] {
        std::map<int, int> units;
        for (const auto& r : Char().Inven) units[r->ItemNum] += r->ItemCount > 0 ? r->ItemCount : 1;
        return units;
    };
    struct Case {
        const char* what;
        int books;
        std::vector<int> materialRecords;  // the units of each record of the material
        bool refusedNotice;                // the notice of too few materials opens
    };
    // Copies, because the loop erases the real records from the inventory and needs a template for
    // each case.
    const auto bookProto = std::make_shared<quor::MobileItemData>(*RecordsOf(Char(), 17, 26).at(0));
    const auto mtrlProto = std::make_shared<quor::MobileItemData>(*RecordsOf(Char(), 17, 10).at(0));
    // In the first case 1 book and 10 materials become 0 and 5, so the second press lacks a book
    // and opens no notice. In the second, 2 books and five single units become 1 and 0, so it
    // lacks materials and the notice opens.
    for (const Case& c :
         {Case{"the last book went", 1, {10}, false}, Case{"the materials went", 2, {1, 1, 1, 1, 1}, true}}) {
        SCOPED_TRACE(c.what);
        fx->HideAll();
        RunSeconds(0.4);
        // One record of the book and the material's records, with the units the case gives.
        for (const auto& [proto, units] :
             {std::pair{bookProto, std::vector{c.books}}, std::pair{mtrlProto, c.materialRecords}}) {
            std::erase_if(Char().Inven, [&](const ItemPtr& r) { return r->ItemNum == proto->ItemNum; });
            for (int n : units) {
                Char().Inven.push_back(std::make_shared<quor::MobileItemData>(*proto));
                Char().Inven.back()->ItemCount = n;
            }
        }
        // Records were erased and appended by hand, so the inventory is put in order before the
        // mix popup reads it.
        Char().ReSortInven();
        UIMixerPopup* mixer = OpenMixer(target);
        ASSERT_NE(mixer, nullptr);
        RunSeconds(0.4);
        SeedWhere([](engine::Random& r) { return r.Range(0, 100) < 70; });
        ASSERT_TRUE(ui.Press(std::string(kMixer) + "/BtnMix"));
        // Taken after the first mix, so its cost and its result are part of the baseline and only
        // the second press can cause a difference.
        const auto afterFirst = unitsOfEveryItem();
        const std::size_t staffs = RecordsOf(Char(), 5, 5).size();

        // Seeded for success again, so an unlucky draw cannot hide a staff made from nothing.
        SeedWhere([](engine::Random& r) { return r.Range(0, 100) < 70; });
        // The result of the press is ignored; what counts is that the inventory stays the same.
        ui.Press(std::string(kMixer) + "/BtnMix");
        RunSeconds(0.4);
        EXPECT_EQ(unitsOfEveryItem(), afterFirst) << "no other item lost a unit";
        EXPECT_EQ(RecordsOf(Char(), 5, 5).size(), staffs) << "no result came free";
        // MixFailedPopup is the notice of missing materials, a different popup from
        // MixFailedResultPopup, which reports a failed draw.
        EXPECT_EQ(fx->IsActiveUI("MixFailedPopup"), c.refusedNotice);
        if (c.refusedNotice) {
            EXPECT_EQ(Text("Inventory UI/InventoryEffectUIManager/MixFailedPopup/Title"), "text 1931");
        }
        // Lets the first mix's animation end before the next case closes the popups.
        RunSeconds(1.6);
    }
}

TEST_F(OfflineMix, ThePickerOffersOnlyValidCandidatesAndReleasesTheLock) {
    const ItemPtr target = Record(5, 0, 15);
    UIMixerPopup* mixer = OpenMixer(target);
    ASSERT_NE(mixer, nullptr);
    RunSeconds(0.4);
    auto* picker = fx->GetUI<UIMixerInventoryPopup>("MixerInventoryPopup");

    // The expected list is a function, so it is worked out from the inventory at the moment of the
    // check.
    struct Slot {
        const char* cell;
        std::function<std::vector<ItemPtr>()> expected;
    };
    const std::vector<Slot> slots = {
        {"Book",
         [&] {
             std::vector<ItemPtr> books;
             for (const auto& r : Char().Inven)
                 if (r->ItemType() == 17 && r->ItemIndex() >= 26 && r->ItemIndex() <= 32) books.push_back(r);
             return books;
         }},
        // Book 26's Sorcerer recipe targets the Skull Staff at level 15 only.
        {"Target", [&] { return std::vector<ItemPtr>{target}; }},
        // The staff's recipe takes 17/10 at any level.
        {"Mtrl", [&] { return RecordsOf(Char(), 17, 10); }},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.cell);
        // Sends the slot the same message as a tap, which opens the picker for that slot.
        mixer->object().FindChild(s.cell)->SendMessage("OnClickItem");
        RunSeconds(0.4);
        ASSERT_TRUE(fx->GetActiveUI("MixerInventoryPopup"));
        EXPECT_TRUE(mixer->IsClicked()) << "the mix popup is locked while the picker is open";
        EXPECT_FALSE(mixer->kCloseButton.Get()->IsEnabled());
        EXPECT_EQ(picker->SortInvenList(), s.expected());
        // Locked: the mix button and the close button do nothing.
        const int books = Units(Char(), 17, 26);
        // The press itself succeeds, because the button is still there; the lock makes its handler
        // do nothing, as the unchanged book count shows.
        ASSERT_TRUE(ui.Press(std::string(kMixer) + "/BtnMix"));
        EXPECT_EQ(Units(Char(), 17, 26), books);
        ASSERT_TRUE(ui.Press("Inventory UI/InventoryEffectUIManager/MixerInventoryPopup/BtnClose"));
        EXPECT_FALSE(mixer->IsClicked()) << "closing the picker releases the lock";
        EXPECT_TRUE(mixer->kCloseButton.Get()->IsEnabled());
        RunSeconds(0.4);
    }

    // Picking a book from the list hands it to the mix popup and closes the picker.
    mixer->object().FindChild("Book")->SendMessage("OnClickItem");
    RunSeconds(0.4);
    const ItemPtr book27 = RecordsOf(Char(), 17, 27).front();
    // Calls the handler of a list entry directly, with the record the entry would stand for.
    picker->OnClickMixerItem(book27);
    EXPECT_EQ(mixer->BookItem(), book27);
    EXPECT_EQ(mixer->GET_MIX_BOOK_INDEX(), 27);
    EXPECT_FALSE(mixer->IsClicked());
    // The old target belonged to book 26's recipe and does not fit book 27.
    EXPECT_EQ(mixer->GetReciepeItemData(), nullptr) << "a new book empties the target";
    // Book 27's Sorcerer recipe targets Wing 133 at level 15, with materials 17/10 and 17/11.
    mixer->object().FindChild("Target")->SendMessage("OnClickItem");
    RunSeconds(0.4);
    const ItemPtr wing = Record(12, 133, 15);
    EXPECT_EQ(picker->SortInvenList(), std::vector<ItemPtr>{wing});
    picker->OnClickMixerItem(wing);
    EXPECT_EQ(mixer->GetReciepeItemData(), wing);
    // Choosing the target fills the material slot by itself with the recipe's first material,
    // 17/10.
    EXPECT_EQ(mixer->MtrlList(), RecordsOf(Char(), 17, 10)) << "the first material of the new target";
    RunSeconds(0.4);
    mixer->object().FindChild("Mtrl")->SendMessage("OnClickItem");
    RunSeconds(0.4);
    // The picker lists materials in the recipe's order, so 17/10 comes before 17/11 in the
    // expected list.
    std::vector<ItemPtr> both = RecordsOf(Char(), 17, 10);
    for (const auto& r : RecordsOf(Char(), 17, 11)) both.push_back(r);
    EXPECT_EQ(picker->SortInvenList(), both);
    picker->OnClickMixerItem(RecordsOf(Char(), 17, 11).front());
    // The slot was filled when the target was chosen, so picking 17/11 changes nothing.
    EXPECT_EQ(mixer->MtrlList(), RecordsOf(Char(), 17, 10)) << "a material only goes into an empty slot";
}

using OnlineMix = OnlineItemScreens;

// One server answer and the texts it should show. A null resultText marks success, which opens the
// other popup; an empty descText means that the description must be blank.
struct MixAnswer {
    int result;
    const char* resultText;
    const char* descText;
};

TEST_F(OnlineMix, TheAnswersAreShownAndTheInventoryFollowsTheServer) {
    const ItemPtr target = Record(5, 0, 15);
    // The success, result 1, comes last, so that the inventory notice after the loop follows it as
    // it would in play.
    for (const MixAnswer& k :
         {MixAnswer{0, "text 1934", "text 1935"}, MixAnswer{2, "text 1931", ""},
          MixAnswer{3, "text 1951", ""}, MixAnswer{255, "text 1946", ""}, MixAnswer{1, nullptr, nullptr}}) {
        SCOPED_TRACE(k.result);
        fx->HideAll();
        UIMixerPopup* mixer = OpenMixer(target);
        ASSERT_NE(mixer, nullptr);
        RunSeconds(0.4);
        // Requests from earlier cases stay in the list, so the wait is for one more than before.
        const std::size_t before = ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_UPGRADE).size();
        ASSERT_TRUE(ui.Press(std::string(kMixer) + "/BtnMix"));
        // Unlike the offline mix, the online one locks the popup at once and holds the lock until
        // the answer has been played.
        EXPECT_TRUE(mixer->IsClicked());
        EXPECT_FALSE(mixer->kCloseButton.Get()->IsEnabled()) << "closed until the answer's animation ends";
        ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_UPGRADE, before + 1));
        const auto req = Read<quor::MSG_E_C_REQ_MOBILE_ITEM_UPGRADE>(
            ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_UPGRADE).back());
        // The request names the book and the target by their inventory positions, not by item
        // number.
        EXPECT_EQ(req.wMixerSlotIndex, mixer->BookItem()->InvenNum);
        EXPECT_EQ(req.wItemSlotIndex, target->InvenNum);
        EXPECT_EQ(Units(Char(), 17, 26), 50) << "nothing changes before the server says so";

        auto answer = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_UPGRADE>();
        answer.btResult = static_cast<uint8_t>(k.result);
        const char* shown = k.resultText ? "MixFailedResultPopup" : "MixSuccessResultPopup";
        // Waits for the popup that fits this answer, so the wrong popup fails here.
        ASSERT_TRUE(Deliver(FrameOf(answer), [&] { return fx->GetActiveUI(shown) != nullptr; }));
        if (k.resultText) {
            EXPECT_EQ(Text(std::string(kMixFailed) + "/Result"), k.resultText);
            EXPECT_EQ(Text(std::string(kMixFailed) + "/Desc"), k.descText);
        }
        // This answer closes the mix popup as well, so there is no lock release to wait for.
        if (k.result == 255) {
            RunSeconds(0.4);
            EXPECT_FALSE(fx->GetActiveUI("MixerPopup"));
            continue;
        }
        // The lock outlasts the answer: it is released only when the animation ends, so messages
        // and frames are pumped until then.
        ASSERT_TRUE(Pump([&] { return !mixer->IsClicked(); }));
        EXPECT_TRUE(mixer->kCloseButton.Get()->IsEnabled());
    }

    // The server's inventory notice after the success: the popup's items follow it exactly.
    quor::CharData after = statetest::MakeChar(quor::eCLASS_TYPE::CLASS_Sorcerer);
    // The arguments are position, item number, level, units and worn flag. The server's 9 books
    // differ from the 49 that a local count would give, so the check shows whose number is used.
    after.AddInventory(0, quor::GetItemNum(17, 26), 0, 9, 0);
    after.AddInventory(1, quor::GetItemNum(17, 10), 0, 45, 0);
    after.AddInventory(2, quor::GetItemNum(5, 0), 15, 1, 0);
    after.AddInventory(3, quor::GetItemNum(5, 5), 0, 1, 1);
    // Four records is the size of the server's list, so the wait ends once the old inventory has
    // been replaced, not added to.
    ASSERT_TRUE(Deliver(InventoryNotice(after), [&] { return Char().Inven.size() == 4; }));
    EXPECT_EQ(Units(Char(), 17, 26), 9);
    EXPECT_EQ(Units(Char(), 17, 10), 45);
    EXPECT_EQ(RecordsOf(Char(), 5, 5).size(), 1u);
    EXPECT_EQ(RecordsOf(Char(), 5, 5)[0]->Use, 1);
}

}  // namespace
}  // namespace itemtest
