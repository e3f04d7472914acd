// The enhancement popup and its result popups: online answers, the local enhancement, the rule.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random.h"
#include "item_test_helpers.h"
#include "lobby/ui_item_option_label.h"
#include "lobby/ui_str_failed_result_popup.h"
#include "lobby/ui_str_popup.h"
#include "online_fixture.h"

namespace itemtest {
namespace {

using quor::UIStrPopup;
constexpr const char* kStr = "Inventory UI/InventoryEffectUIManager/StrPopup";
constexpr const char* kFailed = "Inventory UI/InventoryEffectUIManager/StrFailedResultPopup";

// The shown value texts of the enhancement popup's statistic lines.
std::vector<std::vector<std::string>> Lines(UIStrPopup& s, testsupport::UiDriver& ui) {
    std::vector<std::vector<std::string>> out;
    for (auto& item : s._listInstance.Get()->mListItem) {
        engine::Object* row = item.mRowObject.Get();
        // Hidden rows stay in the list, so they are skipped here instead of being read as empty
        // lines.
        if (!row || !row->ActiveSelf()) continue;
        // The label comes first, then the values that are visible: {"text 1937", "19"} before an
        // enhancement, {"text 1937", "19", "+2"} after it.
        std::vector<std::string> line = {ui.Text(row->Path() + "/List").value_or("")};
        for (const char* v : {"Value0", "Value1"})
            if (engine::Object* o = row->FindChild(std::string("List/") + v); o && o->ActiveSelf())
                line.push_back(ui.Text(o->Path()).value_or(""));
        out.push_back(line);
    }
    return out;
}

using OnlineEnhance = OnlineItemScreens;

using OfflineEnhance = OfflineItemScreens;

struct AnswerCase {
    int result;
    const char* desc;  // nullptr: the success
};

// Runs one full exchange for each answer: open the popup, press, wait for the request, deliver the
// answer, then check the popup shown and the record. The success comes last and has its own
// branch, which ends with continue.
TEST_F(OnlineEnhance, EveryAnswerIsShownByItsPopupWithTheRecordRightAfterIt) {
    const ItemPtr staff = Record(5, 0, 8);
    const ItemPtr material = Record(17, 6, 0);
    // Counts the requests over all cases, since the server's list of received packets keeps
    // growing through the loop.
    std::size_t sent = 0;
    for (const AnswerCase& k :
         {AnswerCase{0, "text 1947"}, AnswerCase{2, "text 1943"}, AnswerCase{3, "text 1943"},
          AnswerCase{255, "text 1946"}, AnswerCase{1, nullptr}}) {
        SCOPED_TRACE(k.result);
        fx->HideAll();
        // Puts the level back by hand, so that each case starts from the same values whatever the
        // one before it did.
        staff->ItemLevel = 8;
        UIStrPopup* str = OpenStr(staff);
        ASSERT_NE(str, nullptr);
        EXPECT_EQ(Text(std::string(kStr) + "/RecipeNum"), "1/1");
        // Units held, then units needed: 50 in the bag, 3 for this level.
        EXPECT_EQ(Text(std::string(kStr) + "/MtrlNum"), "50/3");
        EXPECT_EQ(popup->SortInvenList(), (std::vector<ItemPtr>{staff, material}))
            << "the item and its materials";
        EXPECT_EQ(Lines(*str, ui), (std::vector<std::vector<std::string>>{
                                       {"text 1937", "19"}, {"text 1938", "28"}, {"text 5079", "2%"}}));

        ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnStr"));
        ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnStr"));  // a second press sends nothing
        ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT, ++sent));
        // Leaves time for a wrongly sent second request to arrive; the exact count below would
        // then fail.
        RunSeconds(0.1);
        const auto requests = ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT);
        ASSERT_EQ(requests.size(), sent);
        // The request names the item by its inventory slot, so the slot must be that of the record
        // shown.
        EXPECT_EQ(Read<quor::MSG_E_C_REQ_MOBILE_ITEM_ENCHANT>(requests.back()).wItemSlotIndex,
                  staff->InvenNum);

