#pragma once

// The damage formula language. Designers write a hit's maximum ("MAX") and minimum ("MIN") damage
// per skill and class as arithmetic over named variables, numbers, + - * / and brackets, in the
// FormulaData sheet of the game table or in the FormulaData table of the formula database.
// FormulaAI loads and parses those rows once (kept for the whole run), finds the formula of a hit
// (falling back to the general row of skill -1 and class "ALL"), reads the variables from the
// player's character record and the per-hit values the hit resolution writes, and evaluates.
//
// Evaluation keeps its bracket stack in the call: evaluations share no state and may nest. A
// formula that does not evaluate (see GetResultValue) gives no value; the hit then deals nothing.
//
// Main thread only (the per-hit values are plain fields of the scene's instance).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_types.h"
#include "core/f_scene_singleton.h"

namespace quor {

class CharData;

// The formula variables, by the name a formula writes them with.
enum class eFormulaStat : int {
    Power = 0,
    Dex = 1,
    Stamina = 2,
    Energy = 3,
    Leadership = 4,
    Min_Attack_Damage = 5,
    Max_Attack_Damage = 6,
    Min_Magic_Damage = 7,
    Max_Magic_Damage = 8,
    Min_Curse_Damage = 9,
    Max_Curse_Damage = 10,
    Skill_Damage = 11,
    Stat_Division = 12,
    Monster_Defense = 13,
    Character_Defense = 14,
    AttackRate = 15,
    DefenseRate = 16,
    Monster_AttackRate = 17,
    Monster_DefenseRate = 18,
    Add_Skill_Damage = 19,
    Add_Critical_Superior_Damage = 20,
    Superior_Damage = 21,
    Add_Attack_Damage_Percent = 22,
    Dac_Attack_Damage = 23,
    Dac_Attack_Damage_Percent = 24,
    Absorb_Attack_Damage_Percent = 25,
    Monster_Min_Attack_Damage = 26,
    Monster_Max_Attack_Damage = 27,
    NormalAttack = 28,
    TwoHand_Weapon = 29,
    Max_Stat = 30,
};

class FormulaAI : public FSceneSingleton<FormulaAI> {
public:
    static constexpr const char* kClassName = "FormulaAI";

    enum class eFormulaKind : int { Stat = 0, Calculate = 1, Bracket = 2, Value = 3 };
    enum class eCalculate : int { PLUS = 0, MINUS = 1, MULTI = 2, DIVIDE = 3 };
    enum class eBracket : int { start_bracket = 0, end_bracket = 1 };

    // One token of a formula.
    struct formula_box {
        eFormulaKind kind_ = eFormulaKind::Value;
        eCalculate cal_ = eCalculate::PLUS;        // kind Calculate
        eFormulaStat stat_ = eFormulaStat::Power;  // kind Stat
        eBracket bracket_ = eBracket::start_bracket;
        double value_ = 0.0;  // kind Value
    };

    // One parsed row.
    struct SkillFormula {
        std::vector<formula_box> formula_;
        std::int32_t skillIndex_ = 0;
        std::string characterName_;  // the row's class name; "ALL" for the general rows
        bool isMax_ = false;
    };

    // One open bracket: the operands and operators met so far.
    struct bracket_box {
        std::vector<double> values;
        std::vector<eCalculate> calcs;
        std::int32_t bracket_id = 0;
    };

    // "+", "-", "*", "/" to their operator.
    static const std::map<std::string, eCalculate, std::less<>>& StrToCalculate();
    // The 30 variable names (exact, case included) to their variable.
    static const std::map<std::string, eFormulaStat, std::less<>>& StrToStat();
    // The name of a variable; empty for Max_Stat and values outside the list.
    static std::string_view StatName(eFormulaStat stat);

    FormulaAI() = default;

    // --- loading (the list is static: loaded once, kept for the run) ---
    // Loads every row when the list is empty: from the formula database when the configuration
    // has UseSqlite on, else from the game table. Rows that do not parse are dropped, each with a
    // level-1 log line naming it; the rows around them load. Always returns.
    static void CheckFormulaList();
    void OnBegin() override;
    static void ClearSkillFormulaList();
    static void PushAllSkillFormula2();
    static void PushAllSkillFormula_GameTable();
    // Parses one row and appends it. False (nothing appended, `error` says why) when a token is
    // neither a bracket, an operator, a variable nor a number.
    static bool PushSkillFormula(std::string_view formulaStr, int skillIndex, std::string characterName,
                                 bool isMax, std::string* error = nullptr);
    static const std::vector<SkillFormula>& skillformulas();

    // --- tokens ---
    // Splits one blank-free word: each of ( ) * + / - is a token of its own, the characters
    // between them form the others ("Power*(2+Dex)" -> Power * ( 2 + Dex )).
    static void pushBracket(std::string_view word, std::vector<std::string_view>& l);
    // The whole text: split at blanks (character 32), then each word as above, then each token
    // classified. None when a token is unknown (`error` names it). Numbers are plain decimals:
    // digits with at most one '.', no sign (a '-' is always the operator) and no exponent.
    static std::optional<std::vector<formula_box>> Tokenize(std::string_view text,
                                                            std::string* error = nullptr);

