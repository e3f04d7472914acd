// The battle screen's tooltip: lines from an item's tooltip rows or the callers' texts, their
// colour tags, the frame sized by the untagged text, the placeholder filler and the back state.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/c_item.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_tooltip_popup.h"
#include "support/app_fixture.h"
#include "support/state_test_util.h"

namespace {

using Tooltip = quor::UIGameTooltipPopup;

// Checks the battle tooltip from its table row to the drawn frame. Two helpers build rows and
// texts in memory, and the fixture hands them to the GameInfo singleton before it builds the
// battle UI, runs one frame and fetches the tooltip by name. SetItem refills descLine from a row,
// addDesc appends a single line, and after SetDesc the label and the frame's size follow those
// lines. Placeholder filling is tested on its own: it is given its text directly, takes the
// character from GameInfo and leaves colour marks in TextListColor. The last tests cover opening,
// closing, the back state and the real data set.
quor::GameTable::ItemTooltip::Param Row(int type, int index, std::string name, int color, int bold,
                                        std::vector<std::array<int, 3>> descs) {
    quor::GameTable::ItemTooltip::Param r{};
    r.ItemType = type;
    r.ItemIndex = index;
    r.Name = std::move(name);
    r.NameColor = color;
    r.Bold = bold;
    // Description slots the caller leaves out get index -1, which adds no line. A list longer than
    // 12 would be cut here, so the copy below can rely on exactly 12 entries.
    descs.resize(12, {-1, 0, 0});
    // The row has separately named fields instead of an array, so this table of pointers gives
    // each description number its index, colour and bold field. The order inside a triple must
    // match the order in descs: {10, 4, 0} means text 10, colour 4, not bold.
    int* slots[12][3] = {{&r.Desc1Idx, &r.Color1, &r.Bold1},    {&r.Desc2Idx, &r.Color2, &r.Bold2},
                         {&r.Desc3Idx, &r.Color3, &r.Bold3},    {&r.Desc4Idx, &r.Color4, &r.Bold4},
                         {&r.Desc5Idx, &r.Color5, &r.Bold5},    {&r.Desc6Idx, &r.Color6, &r.Bold6},
                         {&r.Desc7Idx, &r.Color7, &r.Bold7},    {&r.Desc8Idx, &r.Color8, &r.Bold8},
                         {&r.Desc9Idx, &r.Color9, &r.Bold9},    {&r.Desc10Idx, &r.Color10, &r.Bold10},
                         {&r.Desc11Idx, &r.Color11, &r.Bold11}, {&r.Desc12Idx, &r.Color12, &r.Bold12}};
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 3; ++k)
            *slots[i][k] = descs[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
    return r;
}

// The index is the key by which a row's description or addDesc finds this text; it need not match
// the text's position in the table.
quor::GameTable::ItemTooltipText::Param Text(int index, std::string text, int variableType = 0) {
    quor::GameTable::ItemTooltipText::Param t{};
    t.TextIndex = index;
    t.Text = std::move(text);
    t.VariableType = variableType;
    return t;
}

// The battle UI with its tooltip, over a table of tooltip rows of the test's own.
class TooltipTest : public testsupport::AppFixture {
protected:
    TooltipTest() {
        auto table = std::make_shared<quor::GameTable>();
        // Of the three descriptions only the first gives a line: text 10 exists, index 0 has no
        // entry in the text table below, and -1 stands for an empty slot. The second row has the
        // same description but an empty name and no bold, for the test of dropped names.
        table->ItemTooltips = {Row(1, 2, "Sword", 3, 1, {{10, 4, 0}, {0, 2, 1}, {-1, 0, 0}}),
                               Row(1, 3, "", 3, 0, {{10, 4, 0}})};
        table->ItemTooltipTexts = {Text(10, "Damage {0}", 0), Text(11, "two words")};
        // The tables go in before the UI is built and the first frame runs, so nothing in the
        // battle screen starts on tables left by another test.
        quor::GameInfo::Instance()->SetTables(table, statetest::DataSet().zyr, nullptr, nullptr);
        quor::BattleUI::Build(world(), false);
        Frame();
        game = quor::GameUIManager::Instance();
        tip = game->GetUI<Tooltip>("ToolTip");
    }
    const engine::ui::Label& Label() { return *tip->kText.Get(); }
    const engine::ui::Sprite& FrameSprite() { return *tip->sprUIFrame.Get(); }

