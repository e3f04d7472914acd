/*
 * Checks the damage formulas from their text to their number, and the narrowing of such numbers to
 * integers. A formula reaches the evaluator as text or as a row parsed into a static list, and the
 * rows come from a game table or from an SQLite database. Variables are read from the character
 * record, the skill sheet and values set on FormulaAI, so the tests set these before evaluating.
 * The list outlives a single test and is loaded only while empty, so it is cleared around each
 * test and before new rows are to be loaded.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "battle/damage_value.h"
#include "battle/formula_ai.h"
#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/sqlite_test.h"
#include "data/zyr_online_data_table.h"
#include "support/app_fixture.h"
#include "support/test_paths.h"

namespace quor {
namespace {

// Builds one sheet row. Skill -1 with class "ALL" makes the general row that the lookups use when
// a skill and class have none of their own.
GameTable::FormulaData::Param Row(int skill, std::string cls, std::string maxMin, std::string formula) {
    GameTable::FormulaData::Param p;
    p.SkillIndex = skill;
    p.Class = std::move(cls);
    p.MaxMin = std::move(maxMin);
    p.Formula = std::move(formula);
    return p;
}

// A game world with a character record (Strengrh 30, Dexterity 5), a skill sheet row for skill 12
// (Damage 10, StatDivision1 8) and the formula rows a test gives.
class FormulaFixture : public testsupport::AppFixture {
protected:
    void SetUp() override {
        // The list is static, so rows from an earlier test would otherwise stop this test's rows
        // from loading.
        FormulaAI::ClearSkillFormulaList();
        ASSERT_NE(AppMgr::Instance(), nullptr);
        info = GameInfo::Instance();
        ASSERT_NE(info, nullptr);
        auto zyr = std::make_shared<ZyrOnlineDataTable>();
        ZyrOnlineDataTable::Skill_kor::Param skill;
        skill.ID = 1;
        skill.SkillIndex = 12;
        skill.Damage = 10;
        skill.StatDivision1 = 8;
        zyr->Skill_kors.push_back(skill);
        // Must be set before SetRows, which passes this table on together with the new game table.
        zyrTable = zyr;
        SetRows({});
        character = std::make_shared<CharData>();
        character->Strengrh = 30;
        character->Dexterity = 5;
        info->CharData = character;
        ai = FormulaAI::Instance();
        ASSERT_NE(ai, nullptr);
        // Ordinary lines keep their level for the checks on dropped rows; lines of a special log,
        // such as the damage log, go to their own list.
        listener =
            LogSink::Instance().AddListener([this](std::string_view text, eLogLevel level, eSpecialLog s) {
                if (s == eSpecialLog::None)
                    lines.push_back({std::string(text), level});
                else
                    special.emplace_back(text);
            });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does.
        LogSink::Instance().RemoveListener(listener);
        FormulaAI::ClearSkillFormulaList();
    }

    // Replaces the whole game table but leaves the parsed list alone. A test of parsed rows must
    // call CheckFormulaList afterwards; the text lookup reads the table directly.
    void SetRows(std::vector<GameTable::FormulaData::Param> rows) {
        auto game = std::make_shared<GameTable>();
        game->FormulaDatas = std::move(rows);
        info->SetTables(game, zyrTable, nullptr, nullptr);
    }

    // Evaluates through the text route, without touching the parsed list. An empty result means
    // failure, which differs from a value of 0.
    std::optional<double> Eval(const std::string& text) { return ai->GetResultValue(std::string_view(text)); }

    struct Line {
        std::string text;
        eLogLevel level;
    };
    GameInfo* info = nullptr;
    FormulaAI* ai = nullptr;
    std::shared_ptr<const ZyrOnlineDataTable> zyrTable;
    // The test and GameInfo hold the same record, so a change made here is seen by the next
    // evaluation.
    std::shared_ptr<CharData> character;
    int listener = 0;
    std::vector<Line> lines;
    std::vector<std::string> special;
};

struct Case {
    const char* text;
    std::optional<double> want;  // none: the evaluation fails
};

TEST_F(FormulaFixture, TextFormulasGiveTheirValueOrFail) {
    ai->SkillIndex(12);  // Skill_Damage 10, Stat_Division 8
    // Power is 30 and Dex 5, so "Power*(2+Dex)" is 30 * 7 = 210, and the skill formula is 10 * (1
    // + 30 / 8) = 47.5. A lone operand fails even when it is a known name, because no operator is
    // applied; a single open bracket at the end of "( 2 + 3" is accepted. Left association shows
    // in 10 / 5 / 2, which is 1 and gives 2 - 12 + 1 = -9.
    const std::vector<Case> cases = {
        // precedence, left association, brackets
        {"2 + 3 * 4", 14},
        {"( 2 + 3 ) * 4", 20},
        {"10 - 4 - 3", 3},
        {"8 / 2 / 2", 2},
        {"2 * 3 - 4 / 2", 4},
        {"2 - 3 * 4 + 10 / 5 / 2", -9},
        {"( ( 2 + 3 ) * ( 4 - 1 ) ) / 5", 3},
        {"( 2 + 3 )", 5},
        {"( 2 + 3", 5},
        // operators written without spaces
        {"2*3-4/2", 4},
        {"Power*(2+Dex)", 210},
        {"(Power+Dex)*2", 70},
        // variables
        {"Power * 2 + Skill_Damage", 70},
        {"Skill_Damage * ( 1 + Power / Stat_Division )", 47.5},
        {"NormalAttack", std::nullopt},
        {"NormalAttack + 3", 3},
        {"NormalAttack * 5 + 1", 1},
        {"1.5 * 2", 3},
        {".5 + 5.", 5.5},
        // two names without an operator: the extra operand is ignored
        {"Power Dex", 30},
        {"2 ( 3 + 4 )", 2},
        // one operand
        {"(Power)", std::nullopt},
        {"5", std::nullopt},
        {"2 + ( 3 )", std::nullopt},
        // leading operator, stray or missing operands
        {"-5 + 10", std::nullopt},
        {"+ 1 2", std::nullopt},
        {") 2 + 3", std::nullopt},
        {"2 +", std::nullopt},
        {"2 + + 3", std::nullopt},
        {"2 + -5", std::nullopt},
        {"( )", std::nullopt},
        // unknown names and numbers: names are exact, numbers plain decimals
        {"Powr + 1", std::nullopt},
        {"power + 1", std::nullopt},
        {"Max_Stat + 1", std::nullopt},
        {"1e3 + 1", std::nullopt},
        {"1.2.3 + 1", std::nullopt},
        {"2\t+ 3", std::nullopt},
        // the empty text
        {"", 0},
        {"   ", 0},
    };
    for (const auto& c : cases) {
        const auto got = Eval(c.text);
        if (!c.want) {
            EXPECT_FALSE(got.has_value()) << "\"" << c.text << "\" gave " << got.value_or(0);
        } else {
            // Stops the test here, since the next line reads the value.
            ASSERT_TRUE(got.has_value()) << "\"" << c.text << "\" failed";
            EXPECT_DOUBLE_EQ(*got, *c.want) << "\"" << c.text << "\"";
        }
    }
}

TEST_F(FormulaFixture, ParsedRowsEvaluateLikeTheirText) {
    ai->SkillIndex(12);
    for (const char* text : {"2 + 3 * 4", "Power*(2+Dex)", "Skill_Damage * ( 1 + Power / Stat_Division )",
                             "(Power)", "-5 + 10", "Power Dex", ""}) {
        // The first of two equal rows wins a lookup, so without clearing each round would evaluate
        // the first text again.
        FormulaAI::ClearSkillFormulaList();
        // Parsing accepts formulas that later fail to evaluate, such as "(Power)" and "-5 + 10";
        // both routes must then fail alike.
        ASSERT_TRUE(FormulaAI::PushSkillFormula(text, 12, "Warrior", true)) << text;
        const auto parsed = ai->GetResultValue(FormulaAI::GetSkillFormulaData(12, "Warrior", true));
        const auto direct = Eval(text);
        ASSERT_EQ(parsed.has_value(), direct.has_value()) << text;
        if (parsed) {
            EXPECT_DOUBLE_EQ(*parsed, *direct) << text;
        }
    }
}

TEST_F(FormulaFixture, ZeroDivisorGivesInfinityOrNaNWhichNoDamageTakes) {
    const auto inf = Eval("1 / 0");
    // A zero divisor counts as a successful evaluation with a non-finite result. The rejection
    // happens later, in the conversion to an integer.
    ASSERT_TRUE(inf.has_value());
    EXPECT_TRUE(std::isinf(*inf) && *inf > 0);
    const auto nan = Eval("0 / 0");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    // A skill sheet row with StatDivision1 0 divides by zero: the hit's value cannot become damage.
    ai->SkillIndex(77);  // no row: Stat_Division 1
    // Without a skill sheet row the divisor is 1, so the result is Power itself, 30.
    EXPECT_EQ(Eval("Power / Stat_Division"), 30.0);
    EXPECT_FALSE(DamageValue::ToInt32(*inf).has_value());
    EXPECT_FALSE(DamageValue::ToInt32(*nan).has_value());
}

TEST_F(FormulaFixture, WithoutACharacterRecordEveryVariableReadsZero) {
    ai->SkillIndex(12);
    ai->MONSTER_DEFENSE(9);
    EXPECT_EQ(Eval("Power * 2 + Skill_Damage"), 70.0);
    // Drops GameInfo's reference only; the fixture still holds the record.
    info->CharData.reset();
    EXPECT_EQ(Eval("Power * 2 + Skill_Damage"), 0.0);
    // The value 9 set above is ignored too: without a record even variables that do not come from
    // the character read 0, leaving 0 + 4.
    EXPECT_EQ(Eval("Monster_Defense + 4"), 4.0);
    EXPECT_EQ(ai->getStatValue(eFormulaStat::Superior_Damage), 0.0);
}

TEST_F(FormulaFixture, EveryVariableReadsItsSource) {
    // The sources get different numbers, so a variable wired to the wrong one shows up; the 2 of
    // the two-hand weapon, shared with Dexterity, is the exception.
    CharData& c = *character;
    c.Strengrh = 1, c.Dexterity = 2, c.Vitality = 3, c.Energy = 4, c.LeaderShip = 5;
    c.AttackDamageMin = 6, c.AttackDamageMax = 7, c.MagicDamageMin = 8, c.MagicDamageMax = 9;
    c.CurseDamageMin = 10, c.CurseDamageMax = 11, c.Defense = 15, c.AttackRating = 16;
    c.SuccessfulBlocking = 17, c.AddSkillDamage = 20, c.WingDamageIncPer = 23, c.DamageMinus = 24;
    c.WingDamageDecPer = 25, c.WingDamageAbsPer = 26;
    // A running attack buff adds to the totals.
    c.AddAttackDamageMin = 100;
    // With the buff reported as running, the added 100 goes into the three minimums: 6, 8 and 10
    // become 106, 108 and 110. The maximums keep their values because no addition was set for
    // them.
    c.attackBuffUnit_ = [] { return true; };
    ai->SkillIndex(12);  // 10, 8
    ai->MONSTER_DEFENSE(14);
    ai->MONSTER_ATTACK_RATE(18);
    ai->MONSTER_DEFENSE_RATE(19);
    ai->ADD_CRITICAL_SUPERIOR_DAMAGE(21);
    ai->SUPERIOR_DAMAGE_RATE(22);
    ai->MONSTER_MIN_ATTACK_DAMAGE(27);
    ai->MONSTER_MAX_ATTACK_DAMAGE(28);
    ai->TWO_HAND_WEAPON(2);
    // The order must match eFormulaStat, since the loop below turns the index into the enum value.
    // A new variable needs its entry at the same position here.
    const std::vector<std::pair<const char*, double>> want = {
        {"Power", 1},
        {"Dex", 2},
        {"Stamina", 3},
        {"Energy", 4},
        {"Leadership", 5},
        {"Min_Attack_Damage", 106},
        {"Max_Attack_Damage", 7},
        {"Min_Magic_Damage", 108},
        {"Max_Magic_Damage", 9},
        {"Min_Curse_Damage", 110},
        {"Max_Curse_Damage", 11},
        {"Skill_Damage", 10},
        {"Stat_Division", 8},
        {"Monster_Defense", 14},
        {"Character_Defense", 15},
        {"AttackRate", 16},
        {"DefenseRate", 17},
        {"Monster_AttackRate", 18},
        {"Monster_DefenseRate", 19},
        {"Add_Skill_Damage", 20},
        {"Add_Critical_Superior_Damage", 21},
        {"Superior_Damage", 22},
        {"Add_Attack_Damage_Percent", 23},
        {"Dac_Attack_Damage", 24},
        {"Dac_Attack_Damage_Percent", 25},
        {"Absorb_Attack_Damage_Percent", 26},
        {"Monster_Min_Attack_Damage", 27},
        {"Monster_Max_Attack_Damage", 28},
        {"NormalAttack", 0},
        {"TwoHand_Weapon", 2},
    };
    ASSERT_EQ(want.size(), 30u);
    EXPECT_EQ(FormulaAI::StrToStat().size(), 30u);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(FormulaAI::StatName(static_cast<eFormulaStat>(i)), want[i].first);
        // The "+ 0" is there because a formula of one operand fails.
        EXPECT_EQ(Eval(std::string(want[i].first) + " + 0"), want[i].second) << want[i].first;
    }
    // The end marker of the enum has no name, in line with "Max_Stat + 1" failing as a formula.
    EXPECT_EQ(FormulaAI::StatName(eFormulaStat::Max_Stat), "");
}

TEST_F(FormulaFixture, SkillValuesComeFromTheSkillSheet) {
    ai->SkillIndex(12);
    EXPECT_EQ(ai->getStatValue(eFormulaStat::Skill_Damage), 10.0);
    EXPECT_EQ(ai->getStatValue(eFormulaStat::Stat_Division), 8.0);
    ai->SkillIndex(-1);  // no row
    EXPECT_EQ(ai->getStatValue(eFormulaStat::Skill_Damage), 0.0);
    // The divisor falls back to 1 and not 0, so a formula that divides by it stays finite for a
    // skill without a row.
    EXPECT_EQ(ai->getStatValue(eFormulaStat::Stat_Division), 1.0);
    EXPECT_EQ(ai->SkillIndex(), -1);
}

TEST_F(FormulaFixture, AFailedEvaluationLeavesNothingForTheNext) {
    // These inputs stop with operands and brackets still open. The correct formulas in between
    // would give wrong values if anything of that were kept.
    EXPECT_FALSE(Eval("( ( ( 1 + 2").has_value());
    EXPECT_FALSE(Eval("( ( 2 + ( 3 )").has_value());
    EXPECT_EQ(Eval("2 + 3"), 5.0);
    EXPECT_FALSE(Eval("2 + 3 ) * ( 4").has_value());
    EXPECT_EQ(Eval("4 * 2"), 8.0);
    // A long formula (past the evaluator's in-frame stacks) evaluates the same way.
    std::string longText = "1";
    for (int i = 0; i < 60; ++i) longText += " + ( 2 * 1 )";
    // 60 terms of 2 added to the first 1.
    EXPECT_EQ(Eval(longText), 121.0);
}

TEST_F(FormulaFixture, TheDamageLogListsTheVariablesMet) {
    EXPECT_TRUE(Eval("Power + Dex * 2").has_value());
    // The damage log is off at first, so an evaluation writes nothing to it.
    EXPECT_TRUE(special.empty());
    AppMgr::Instance()->ConfigData()->SpecialLog = eSpecialLog::DamageInfo;
    LogSink::Switches s = LogSink::Instance().GetSwitches();
    s.specialLog = eSpecialLog::DamageInfo;
    // The setting in the configuration and the switch of the log sink are both turned on before
    // the evaluation.
    LogSink::Instance().SetSwitches(s);
    EXPECT_EQ(Eval("Power + Dex * 2.5"), 42.5);
    ASSERT_EQ(special.size(), 1u);
    // Variables appear in the order they are met, each with its value; the constant 2.5 is not
    // listed.
    EXPECT_EQ(special[0], "Power(30)Dex(5)");
}

// --- loading and lookup ---

TEST_F(FormulaFixture, RowsLoadOnceAndABadRowIsDroppedWithALogLine) {
    // Seven rows go in and six come out. The row with the unknown name is dropped, whereas the
    // second Warrior maximum is kept although lookups do not reach it.
    SetRows({
        Row(12, "Warrior", "MAX", "100"),
        Row(12, "Warrior", "MIN", "50 + 0"),
        Row(20, "Sorcerer", "MAX", "Powr * 2"),
        Row(20, "Sorcerer", "MIN", "7 + 0"),
        Row(-1, "ALL", "MAX", "10 + 0"),
        Row(-1, "ALL", "MIN", "5 + 0"),
        Row(12, "Warrior", "MAX", "999 + 0"),
    });
    FormulaAI::CheckFormulaList();
    // A row of one operand parses (it fails only when evaluated); the unknown name does not.
    EXPECT_EQ(FormulaAI::skillformulas().size(), 6u);
    int dropped = 0;
    for (const auto& l : lines)
        if (l.text.find("Powr * 2") != std::string::npos) {
            // The log line has to identify the bad row by its formula, class and skill.
            ++dropped;
            EXPECT_EQ(l.level, eLogLevel::Level1);
            EXPECT_NE(l.text.find("Sorcerer"), std::string::npos) << l.text;
            EXPECT_NE(l.text.find("20"), std::string::npos) << l.text;
        }
    EXPECT_EQ(dropped, 1);

    // Not reloaded while it holds rows.
    SetRows({Row(-1, "ALL", "MAX", "1 + 1")});
    FormulaAI::CheckFormulaList();
    EXPECT_EQ(FormulaAI::skillformulas().size(), 6u);
    // Dropping the bad row moved the Sorcerer minimum from the fourth place to the third, so the
    // kept rows stay in sheet order.
    EXPECT_EQ(FormulaAI::skillformulas()[2].characterName_, "Sorcerer");
    EXPECT_FALSE(FormulaAI::skillformulas()[2].isMax_);
}

TEST_F(FormulaFixture, EveryAskerKeepsItsOwnAnswerAmongThousandsOfNames) {
    SetRows({Row(12, "Warrior", "MAX", "100 + 0"), Row(-1, "ALL", "MAX", "10 + 0")});
    FormulaAI::CheckFormulaList();
    // Looks up and evaluates in one go, so a wrong row shows as a wrong number: 100 for the
    // Warrior's own row, 10 for the general one.
    auto value = [&](int skill, const std::string& name) {
        return ai->GetResultValue(FormulaAI::GetSkillFormulaData(skill, name, true));
    };
    // Each object asks with its own name: far more names than are kept at once, the earlier ones
    // asked again in between.
    for (int i = 0; i < 6000; ++i) {
        ASSERT_EQ(value(12, "Monster " + std::to_string(i)), 10.0) << i;
        // Asks again for a name from the first half of those seen so far, which by then may have
        // been displaced by later ones.
        ASSERT_EQ(value(12, "Monster " + std::to_string(i / 2)), 10.0) << i;
        ASSERT_EQ(value(12, "Warrior"), 100.0) << i;
    }
    // "Monster 3" was answered with the general row before. The new row must replace that answer
    // for this name and leave its neighbour's as it was.
    ASSERT_TRUE(FormulaAI::PushSkillFormula("7 + 0", 12, "Monster 3", true));
    EXPECT_EQ(value(12, "Monster 3"), 7.0);
    EXPECT_EQ(value(12, "Monster 4"), 10.0);
}

TEST_F(FormulaFixture, ParsedLookupFallsBackToTheGeneralRowThenGivesOne) {
    SetRows({
        Row(12, "Warrior", "MAX", "100 + 0"),
        Row(12, "Warrior", "MIN", "50 + 0"),
        Row(20, "Sorcerer", "MAX", "Powr * 2"),
        Row(20, "Sorcerer", "MIN", "7 + 0"),
        Row(-1, "ALL", "MAX", "10 + 0"),
        Row(-1, "ALL", "MIN", "5 + 0"),
        Row(12, "Warrior", "MAX", "999 + 0"),
    });
    FormulaAI::CheckFormulaList();
    ASSERT_EQ(FormulaAI::skillformulas().size(), 6u);
    // The value identifies the row that was found, as each row that parses here yields its own
    // number.
    auto value = [&](int skill, const char* cls, bool isMax) {
        return ai->GetResultValue(FormulaAI::GetSkillFormulaData(skill, cls, isMax));
    };
    EXPECT_EQ(value(12, "Warrior", true), 100.0);  // the first of two equal rows
    EXPECT_EQ(value(12, "Warrior", false), 50.0);
    EXPECT_EQ(value(12, "Sorcerer", true), 10.0);  // other class: general row of the same bound
    EXPECT_EQ(value(12, "Sorcerer", false), 5.0);
    EXPECT_EQ(value(20, "Sorcerer", true), 10.0);  // its own row was dropped
    EXPECT_EQ(value(20, "Sorcerer", false), 7.0);
    // The different case finds no own row, so the general maximum answers.
    EXPECT_EQ(value(12, "warrior", true), 10.0);  // class names are exact

    FormulaAI::ClearSkillFormulaList();
    SetRows({Row(12, "Warrior", "MAX", "70 + 0")});
    FormulaAI::CheckFormulaList();
    // With neither an own row nor a general one the lookup gives null, which the evaluator turns
    // into 1.
    EXPECT_EQ(FormulaAI::GetSkillFormulaData(13, "Warrior", true), nullptr);
    EXPECT_EQ(value(13, "Warrior", true), 1.0);  // no formula: 1
    EXPECT_EQ(ai->EvaluateBound(eFormulaMode::FormulaData, 13, "Warrior", true), 1.0);
    // Each answer follows the list as it is now (asked before it changed, asked again after).
    EXPECT_EQ(value(12, "Warrior", true), 70.0);
    // Asked before the row exists, so that the check after the push would catch a remembered
    // "none".
    EXPECT_EQ(FormulaAI::GetSkillFormulaData(12, "Sorcerer", true), nullptr);
    ASSERT_TRUE(FormulaAI::PushSkillFormula("2 + 0", 12, "Sorcerer", true));
    EXPECT_EQ(value(12, "Sorcerer", true), 2.0);
    // A general row added later must also reach skills that had no answer before: skill 13 goes
    // from 1 to 3.
    ASSERT_TRUE(FormulaAI::PushSkillFormula("3 + 0", -1, "ALL", true));
    EXPECT_EQ(value(13, "Warrior", true), 3.0);
}

TEST_F(FormulaFixture, TextLookupFallsBackToTheGeneralRowThenGivesZero) {
    SetRows({
        Row(12, "Warrior", "MAX", "Power * 2"),
        Row(-1, "ALL", "MAX", "Power + 1"),
        Row(-1, "ALL", "MIN", "Dex + 1"),
        Row(12, "Warrior", "MAX", "999 + 0"),
    });
    EXPECT_EQ(FormulaAI::GetFormulaString_GameTable(12, "Warrior", 1), "Power * 2");
    // The Warrior has no minimum here, so the general minimum is used and not his own maximum.
    EXPECT_EQ(FormulaAI::GetFormulaString_GameTable(12, "Warrior", 0), "Dex + 1");
    // The last argument selects the maximum for other non-zero numbers too, here 7.
    EXPECT_EQ(FormulaAI::GetFormulaString_GameTable(12, "Lancer", 7), "Power + 1");
    std::string text;
    // The optional last argument receives the formula text that was used; the value is 30 * 2.
    EXPECT_EQ(ai->EvaluateBound(eFormulaMode::FormulaString, 12, "Warrior", true, &text), 60.0);
    EXPECT_EQ(text, "Power * 2");
    // The general minimum, Dex + 1, with Dexterity 5.
    EXPECT_EQ(ai->EvaluateBound(eFormulaMode::FormulaString, 12, "Warrior", false, &text), 6.0);
    // The mode None picks no route, so there is no value at all.
    EXPECT_FALSE(ai->EvaluateBound(eFormulaMode::None, 12, "Warrior", true).has_value());

    SetRows({Row(12, "Warrior", "MAX", "Power * 2")});
    EXPECT_EQ(FormulaAI::GetFormulaString_GameTable(12, "Warrior", 0), "");
    // No row gives an empty text, which evaluates to 0. The parsed route gives 1 in the same
    // situation.
    EXPECT_EQ(ai->EvaluateBound(eFormulaMode::FormulaString, 12, "Warrior", false, &text), 0.0);
    // The text from the earlier call must be overwritten, also when nothing is found.
    EXPECT_EQ(text, "");
}

TEST_F(FormulaFixture, WithoutAGameTableNothingLoads) {
    // The skill sheet stays in place, so the game table is the one thing missing.
    info->SetTables(nullptr, zyrTable, nullptr, nullptr);
    FormulaAI::CheckFormulaList();
    EXPECT_TRUE(FormulaAI::skillformulas().empty());
    bool logged = false;
    for (const auto& l : lines) logged |= l.text == "table null return~~~~" && l.level == eLogLevel::Level1;
    EXPECT_TRUE(logged);
    EXPECT_EQ(FormulaAI::GetFormulaString_GameTable(12, "Warrior", 1), "");
}

TEST_F(FormulaFixture, TheObjectsFirstStepLoadsTheList) {
    SetRows({Row(-1, "ALL", "MAX", "2 + 2")});
    // The list is not loaded by hand here: running one frame has to do it.
    Frame();
    EXPECT_EQ(FormulaAI::skillformulas().size(), 1u);
}

// The formula database generated from the data set at build time.
class FormulaDatabase : public FormulaFixture {
protected:
    void SetUp() override {
        // The source is switched and the folder set before the base set-up runs, and an open
        // database is closed first so that the next read uses the new folder.
        config.UseSqlite = true;
        SqliteTest::Close();
        const char* b = std::getenv("QUOR_BINARY_DIR");
        SqliteTest::SetDatabaseFolder(std::filesystem::path(b ? b : "build") / "StreamingAssets");
        FormulaFixture::SetUp();
        // Takes away the game table that the base set-up installed, so rows found in these tests
        // must come from the database.
        info->SetTables(nullptr, zyrTable, nullptr, nullptr);
    }
    void TearDown() override {
        FormulaFixture::TearDown();
        // Closed before the folder is reset, so later tests do not go on using this database.
        SqliteTest::Close();
        SqliteTest::SetDatabaseFolder({});
    }
};

TEST_F(FormulaDatabase, RowsAndTextsComeFromTheDatabase) {
    FormulaAI::CheckFormulaList();
    const auto& list = FormulaAI::skillformulas();
    ASSERT_GE(list.size(), 6u);
    const auto* warriorMax = FormulaAI::GetSkillFormulaData(12, "Warrior", true);
    ASSERT_NE(warriorMax, nullptr);
    EXPECT_EQ(warriorMax->skillIndex_, 12);
    EXPECT_TRUE(warriorMax->isMax_);
    // No row exists for skill 999, so the general minimum answers, recognisable by its index -1
    // and class "ALL".
    const auto* common = FormulaAI::GetSkillFormulaData(999, "Warrior", false);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->skillIndex_, -1);
    EXPECT_EQ(common->characterName_, "ALL");
    EXPECT_FALSE(common->isMax_);

    EXPECT_EQ(FormulaAI::GetFormulaString2(12, "Warrior", 1),
              "( Max_Attack_Damage + Skill_Damage * ( 1 + Power / Stat_Division ) ) * TwoHand_Weapon - "
              "Monster_Defense");
    EXPECT_EQ(FormulaAI::GetFormulaString2(999, "Warrior", 0),
              "Monster_Min_Attack_Damage * 500 / ( 500 + Character_Defense )");
    // Text mode reads the database while UseSqlite is on.
    character->AttackDamageMax = 40;
    ai->SkillIndex(12);
    ai->TWO_HAND_WEAPON(1);
    ai->MONSTER_DEFENSE(5);
    // (40 + 10 * 4.75) * 1 - 5 = 82.5. The weapon factor is set to 1 so that it leaves the sum
    // unchanged.
    EXPECT_EQ(ai->EvaluateBound(eFormulaMode::FormulaString, 12, "Warrior", true),
              40 + 10 * (1 + 30.0 / 8) - 5);
    // The parsed row must give the same number as its text.
    EXPECT_EQ(ai->EvaluateBound(eFormulaMode::FormulaData, 12, "Warrior", true),
              40 + 10 * (1 + 30.0 / 8) - 5);
}

// A formula database of our own: one FormulaData table made by the given statements.
std::filesystem::path MakeFormulaDatabase(const std::string& name,
                                          const std::vector<std::string>& statements) {
    // A fresh folder for each name keeps tables of an earlier run from making CREATE TABLE fail.
    const auto dir = testsupport::FreshDir(name);
    sqlite3* db = nullptr;
    // Opening creates the file. EXPECT is used because the ASSERT macros return without a value
    // and do not compile in a function that returns one.
    EXPECT_EQ(sqlite3_open((dir / "FormulaData.db").string().c_str(), &db), SQLITE_OK);
    for (const auto& sql : statements) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
            << (err ? err : "") << sql;
        // SQLite allocates the message and leaves its release to the caller; freeing null does
        // nothing.
        sqlite3_free(err);
    }
    // Closed before the path is returned, so the reader opens a finished file.
    sqlite3_close(db);
    return dir;
}

TEST_F(FormulaDatabase, ColumnsAreFoundByNameAndOddValuesHaveTheirDefaults) {
    SqliteTest::Close();
    // SkillIndex has no declared type, so SQLite stores each value as written: text '12' and
    // 'abc', integer 7, real 9.0. This lets one column try several kinds of value. The columns are
    // also out of their usual order, and Class is absent.
    SqliteTest::SetDatabaseFolder(MakeFormulaDatabase(
        "formula-odd-columns",
        {"CREATE TABLE FormulaData (Formula TEXT, MaxMin TEXT, SkillIndex)",
         "INSERT INTO FormulaData VALUES ('Power + 1', 'MAX', '12'), ('2 + 2', 'MIN', 'abc'), "
         "('3 + 3', 'max', 7), ('Dex +', 'MAX', 8), (NULL, 'MAX', 9), ('4 + 4', 'MIN', 9.0)"}));
    FormulaAI::CheckFormulaList();
    const auto& list = FormulaAI::skillformulas();
    ASSERT_EQ(list.size(), 6u);  // "Dex +" parses (it fails when evaluated), nothing is unknown
    // The text '12' is read as a number.
    EXPECT_EQ(list[0].skillIndex_, 12);
    EXPECT_EQ(list[0].characterName_, "");  // no Class column
    EXPECT_TRUE(list[0].isMax_);
    EXPECT_EQ(list[1].skillIndex_, 0);  // does not parse
    EXPECT_FALSE(list[2].isMax_);       // only "MAX" is a maximum
    EXPECT_TRUE(list[4].formula_.empty());
    EXPECT_EQ(list[4].skillIndex_, 9);
    // A NULL formula is stored as an empty one, which gives 0 and does not fail.
    EXPECT_EQ(ai->GetResultValue(&list[4]), 0.0);  // the empty formula
    EXPECT_EQ(list[5].skillIndex_, 9);             // a whole real number
    // "Dex +" lacks its second operand, which shows at evaluation and not at loading.
    EXPECT_FALSE(ai->GetResultValue(&list[3]).has_value());

    // Cleared first, because the list is not reloaded while it holds rows.
    FormulaAI::ClearSkillFormulaList();
    SqliteTest::Close();
    SqliteTest::SetDatabaseFolder(MakeFormulaDatabase(
        "formula-no-index",
        {"CREATE TABLE FormulaData (Class TEXT, MaxMin TEXT, Formula TEXT)",
         "INSERT INTO FormulaData VALUES ('ALL', 'MAX', 'Powr + 1'), ('ALL', 'MAX', '5 + 5')"}));
    FormulaAI::CheckFormulaList();
    ASSERT_EQ(FormulaAI::skillformulas().size(), 1u);          // the unknown name is dropped
    // A missing column gives -1, unlike the 0 for an unreadable value. With class "ALL" this makes
    // a general row, so skill 40 below finds it and gets 5 + 5 = 10.
    EXPECT_EQ(FormulaAI::skillformulas()[0].skillIndex_, -1);  // no SkillIndex column
    EXPECT_EQ(ai->EvaluateBound(eFormulaMode::FormulaData, 40, "Warrior", true), 10.0);

    // A database that does not answer loads nothing.
    FormulaAI::ClearSkillFormulaList();
    SqliteTest::Close();
    // The folder is empty, so there is no formula database to read.
    SqliteTest::SetDatabaseFolder(testsupport::FreshDir("formula-none"));
    FormulaAI::CheckFormulaList();
    EXPECT_TRUE(FormulaAI::skillformulas().empty());
    EXPECT_EQ(FormulaAI::GetFormulaString2(12, "Warrior", 1), "");
}

// --- integer conversions of damage ---

TEST(DamageValueTest, NonFiniteFailsFiniteTruncatesAndSaturates) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A non-finite value has no integer equivalent, so the result is empty and not a limit of the
    // type.
    EXPECT_FALSE(DamageValue::ToInt32(inf).has_value());
    EXPECT_FALSE(DamageValue::ToInt32(-inf).has_value());
    EXPECT_FALSE(DamageValue::ToInt32(std::nan("")).has_value());
    EXPECT_FALSE(DamageValue::ToInt64(inf).has_value());
    // The fraction is cut towards zero, so -2.9 becomes -2 and not -3.
    EXPECT_EQ(DamageValue::ToInt32(2.9), 2);
    EXPECT_EQ(DamageValue::ToInt32(-2.9), -2);
    EXPECT_EQ(DamageValue::ToInt32(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(DamageValue::ToInt32(-1e20), std::numeric_limits<std::int32_t>::min());
    // Above the largest 32-bit value by the fraction alone; either cutting or limiting it gives
    // 2147483647.
    EXPECT_EQ(DamageValue::ToInt32(2147483647.5), 2147483647);
    // The largest 64-bit value is about 9.22e18, so 9.3e18 is just beyond it.
    EXPECT_EQ(DamageValue::ToInt64(9.3e18), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(DamageValue::ToInt64(-9.3e18), std::numeric_limits<std::int64_t>::min());

    constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(DamageValue::Add(max64, 1), max64);
    EXPECT_EQ(DamageValue::Add(min64, -1), min64);
    EXPECT_EQ(DamageValue::Sub(min64, 1), min64);
    // The exact result would be 2^63, one more than the type holds, so negating the second operand
    // and adding it would itself overflow.
    EXPECT_EQ(DamageValue::Sub(0, min64), max64);
    EXPECT_EQ(DamageValue::Mul(max64, 2), max64);
    // The sign of the true product decides which limit is taken.
    EXPECT_EQ(DamageValue::Mul(max64, -2), min64);
    EXPECT_EQ(DamageValue::Mul(3, -4), -12);
    // Five billion fits in 64 bits but not in 32, so it stops at the limit; keeping the low 32
    // bits would give an unrelated number.
    EXPECT_EQ(DamageValue::Clamp32(5'000'000'000), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(DamageValue::Clamp32(-5'000'000'000), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(DamageValue::Clamp32(-7), -7);
}

}  // namespace
}  // namespace quor