    // --- finding a formula ---
    // The first parsed formula of (skill, class, bound), else the first of (-1, "ALL", bound);
    // nullptr when neither exists.
    static const SkillFormula* GetSkillFormulaData(int skillIndex, std::string_view characterName,
                                                   bool isMax);
    // The formula text from the game table sheet (MaxMin "MAX" for isMax != 0, else "MIN"), with the
    // same fallback; empty when none (or without a game table).
    static std::string GetFormulaString_GameTable(int skillIndex, std::string_view className, int isMax);
    // The same from the formula database; empty when none or when the database does not answer.
    static std::string GetFormulaString2(int skillIndex, std::string_view className, int isMax);

    // --- evaluation ---
    // The value of a parsed formula; 1 for none. None when the formula does not evaluate: a
    // bracket (or the whole formula) closes with fewer than two operands or with as many operators
    // as operands or more, or an operator or a closing bracket comes with no bracket open (a
    // formula that starts with an operator or with ")"). * and / bind tighter than + and -, each
    // group left to right; operands left without an operator are ignored ("Power Dex" is Power).
    // A zero divisor gives an infinity or NaN (IEEE arithmetic), which is returned as it is.
    std::optional<double> GetResultValue(const SkillFormula* skillFormula) const;
    // A text, parsed while evaluating: the empty text gives 0; an unknown token fails.
    std::optional<double> GetResultValue(std::string_view formulaStr) const;
    // The value of one variable now; without a character record every variable reads 0.
    double getStatValue(eFormulaStat eStat) const;
    // The value of one bracket (the rules of GetResultValue).
    static std::optional<double> getCalc(const bracket_box& bb);

    // One bound of a hit as the hit resolution asks it in `mode`: FormulaData evaluates the parsed
    // formula (1 when there is none); FormulaString fetches the text (database when UseSqlite is on,
    // else game table; the empty text gives 0) and evaluates it. None when the evaluation fails or
    // the mode is None. `formulaText` receives the text used (empty in FormulaData mode).
    std::optional<double> EvaluateBound(eFormulaMode mode, int skillIndex, std::string_view name, bool isMax,
                                        std::string* formulaText = nullptr) const;

    // --- per-hit values ---
    std::int32_t DAMAGE_CHARACTER_INDEX() const { return damageCharacterIndex_; }
    void DAMAGE_CHARACTER_INDEX(std::int32_t v) { damageCharacterIndex_ = v; }
    // Sets the skill and, from the skill sheet's row of that index, Skill_Damage (its Damage) and
    // Stat_Division (its StatDivision1); 0 and 1 without such a row.
    void SkillIndex(std::int32_t index);
    std::int32_t SkillIndex() const { return skillIndex_; }
    void MONSTER_DEFENSE(double v) { monsterDefense_ = v; }
    void MONSTER_ATTACK_RATE(double v) { monsterAttackRate_ = v; }
    void MONSTER_DEFENSE_RATE(double v) { monsterDefenseRate_ = v; }
    void MONSTER_MIN_ATTACK_DAMAGE(double v) { monsterMinAttackDamage_ = v; }
    void MONSTER_MAX_ATTACK_DAMAGE(double v) { monsterMaxAttackDamage_ = v; }
    std::int32_t TWO_HAND_WEAPON() const { return twoHandWeapon_; }
    void TWO_HAND_WEAPON(std::int32_t v) { twoHandWeapon_ = v; }
    double ADD_CRITICAL_SUPERIOR_DAMAGE() const { return addCriticalSuperiorDamage_; }
    void ADD_CRITICAL_SUPERIOR_DAMAGE(double v) { addCriticalSuperiorDamage_ = v; }
    double SUPERIOR_DAMAGE_RATE() const { return superior_Damage_; }
    void SUPERIOR_DAMAGE_RATE(double v) { superior_Damage_ = v; }

private:
    template <class Tokens>
    std::optional<double> Run(const Tokens& tokens, std::size_t n) const;
    // The current character record; nullptr without one.
    static const CharData* Character();
    double StatValue(const CharData* ch, eFormulaStat eStat) const;

    std::int32_t damageCharacterIndex_ = 0;
    std::int32_t skillIndex_ = 0;
    double monsterDefense_ = 0.0;
    double monsterAttackRate_ = 0.0;
    double monsterDefenseRate_ = 0.0;
    double monsterMinAttackDamage_ = 0.0;
    double monsterMaxAttackDamage_ = 0.0;
    std::int32_t twoHandWeapon_ = 0;
    double addCriticalSuperiorDamage_ = 0.0;
    double superior_Damage_ = 1.0;
    double skillDamage_ = 0.0;
    double statDivision1_ = 0.0;
};

}  // namespace quor