    quor::GameUIManager* game = nullptr;
    Tooltip* tip = nullptr;
};

// SetItem puts the name first, then a line of one blank in the name's colour and weight, then the
// descriptions. Colour 3 gives the FFCC19FF tag and colour 4 the 19FF7FFF tag, and a line that is
// not bold gets no b tags.
TEST_F(TooltipTest, AnItemsNameBlankLineAndTheDescriptionsThatExist) {
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(game->ShowUI("ToolTip", 0.0f, true), tip);
    tip->SetItem(1, 2);
    tip->SetDesc();
    ASSERT_EQ(tip->descLine.size(), 3u);
    EXPECT_EQ(tip->descLine[0].txt, "[FFCC19FF][b]Sword[/b]");
    EXPECT_EQ(tip->descLine[1].txt, "[FFCC19FF][b] [/b]");
    // The placeholder stays as it is: SetItem copies the text without filling it, which is the
    // work of SetTooltipValueText.
    EXPECT_EQ(tip->descLine[2].txt, "[19FF7FFF]Damage {0}");
    // A line taken from the text table keeps its text index, while the name line carries -1
    // because its text came from the item's row.
    EXPECT_EQ(tip->descLine[2].descIdx, 10);
    EXPECT_EQ(tip->descLine[0].descIdx, -1);
    EXPECT_EQ(Label().Text(), "[FFCC19FF][b]Sword[/b]\n[FFCC19FF][b] [/b]\n[19FF7FFF]Damage {0}");
    // The frame: the longest untagged line (10) by the font size, three rows of font size + 20.
    EXPECT_FLOAT_EQ(FrameSprite().Width(), 10.0f * 20.0f);
    // Three lines at 20 + 20 each give 120; the blank line counts as a full row.
    EXPECT_FLOAT_EQ(FrameSprite().Height(), 3.0f * 40.0f);
    EXPECT_EQ(tip->itemType_, 1);
    EXPECT_EQ(tip->itemIndex_, 2);
}

TEST_F(TooltipTest, WithoutARowOrWithAnEmptyNameTheLinesDropOut) {
    // This leftover line proves that SetItem empties descLine even when it finds no row for the
    // item.
    tip->addDesc(-1, 0, false, "old");
    tip->SetItem(9, 9);
    tip->SetDesc();
    EXPECT_TRUE(tip->descLine.empty());
    EXPECT_EQ(Label().Text(), "");
    // With no lines the longest length is -1 and not 0, so code that uses it as a size has to
    // handle the empty case; the frame then falls back to its minimum width and height.
    EXPECT_EQ(tip->getMaxDescLen(), -1);
    EXPECT_FLOAT_EQ(FrameSprite().Width(), Tooltip::kFrameMinWidth);
    EXPECT_FLOAT_EQ(FrameSprite().Height(), Tooltip::kFrameMinHeight);
    // An empty name drops out; the one-blank line and the description stay.
    tip->SetItem(1, 3);
    // SetItem alone rebuilds descLine, so the lines can be read here without another SetDesc.
    ASSERT_EQ(tip->descLine.size(), 2u);
    EXPECT_EQ(tip->descLine[0].txt, "[FFCC19FF] ");
}

TEST_F(TooltipTest, TheFrameFollowsTheUntaggedLengthOfEveryLine) {
    struct Case {
        std::vector<std::string> lines;
        float width, height;
    };
    // The width is 20 per character of the longest line and the height 40 per line. The first case
    // has 14 characters in its last line, so 14 * 20 = 280 and 3 * 40 = 120. The Korean text has 5
    // characters in 13 bytes, so it gives 100 where a byte count would give 260. One character
    // would give 20, and the minimum width takes over.
    const Case cases[] = {
        {{"abcdef", "g", "hijklmnopqrstu"}, 280.0f, 120.0f},
        {{"용사의 검"}, 100.0f, 40.0f},  // characters, not bytes
        {{"x"}, Tooltip::kFrameMinWidth, 40.0f},
    };
    for (const Case& c : cases) {
        // addDesc only appends, so without this the lines of the previous case would count in this
        // one's width and height.
        tip->descLine.clear();
        for (const auto& l : c.lines) tip->addDesc(-1, 21, true, l);
        tip->SetDesc();
        EXPECT_FLOAT_EQ(FrameSprite().Width(), c.width) << c.lines.front();
        EXPECT_FLOAT_EQ(FrameSprite().Height(), c.height) << c.lines.front();
    }
    // One line has no break, two lines exactly one.
    tip->descLine.clear();
    tip->addDesc(-1, 0, true, "Fierce Attack");
    EXPECT_EQ(tip->getDesStr(), "[FFFFFFFF][b]Fierce Attack[/b]");
    // With an index that exists in the text table, the line takes its text from there, so the
    // empty string passed here does not show. With a negative index the passed text is used, as in
    // the calls above.
    tip->addDesc(11, 1, false, "");
    EXPECT_EQ(tip->getDesStr(), "[FFFFFFFF][b]Fierce Attack[/b]\n[7FB2FFFF]two words");
    EXPECT_EQ(tip->getMaxDescRow(), 2);
    // A missing text index and a negative one add nothing.
    tip->addDesc(12, 0, false, "");
    // A negative index falls back to the passed text, and since that is empty here too, no line is
    // added.
    tip->addDesc(-3, 0, false, "");
    EXPECT_EQ(tip->getMaxDescRow(), 2);
}

TEST_F(TooltipTest, EachColourCodeItsTagAndEveryOtherCodeWhite) {
    // The position in this list is the colour code used in the tables, so the order matters:
    // moving an entry would recolour the rows that use its code.
    const char* tags[] = {"[FFFFFFFF]", "[7FB2FFFF]", "[FF3319FF]", "[FFCC19FF]", "[19FF7FFF]", "[A00000FF]",
                          "[FF19FFFF]", "[0000A0FF]", "[A06600FF]", "[00FF00FF]", "[666666FF]", "[CC7FCCFF]",
                          "[B266FFFF]", "[E56B0AFF]", "[800080FF]", "[FFFF00FF]", "[00B0F0FF]", "[00B050FF]",
                          "[CCFF00FF]", "[00FFFFFF]", "[BCBCBCFF]", "[C1C469FF]"};
    for (int c = 0; c < 22; ++c) EXPECT_EQ(Tooltip::ColorTag(c), tags[c]) << c;
    for (int c : {22, 23, -1, 1000}) EXPECT_EQ(Tooltip::ColorTag(c), "[FFFFFFFF]") << c;
    // With both flags on, the text is wrapped in b tags inside the colour tag and ends in a line
    // break; with both off, only the colour tag is put in front.
    EXPECT_EQ(Tooltip::convertText("a", 2, true, true), "[FF3319FF][b]a[/b]\n");
    EXPECT_EQ(Tooltip::convertText("a", 2, false, false), "[FF3319FF]a");
}

TEST_F(TooltipTest, PlaceholdersFilledByVariableTypeAndTheColourMarksInRange) {
    // The character is stored in GameInfo and changed through this reference, because
    // SetTooltipValueText takes no character argument and finds it there. Later writes to me are
    // therefore seen by the next call.
    quor::CharData& me = *(quor::GameInfo::Instance()->CharData = std::make_shared<quor::CharData>(
                               statetest::MakeChar(quor::eCLASS_TYPE::CLASS_Warrior)));
    me.Level = 50;
    me.Strengrh = 100;
    quor::CItem item;
    // The minimum is above the maximum on purpose. The attack type puts the smaller of the two
    // first and shows 20~20, while the magic type keeps them as they are and shows 30-20.
    item.DamageMin = 30;
    item.DamageMax = 20;
    item.Durability = 3;
    item.m_byMaxDurability = 9;
    item.RequireStrength = 120;
    item.RequireLevel = 60;
    item.Type = 245;
    item.SocketCount = 2;
    struct Case {
        const char* what;
        std::string text;
        int textNum, type, level;
        std::string out;
        int markAt;  // -1: no mark
        int itemType = 245;
        bool superior = false;
        int charLevel = 50;
    };
    // An unmet level requirement marks line textNum itself, so 5 marks entry 5, while missing
    // strength marks the line before it, so 5 marks entry 4. That is why textNum 0 (entry -1) and
    // textNum 40 (past the last entry) must write nothing. Types with nothing to show return an
    // empty string instead of a text with an open placeholder.
    const Case cases[] = {
        {"attack: the smaller first", "{0}~{1}", 5, Tooltip::VARIABLE_TYPE_ATTACK, 0, "20~20", -1},
        {"durability of the maximum", "{0}/{1}", 5, Tooltip::VARIABLE_TYPE_DUR_MAXDUR, 0, "3/9", -1},
        {"required level not reached", "Lv {0}", 5, Tooltip::VARIABLE_TYPE_REQ_LEVEL, 0, "Lv 60", 5},
        {"one level short", "Lv {0}", 5, Tooltip::VARIABLE_TYPE_REQ_LEVEL, 0, "Lv 60", 5, 245, false, 59},
        {"required level reached", "Lv {0}", 5, Tooltip::VARIABLE_TYPE_REQ_LEVEL, 0, "Lv 60", -1, 245, false,
         60},
        {"strength requirement", "Str {0}", 5, Tooltip::VARIABLE_TYPE_REQ_STR, 0, "Str 120", -1},
        {"no dexterity requirement", "Dex {0}", 5, Tooltip::VARIABLE_TYPE_REQ_DEX, 0, "", -1},
        {"strength missing", "{0} more", 5, Tooltip::VARIABLE_TYPE_REQSTR_CHARSTR, 0, "20 more", 4},
        {"a mark before line 0 goes nowhere", "{0} more", 0, Tooltip::VARIABLE_TYPE_REQSTR_CHARSTR, 0,
         "20 more", -1},
        {"a mark past the 40 lines goes nowhere", "Lv {0}", 40, Tooltip::VARIABLE_TYPE_REQ_LEVEL, 0, "Lv 60",
         -1},
        {"magic attack of a staff", "{0}-{1}", 5, Tooltip::VARIABLE_TYPE_MAGIC_ATT, 0, "30-20", -1},
        // Book 7692 teaches skill 13 (Damage 45): the upper value 45 + 22.5, truncated.
        {"magic attack of a skill book", "{0}-{1}", 5, Tooltip::VARIABLE_TYPE_MAGIC_ATT, 0, "45-67", -1,
         7692},
        {"a book of no skill row", "{0}-{1}", 5, Tooltip::VARIABLE_TYPE_MAGIC_ATT, 0, "", -1, 7679 + 999},
        {"level 5 unchanged", "+5", 5, Tooltip::VARIABLE_TYPE_LEVEL5, 0, "+5", -1},
        {"level + 1", "+{0}", 5, Tooltip::VARIABLE_TYPE_LEVEL_1, 7, "+8", -1},
        {"pvp resistance", "{0}", 5, Tooltip::VARIABLE_TYPE_RESISTANCE_FOR_PVP, 2, "3", -1},
        {"pvp resistance, superior", "{0}", 5, Tooltip::VARIABLE_TYPE_RESISTANCE_FOR_PVP, 2, "5", -1, 245,
         true},
        {"item 6830's resistance", "{0}", 5, Tooltip::VARIABLE_TYPE_RESISTANCE_FOR_PVP, 3, "3", -1, 6830},
        {"item 6830's resistance at level 0", "{0}", 5, Tooltip::VARIABLE_TYPE_RESISTANCE_FOR_PVP, 0, "1", -1,
         6830},
        {"item 6830's resistance, superior", "{0}", 5, Tooltip::VARIABLE_TYPE_RESISTANCE_FOR_PVP, 3, "5", -1,
         6830, true},
        {"five less durability", "{0}", 5, Tooltip::VARIABLE_TYPE_5_DUR, 0, "2", -1},
        {"character level halves", "{0}/{1}", 5, Tooltip::VARIABLE_TYPE_CHARLV_DIV2, 0, "25/25", -1},
        {"character level / 12 and / 25", "{0}/{1}", 5, Tooltip::VARIABLE_TYPE_CHARLV_DIV12_25, 0, "4/2", -1},
        {"sockets", "{0}", 5, Tooltip::VARIABLE_TYPE_SLOT_COUNT, 0, "2", -1},
        {"wing attack power", "{0}", 5, Tooltip::VARIABLE_TYPE_WING_ADD_ATTACK_POWER, 9, "0", -1},
        {"wing formula 1", "{0}", 5, Tooltip::VARIABLE_TYPE_WING_FORMULA_1, 4, "36", -1},
        {"wing formula 8", "{0}", 5, Tooltip::VARIABLE_TYPE_WING_FORMULA_1 + 7, 4, "14", -1},
        {"wing formula 15 at level 0", "{0}", 5, Tooltip::VARIABLE_TYPE_WING_FORMULA_1 + 14, 0, "71", -1},
        {"wing formula 15 at level 13", "{0}", 5, Tooltip::VARIABLE_TYPE_WING_FORMULA_1 + 14, 13, "71", -1},
        {"wing formula 17 is not filled", "{0}", 5, Tooltip::VARIABLE_TYPE_WING_FORMULA_1 + 16, 4, "", -1},
        {"wing formula 21", "{0}", 5, Tooltip::VARIABLE_TYPE_WING_FORMULA_21, 4, "45", -1},
        {"an unknown type", "{0}", 5, 999, 0, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item.Type = c.itemType;
        item.bSuperiorItem = c.superior;
        me.Level = c.charLevel;
        // Marks stay in the tooltip between calls, so they are emptied before each case; otherwise
        // a mark from an earlier case would fail the check of all entries below.
        tip->TextListColor.fill(0);
        EXPECT_EQ(tip->SetTooltipValueText(c.text, c.textNum, 0, c.type, item, c.level), c.out);
        for (int i = 0; i < Tooltip::kColorMarks; ++i)
            EXPECT_EQ(tip->TextListColor[static_cast<std::size_t>(i)], i == c.markAt ? 2 : 0) << i;
    }
    // The requirement met: nothing shown, nothing marked.
    me.Strengrh = 120;
    tip->TextListColor.fill(0);
    EXPECT_EQ(tip->SetTooltipValueText("{0}", 5, 0, Tooltip::VARIABLE_TYPE_REQSTR_CHARSTR, item, 0), "");
    EXPECT_EQ(tip->TextListColor[4], 0);
    // Book 7700 follows the plain rule of book number minus 7679, which gives 21. Books 7696 and
    // 7698 would give 17 and 19 by that rule, but they have skills of their own, 38 and 40.
    EXPECT_EQ(Tooltip::getSkillIndexByBook(7696), 38);
    EXPECT_EQ(Tooltip::getSkillIndexByBook(7698), 40);
    EXPECT_EQ(Tooltip::getSkillIndexByBook(7700), 21);
}

TEST_F(TooltipTest, ItOpensAndClosesWithoutClipsAndKeepsItsLines) {
    game->ShowUI("ToolTip", 0.0f, true);
    EXPECT_TRUE(tip->object().ActiveSelf());
    // There is no clip to wait for, which is why HideUI below can switch the object off in the
    // same call.
    EXPECT_TRUE(tip->AniNameList.empty());
    tip->addDesc(-1, 0, false, "kept");
    game->HideUI("ToolTip");
    EXPECT_FALSE(tip->object().ActiveSelf()) << "closed at once";
    // Set while the tooltip is closed, to show that opening it clears the click. The line added
    // before closing has to survive the same reopening.
    tip->isClicked_ = true;
    game->ShowUI("ToolTip", 0.0f, true);
    EXPECT_FALSE(tip->isClicked_);
    EXPECT_EQ(tip->getMaxDescRow(), 1);
    EXPECT_EQ(tip->OKBUTTON_BACKSTATE(), quor::BackState::None);
}

TEST_F(TooltipTest, WhileItsBackStateIsApplicationQuitTheGameStops) {
    game->ShowUI("ToolTip", 0.0f, true);
    // A time scale of 0.5 is left alone while the back state is ApplicationQuit; only after it is
    // set back to 1 does the next frame bring it to 0.
    world().clock().SetTimeScale(0.5f);
    tip->OKBUTTON_BACKSTATE(quor::BackState::ApplicationQuit);
    Frame();
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 0.5f);
    world().clock().SetTimeScale(1.0f);
    Frame();
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 0.0f);
}

// The data set's scrolls have their tooltips.
TEST_F(TooltipTest, TheScrollsOfTheDataSetHaveTooltips) {
    // Replaces the fixture's small table after the UI was built. The tooltip finds the new rows,
    // so it looks up the current table at each SetItem.
    quor::GameInfo::Instance()->SetTables(statetest::DataSet().game, statetest::DataSet().zyr, nullptr,
                                          nullptr);
    for (int index : {2, 3}) {
        tip->SetItem(17, index);
        ASSERT_GE(tip->descLine.size(), 3u) << index;
        EXPECT_EQ(tip->descLine[1].txtLen, 1);
        EXPECT_GT(tip->descLine[2].txtLen, 0);
    }
    tip->SetItem(17, 2);
    EXPECT_EQ(tip->descLine[0].txt, "[FFCC19FF][b]Power Scroll[/b]");
}

}  // namespace