        auto answer = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_ENCHANT>();
        answer.btResult = static_cast<uint8_t>(k.result);
        // Level 9 is sent with the refusals too, so the check that the record stays at 8 shows
        // that a refusal's level is ignored.
        answer.btResultLevel = 9;
        if (!k.desc) {
            ASSERT_TRUE(
                Deliver(FrameOf(answer), [&] { return str->STATE() == UIStrPopup::eStrPopupState::Result; }));
            // The record takes the level given in the answer; the client does not work it out
            // itself.
            EXPECT_EQ(staff->ItemLevel, 9);
            EXPECT_TRUE(ui.IsActive(std::string(kStr) + "/BtnConfirm"));
            EXPECT_FALSE(ui.IsActive(std::string(kStr) + "/BtnStr"));
            EXPECT_FALSE(ui.IsActive(std::string(kStr) + "/MtrlNum"));
            // Old values and the change to the level-9 row (21, 31, 2%).
            EXPECT_EQ(Lines(*str, ui),
                      (std::vector<std::vector<std::string>>{
                          {"text 1937", "19", "+2"}, {"text 1938", "28", "+3"}, {"text 5079", "2%", ""}}));
            // Confirm prepares the next enhancement of the same item at its new level.
            ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnConfirm"));
            EXPECT_EQ(str->STATE(), UIStrPopup::eStrPopupState::Str);
            EXPECT_EQ(str->GetReciepeItemData(), staff);
            EXPECT_EQ(Lines(*str, ui)[0], (std::vector<std::string>{"text 1937", "21"}));
            continue;
        }
        ASSERT_TRUE(
            Deliver(FrameOf(answer), [&] { return fx->GetActiveUI("StrFailedResultPopup") != nullptr; }));
        // Lets the change from one popup to the other finish before the enhancement popup is
        // checked to be gone.
        RunSeconds(0.4);
        EXPECT_FALSE(fx->GetActiveUI("StrPopup"));
        EXPECT_EQ(Text(std::string(kFailed) + "/Desc"), k.desc);
        EXPECT_EQ(staff->ItemLevel, 8) << "a refusal changes no record";
    }

    // At the maximum level the entry is closed: the failure popup with 1918 and 1945.
    fx->HideAll();
    const ItemPtr top = Record(5, 0, 15);
    // The popup is not opened at all here, unlike the refusals above, which come after a press.
    EXPECT_EQ(OpenStr(top), nullptr);
    EXPECT_TRUE(fx->GetActiveUI("StrFailedResultPopup"));
    EXPECT_EQ(Text(std::string(kFailed) + "/Title"), "text 1918");
    EXPECT_EQ(Text(std::string(kFailed) + "/Desc"), "text 1945");
}

TEST_F(OfflineEnhance, LocalEnhancementRaisesOneOrTwoLevelsAndUsesTheRowsCount) {
    const ItemPtr staff = Record(5, 0, 8);
    staff->ItemLevel = 14;
    UIStrPopup* str = OpenStr(staff);
    ASSERT_NE(str, nullptr);
    // Picks a seed whose draw gives 2, so 14 becomes 16. It is set right before the press, because
    // another draw in between would shift the result.
    SeedWhere([](engine::Random& r) { return r.Range(1, 3) == 2; });
    ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnStr"));
    // The level and the materials change at the press itself; the clip and the result view only
    // follow.
    EXPECT_EQ(staff->ItemLevel, 16) << "one level below the maximum can end one above it";
    EXPECT_EQ(Units(Char(), 17, 6), 47);
    ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnClose"));
    RunSeconds(0.3);
    EXPECT_TRUE(fx->GetActiveUI("StrPopup")) << "closing is refused while the enhance clip plays";
    // Together with the 0.3 s above, 1.4 s have passed since the press, enough for the clip to end
    // and the result to show.
    RunSeconds(1.1);
    EXPECT_EQ(str->STATE(), UIStrPopup::eStrPopupState::Result);
    ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnConfirm"));
    RunSeconds(0.4);
    EXPECT_FALSE(fx->GetActiveUI("StrPopup")) << "at the maximum confirm closes the popup";

    // One level up from 8: the next enhancement is prepared with the new level and counters.
    const ItemPtr other = Record(5, 0, 15);
    // Set before the popup opens, which reads the level to choose the row and the counters.
    other->ItemLevel = 8;
    str = OpenStr(other);
    ASSERT_NE(str, nullptr);
    SeedWhere([](engine::Random& r) { return r.Range(1, 3) == 1; });
    ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnStr"));
    EXPECT_EQ(other->ItemLevel, 9);
    // The 47 units left by the first enhancement less 3 for this one.
    EXPECT_EQ(Units(Char(), 17, 6), 44);
    RunSeconds(1.1);
    ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnConfirm"));
    // Level 9 is below the maximum, so confirm stays in the popup, unlike the case above.
    EXPECT_TRUE(fx->GetActiveUI("StrPopup"));
    EXPECT_EQ(Text(std::string(kStr) + "/MtrlNum"), "44/3");
    EXPECT_EQ(str->GetReciepeItemData(), other);
}

struct RuleCase {
    quor::eGameType game;
    std::vector<int> stacks;  // material stacks (0: a record of count 0)
    int level;
    // Expected from both forms of CanStr: the one given an item and the one that looks through the
    // inventory.
    UIStrPopup::ReceipeResult expected;
};

TEST_F(ItemScreensFixture, TheTowerNeedsAQuarterOfTheLevelMoreButRemovesOnlyTheRowsCount) {
    Build();
    using R = UIStrPopup::ReceipeResult;
    using G = quor::eGameType;
    // Count 3: the tower adds level x 0.25 rounded half away from zero (level 10: +3, level 2: +1).
    const std::vector<RuleCase> cases = {
        {G::DivazudeDevud, {3, 1, 0}, 10, R::NotEnoughRecipe},
        {G::DivazudeDevud, {3, 1, 0, 1}, 10, R::Success},
        {G::ZyrQira2, {3, 1, 0}, 10, R::Success},
        {G::DivazudeDevud, {3}, 2, R::NotEnoughRecipe},
        {G::DivazudeDevud, {3}, 1, R::Success},
        {G::ZyrQira2, {}, 15, R::AlreadyMaxStr},
        {G::ZyrQira2, {2}, 0, R::NotEnoughRecipe},
    };
    quor::CharData& c = Char();
    for (const RuleCase& k : cases) {
        // The game type is global configuration and keeps the last case's value after the loop, so
        // the tower is set again further down.
        quor::AppMgr::Instance()->ConfigData()->GameType = k.game;
        // Each case builds its inventory from nothing, so that no units of the case before are
        // counted.
        c.ClearAllEquipment();
        c.ClearAllInven();
        c.AddInventory(0, quor::GetItemNum(5, 0), k.level, 1, 0);
        int slot = 1;
        for (int n : k.stacks) c.AddInventory(slot++, quor::GetItemNum(17, 6), 0, n, 0);
        EXPECT_EQ(UIStrPopup::CanStr(5, 0, *c.Inven[0]), k.expected) << k.level << " " << k.stacks.size();
        // The inventory holds a single enhanceable item, so judging the whole inventory must give
        // that item's result.
        EXPECT_EQ(UIStrPopup::CanStr(), k.expected);
    }
    // Potions and scrolls alone: nothing to judge.
    c.ClearAllInven();
    c.AddInventory(0, quor::GetItemNum(17, 4), 0, 5, 0);
    EXPECT_EQ(UIStrPopup::CanStr(), R::Fail);

    // A local tower enhancement at level 10 with 3 + 1 + 1 + 1 units removes only 3.
    quor::AppMgr::Instance()->ConfigData()->GameType = G::DivazudeDevud;
    c.ClearAllInven();
    c.AddInventory(0, quor::GetItemNum(5, 0), 10, 1, 0);
    // Slots are filled from 0 without gaps, so the current size is the next free slot.
    for (int n : {3, 1, 0, 1})
        c.AddInventory(static_cast<int>(c.Inven.size()), quor::GetItemNum(17, 6), 0, n, 0);
    OpenInventory();
    auto* detail = OpenDetail(c.Inven[0]);
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(ui.Press(std::string(kDetail) + "/BtnStr"));
    RunSeconds(0.4);
    // Both numbers show the tower rule: 3 + 1 + 1 + 1 units held, 3 + 3 needed.
    EXPECT_EQ(Text(std::string(kStr) + "/MtrlNum"), "6/6");
    ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnStr"));
    // The draw is not seeded here, so one or two levels are gained and 11 is the least.
    EXPECT_GE(c.Inven[0]->ItemLevel, 11);
    // 6 held less the row's 3; the tower's extra 3 must be owned but are not used up.
    EXPECT_EQ(Units(c, 17, 6), 3);

    // Too few: the failure popup with 1943 only, and the enhancement popup closes.
    fx->HideAll();
    c.ClearAllInven();
    c.AddInventory(0, quor::GetItemNum(5, 0), 10, 1, 0);
    // One unit short of the 6 that the tower asks for at level 10.
    c.AddInventory(1, quor::GetItemNum(17, 6), 0, 5, 0);
    // The inventory was rebuilt, so the detail popup must be given the new record before it is
    // shown again.
    detail->MOBILE_ITEM_DATA(c.Inven[0]);
    detail->ShowPopup();
    // A marker title: finding it unchanged at the end shows that this failure sets the description
    // alone.
    fx->GetUI<quor::UIStrFailedResultPopup>("StrFailedResultPopup")->SetTitle("kept");
    ASSERT_TRUE(ui.Press(std::string(kDetail) + "/BtnStr"));
    RunSeconds(0.4);
    // The enhancement popup opens despite the shortage; the rule refuses only at this press.
    ASSERT_TRUE(ui.Press(std::string(kStr) + "/BtnStr"));
    RunSeconds(0.4);
    EXPECT_FALSE(fx->GetActiveUI("StrPopup"));
    EXPECT_EQ(Text(std::string(kFailed) + "/Desc"), "text 1943");
    EXPECT_EQ(Text(std::string(kFailed) + "/Title"), "kept");
    // The refusal comes before the local enhancement changes anything, so the level is still 10.
    EXPECT_EQ(c.Inven[0]->ItemLevel, 10);
}

// A gain carries a plus sign and no change gives an empty text, not "+0". Percent texts read as 0
// on both sides, so their difference is empty too, as in the "2%" line of the online success.
TEST(StrPopupChange, IsReadFromTheTwoFormattedTexts) {
    EXPECT_EQ(UIStrPopup::ChangeText("10", "12"), "+2");
    EXPECT_EQ(UIStrPopup::ChangeText("12", "10"), "-2");
    EXPECT_EQ(UIStrPopup::ChangeText("10", "10"), "");
    EXPECT_EQ(UIStrPopup::ChangeText("10%", "12%"), "") << "a text that is not a plain integer reads as 0";
}

}  // namespace
}  // namespace itemtest
