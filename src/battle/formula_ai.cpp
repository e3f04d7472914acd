/*
 * Turns formulas written as text into token lists and computes them from the character record and
 * the per-hit values held in the evaluator. Loading reads rows from the SQLite database or the
 * game table, tokenizes each and appends it to one list shared by the whole process. Lookups go
 * through a cache that is valid only for the list version it was filled from. EvaluateBound either
 * takes a loaded formula or fetches the text and tokenizes it on the spot; both ways end in Run.
 * The per-hit values, such as those SkillIndex sets, must be in place before evaluating.
 */
#include "battle/formula_ai.h"

#include <array>
#include <charconv>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/log_sink.h"
#include "data/char_data.h"
#include "data/data_set.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/sqlite_test.h"
#include "data/zyr_online_data_table.h"
#include "engine/number_parse.h"

namespace quor {
namespace {

using Box = FormulaAI::formula_box;
using Calc = FormulaAI::eCalculate;
using Kind = FormulaAI::eFormulaKind;

// Lookups hand out pointers to elements of this vector. They last only until the next push or
// clear, so callers should not keep them across a load.
std::vector<FormulaAI::SkillFormula>& Formulas() {
    static std::vector<FormulaAI::SkillFormula> list;
    return list;
}

// Counts the changes of the list: answers found in it are kept while it stands.
std::uint64_t& FormulasVersion() {
    // Whatever changes Formulas() must also raise this number, or the cache would go on returning
    // pointers into storage that has moved or been cleared.
    static std::uint64_t version = 0;
    return version;
}

// The formulas found by skill, name and bound while the list stands (every hit asks two; the
// names are the attacker's class and its object's name, so a battle asks a few dozen keys).
struct FoundKey {
    std::int32_t skillIndex = 0;
    bool isMax = false;
    std::string_view name;  // the stored key's own string, or the asked name
};
struct FoundKeyHash {
    std::size_t operator()(const FoundKey& k) const {
        // The index is shifted by one so that the lowest bit is left to isMax. An index of -1
        // wraps to a large unsigned value, which is harmless in a hash.
        return std::hash<std::string_view>{}(k.name) ^ (static_cast<std::size_t>(k.skillIndex) << 1) ^
               static_cast<std::size_t>(k.isMax);
    }
};
struct FoundKeyEqual {
    bool operator()(const FoundKey& a, const FoundKey& b) const {
        return a.skillIndex == b.skillIndex && a.isMax == b.isMax && a.name == b.name;
    }
};
struct FoundFormulas {
    std::uint64_t version = 0;  // of the list the answers were found in
    // The names the keys point into (a deque does not move them).
    std::deque<std::string> names;
    // A null answer is stored too, so a key without any formula is searched for only once per list
    // version.
    std::unordered_map<FoundKey, const FormulaAI::SkillFormula*, FoundKeyHash, FoundKeyEqual> answers;
};
constexpr std::size_t kFoundFormulasBound = 4096;
FoundFormulas& Found() {
    static FoundFormulas found;
    return found;
}

// The position is the meaning: entry i names the stat whose enum value is i, both when parsing and
// when logging. Keep the order in step with eFormulaStat; a wrong order would silently read
// another stat. The size follows Max_Stat, so a stat added without a name here leaves an empty
// entry.
constexpr std::array<std::string_view, static_cast<std::size_t>(eFormulaStat::Max_Stat)> kStatNames = {
    "Power",
    "Dex",
    "Stamina",
    "Energy",
    "Leadership",
    "Min_Attack_Damage",
    "Max_Attack_Damage",
    "Min_Magic_Damage",
    "Max_Magic_Damage",
    "Min_Curse_Damage",
    "Max_Curse_Damage",
    "Skill_Damage",
    "Stat_Division",
    "Monster_Defense",
    "Character_Defense",
    "AttackRate",
    "DefenseRate",
    "Monster_AttackRate",
    "Monster_DefenseRate",
    "Add_Skill_Damage",
    "Add_Critical_Superior_Damage",
    "Superior_Damage",
    "Add_Attack_Damage_Percent",
    "Dac_Attack_Damage",
    "Dac_Attack_Damage_Percent",
    "Absorb_Attack_Damage_Percent",
    "Monster_Min_Attack_Damage",
    "Monster_Max_Attack_Damage",
    "NormalAttack",
    "TwoHand_Weapon",
};

// Since '-' always splits, a number token never carries a sign: "-5" becomes "-" and "5".
bool IsSplitter(char c) { return c == '(' || c == ')' || c == '*' || c == '+' || c == '/' || c == '-'; }

// Plain decimals only: digits with at most one '.', at least one digit.
std::optional<double> ParseNumber(std::string_view t) {
    // Counting characters first keeps out what from_chars would accept by itself, such as a
    // leading minus, "inf" or "nan". Forms like "5." and ".5" pass.
    int digits = 0, points = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Works on words already cut by pushBracket, where a bracket or operator stands alone. Names are
// matched exactly, case included, and a word that is no bracket, operator, stat or plain decimal
// gives no box, which makes Tokenize reject the whole formula.
std::optional<Box> Classify(std::string_view t) {
    Box b;
    if (t.empty()) return std::nullopt;
    if (t.front() == '(') {
        b.kind_ = Kind::Bracket;
        b.bracket_ = FormulaAI::eBracket::start_bracket;
        return b;
    }
    if (t.front() == ')') {
        b.kind_ = Kind::Bracket;
        b.bracket_ = FormulaAI::eBracket::end_bracket;
        return b;
    }
    const auto& calcs = FormulaAI::StrToCalculate();
    if (auto it = calcs.find(t); it != calcs.end()) {
        b.kind_ = Kind::Calculate;
        b.cal_ = it->second;
        return b;
    }
    const auto& stats = FormulaAI::StrToStat();
    if (auto it = stats.find(t); it != stats.end()) {
        b.kind_ = Kind::Stat;
        b.stat_ = it->second;
        return b;
    }
    if (auto v = ParseNumber(t)) {
        b.kind_ = Kind::Value;
        b.value_ = *v;
        return b;
    }
    return std::nullopt;
}

// The value of one box whose operands and operators are the given runs. Products and quotients
// first, left to right; then sums and differences left to right.
std::optional<double> BoxValue(const double* v, std::size_t nv, const Calc* c, std::size_t nc) {
    // A box needs at least two operands, so "(5)" or a formula of one lone number has no value.
    // Fewer operators than operands also keeps v[k + 1] inside the run.
    if (nv < 2 || nc >= nv) return std::nullopt;
    double acc = 0.0;
    bool first = true;
    // The running product is held in term and joins acc only when the next plus or minus arrives,
    // with the sign that stood before it. For 2+3*4-5: the plus puts 2 in acc, term grows from 3
    // to 12, the minus makes acc 14, and the return takes off 5 to give 9.
    Calc sign = Calc::PLUS;
    double term = v[0];
    for (std::size_t k = 0; k < nc; ++k) {
        const double x = v[k + 1];
        switch (c[k]) {
            case Calc::MULTI:
                term *= x;
                break;
            case Calc::DIVIDE:
                // A zero divisor gives an IEEE infinity or NaN, not an empty result.
                term /= x;
                break;
            case Calc::PLUS:
            case Calc::MINUS:
                acc = first ? term : (sign == Calc::PLUS ? acc + term : acc - term);
                first = false;
                sign = c[k];
                term = x;
                break;
        }
    }
    return first ? term : (sign == Calc::PLUS ? acc + term : acc - term);
}

// Null while there is no AppMgr or it has no configuration. Callers then fall back to the
// defaults: no damage log, and the game table as the source.
const Config* CurrentConfig() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

bool DamageInfoLogOn() {
    const Config* c = CurrentConfig();
    return c && c->SpecialLog == eSpecialLog::DamageInfo;
}

std::string RowName(std::string_view formula, int skillIndex, std::string_view cls, bool isMax) {
    return fmt::format("skill {}, class \"{}\", {}: \"{}\"", skillIndex, cls, isMax ? "MAX" : "MIN", formula);
}

// "SkillIndex" of a database row: integer text; 0 when it does not parse.
std::int32_t RowSkillIndex(const DataValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        if (*i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max())
            return 0;
        return static_cast<std::int32_t>(*i);
    }
    if (const auto* d = std::get_if<double>(&v)) {
        // Written as a negated range test so that NaN, which fails every comparison, is turned
        // away as well. The range must be checked before the cast, because casting a double that
        // does not fit is undefined.
        if (!(*d >= std::numeric_limits<std::int32_t>::min() &&
              *d <= std::numeric_limits<std::int32_t>::max()))
            return 0;
        const auto i = static_cast<std::int32_t>(*d);
        // Only whole numbers count: 12.0 gives 12, while 12.5 gives 0.
        return static_cast<double>(i) == *d ? i : 0;
    }
    if (const auto* s = std::get_if<std::string>(&v)) return engine::TryParseInt(*s).value_or(0);
    return 0;
}

// A missing column arrives as a null pointer and reads as empty text, as does a value that is
// neither text nor a number.
std::string RowText(const DataValue* v) {
    if (!v) return {};
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(v)) return fmt::format("{}", *d);
    return {};
}

}  // namespace

// The transparent comparator std::less<> lets Classify look up a string_view without building a
// std::string for each word.
const std::map<std::string, FormulaAI::eCalculate, std::less<>>& FormulaAI::StrToCalculate() {
    static const std::map<std::string, eCalculate, std::less<>> map = {
        {"+", eCalculate::PLUS},
        {"-", eCalculate::MINUS},
        {"*", eCalculate::MULTI},
        {"/", eCalculate::DIVIDE},
    };
    return map;
}

const std::map<std::string, eFormulaStat, std::less<>>& FormulaAI::StrToStat() {
    static const std::map<std::string, eFormulaStat, std::less<>> map = [] {
        std::map<std::string, eFormulaStat, std::less<>> m;
        for (std::size_t i = 0; i < kStatNames.size(); ++i)
            m.emplace(std::string(kStatNames[i]), static_cast<eFormulaStat>(i));
        return m;
    }();
    return map;
}

std::string_view FormulaAI::StatName(eFormulaStat stat) {
    // A negative enum value becomes a huge index here, so one comparison covers both ends of the
    // range.
    const auto i = static_cast<std::size_t>(stat);
    return i < kStatNames.size() ? kStatNames[i] : std::string_view();
}

// --- loading ---

void FormulaAI::CheckFormulaList() {
    // Loads only into an empty list, so repeated calls are cheap. If a load brought no formulas,
    // the next call tries again; after ClearSkillFormulaList it loads afresh.
    if (!Formulas().empty()) return;
    const Config* c = CurrentConfig();
    if (c && c->UseSqlite)
        PushAllSkillFormula2();
    else
        PushAllSkillFormula_GameTable();
}

void FormulaAI::OnBegin() { CheckFormulaList(); }

void FormulaAI::ClearSkillFormulaList() {
    Formulas().clear();
    ++FormulasVersion();
}

const std::vector<FormulaAI::SkillFormula>& FormulaAI::skillformulas() { return Formulas(); }

void FormulaAI::PushAllSkillFormula2() {
    // Every column, found by name in each row, so that a table lacking one still loads.
    static const SqlQuery all{"SELECT * FROM \"FormulaData\"", {}};
    auto result = SqliteTest::ExecuteDataSet(SqliteTest::DataBaseKind::FormulaData, all);
    if (!result) return;
    for (const DataTable& table : result->Tables) {
        const int indexCol = table.ColumnIndex("SkillIndex");
        for (std::size_t r = 0; r < table.Rows.size(); ++r) {
            // Without a SkillIndex column the row gets -1, the index used by the common formulas,
            // whereas a value that does not parse gives 0.
            const std::int32_t skillIndex =
                indexCol < 0 ? -1 : RowSkillIndex(table.Rows[r][static_cast<std::size_t>(indexCol)]);
            const std::string cls = RowText(table.Value(r, "Class"));
            // Only the exact text "MAX" marks an upper bound; any other value, or none, counts as
            // the lower one.
            const bool isMax = RowText(table.Value(r, "MaxMin")) == "MAX";
            const std::string formula = RowText(table.Value(r, "Formula"));
            PushSkillFormula(formula, skillIndex, cls, isMax);
        }
    }
}

void FormulaAI::PushAllSkillFormula_GameTable() {
    GameInfo* info = GameInfo::Instance();
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!table) {
        PushLog("table null return~~~~", eLogLevel::Level1);
        return;
    }
    for (const auto& row : table->FormulaDatas)
        PushSkillFormula(row.Formula, row.SkillIndex, row.Class, row.MaxMin == "MAX");
}

bool FormulaAI::PushSkillFormula(std::string_view formulaStr, int skillIndex, std::string characterName,
                                 bool isMax, std::string* error) {
    std::string why;
    // A formula is taken whole or not at all: one unknown word drops the row, and the list and its
    // version stay as they were. Brackets and operand order are not checked here but fail later in
    // Run. Empty text is accepted, as a formula with no tokens.
    auto tokens = Tokenize(formulaStr, &why);
    if (!tokens) {
        PushLog("FormulaAI: formula row dropped (" + RowName(formulaStr, skillIndex, characterName, isMax) +
                    "): " + why,
                eLogLevel::Level1);
        if (error) *error = why;
        return false;
    }
    SkillFormula f;
    f.formula_ = std::move(*tokens);
    f.skillIndex_ = skillIndex;
    f.characterName_ = std::move(characterName);
    f.isMax_ = isMax;
    Formulas().push_back(std::move(f));
    ++FormulasVersion();

    return true;
}

// --- tokens ---

void FormulaAI::pushBracket(std::string_view word, std::vector<std::string_view>& l) {
    // Cuts a blank-free word at brackets and operators, keeping each of them as a word:
    // "(Power+5)*2" gives "(", "Power", "+", "5", ")", "*", "2". The pieces are views into the
    // caller's text, so that text must outlive them.
    std::size_t start = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (IsSplitter(word[i])) {
            if (i > start) l.push_back(word.substr(start, i - start));
            l.push_back(word.substr(i, 1));
            start = i + 1;
        } else if (i + 1 == word.size()) {
            l.push_back(word.substr(start));
        }
    }
}

std::optional<std::vector<FormulaAI::formula_box>> FormulaAI::Tokenize(std::string_view text,
                                                                       std::string* error) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    // Only the space character separates words, and a run of spaces adds none. A tab stays inside
    // its word, which Classify then refuses.
    while (pos < text.size()) {
        const std::size_t blank = text.find(' ', pos);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        if (end > pos) pushBracket(text.substr(pos, end - pos), words);
        pos = end + 1;
    }
    std::vector<formula_box> out;
    out.reserve(words.size());
    for (std::string_view t : words) {
        auto b = Classify(t);
        if (!b) {
            if (error) *error = "unknown token \"" + std::string(t) + "\"";
            return std::nullopt;
        }
        out.push_back(*b);
    }
    return out;
}

// --- finding ---

const FormulaAI::SkillFormula* FormulaAI::GetSkillFormulaData(int skillIndex, std::string_view characterName,
                                                              bool isMax) {
    // An exact match on skill and name wins over the common formula, which is the first with index
    // -1 and name "ALL". The bound must match in both cases. If neither exists the answer is null,
    // which GetResultValue treats as a factor of 1.
    FoundFormulas& found = Found();
    // Started again for a new list, and past a bound of keys (names of objects made one by one).
    if (found.version != FormulasVersion() || found.answers.size() >= kFoundFormulasBound) {
        // The keys in answers view strings held in names, so the answers are dropped first.
        found.answers.clear();
        found.names.clear();
        found.version = FormulasVersion();
    }
    // The key used for searching may view the caller's string, because it lives only for this
    // lookup.
    if (const auto it = found.answers.find(FoundKey{skillIndex, isMax, characterName});
        it != found.answers.end())
        return it->second;
    const SkillFormula* answer = nullptr;
    const SkillFormula* common = nullptr;
    for (const auto& f : Formulas()) {
        if (f.isMax_ != isMax) continue;
        if (f.skillIndex_ == skillIndex && f.characterName_ == characterName) {
            answer = &f;
            break;
        }
        // Only remembered here, since an exact match may still follow further down the list.
        if (!common && f.skillIndex_ == -1 && f.characterName_ == "ALL") common = &f;
    }
    if (!answer) answer = common;
    // The stored key must view the copy in names, as the caller's string may be gone by the next
    // lookup.
    found.answers.emplace(FoundKey{skillIndex, isMax, found.names.emplace_back(characterName)}, answer);
    return answer;
}

std::string FormulaAI::GetFormulaString_GameTable(int skillIndex, std::string_view className, int isMax) {
    // Applies the same precedence as GetSkillFormulaData, but reads the table itself, so it
    // neither needs the loaded list nor uses the cache. The result is the raw text, empty when
    // nothing matches.
    GameInfo* info = GameInfo::Instance();
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!table) return {};
    const std::string_view bound = isMax != 0 ? "MAX" : "MIN";
    const GameTable::FormulaData::Param* common = nullptr;
    for (const auto& row : table->FormulaDatas) {
        if (row.MaxMin != bound) continue;
        if (row.SkillIndex == skillIndex && row.Class == className) return row.Formula;
        if (!common && row.SkillIndex == -1 && row.Class == "ALL") common = &row;
    }
    return common ? common->Formula : std::string();
}

std::string FormulaAI::GetFormulaString2(int skillIndex, std::string_view className, int isMax) {
    auto found = SqliteTest::FindFormula(skillIndex, className, isMax != 0 ? "MAX" : "MIN");
    // An empty string stands for a failed query as well as for one that found no row; the first
    // row is used when there are several.
    if (!found || found->Tables.empty() || found->Tables.front().Rows.empty()) return {};
    return RowText(found->Tables.front().Value(0, "Formula"));
}

// --- evaluation ---

const CharData* FormulaAI::Character() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->CharData.get() : nullptr;
}

double FormulaAI::getStatValue(eFormulaStat eStat) const { return StatValue(Character(), eStat); }

double FormulaAI::StatValue(const CharData* ch, eFormulaStat eStat) const {
    // Without a character record every variable reads 0, the per-hit ones included.
    if (!ch) return 0.0;
    // The values come from two places: the character record, and this evaluator's own members,
    // which describe the skill, the monster and the hit and have to be set before a formula is
    // run.
    switch (eStat) {
        case eFormulaStat::Power:
            return ch->Strengrh;
        case eFormulaStat::Dex:
            return ch->Dexterity;
        case eFormulaStat::Stamina:
            return ch->Vitality;
        case eFormulaStat::Energy:
            return ch->Energy;
        case eFormulaStat::Leadership:
            return ch->LeaderShip;
        case eFormulaStat::Min_Attack_Damage:
            return ch->TOTAL_ATTACK_DAMAGE_MIN();
        case eFormulaStat::Max_Attack_Damage:
            return ch->TOTAL_ATTACK_DAMAGE_MAX();
        case eFormulaStat::Min_Magic_Damage:
            return ch->TOTAL_MAGIC_DAMAGE_MIN();
        case eFormulaStat::Max_Magic_Damage:
            return ch->TOTAL_MAGIC_DAMAGE_MAX();
        case eFormulaStat::Min_Curse_Damage:
            return ch->TOTAL_CURSE_DAMAGE_MIN();
        case eFormulaStat::Max_Curse_Damage:
            return ch->TOTAL_CURSE_DAMAGE_MAX();
        case eFormulaStat::Skill_Damage:
            return skillDamage_;
        case eFormulaStat::Stat_Division:
            return statDivision1_;
        case eFormulaStat::Monster_Defense:
            return monsterDefense_;
        case eFormulaStat::Character_Defense:
            return ch->TOTAL_DEFENSE();
        case eFormulaStat::AttackRate:
            return ch->AttackRating;
        case eFormulaStat::DefenseRate:
            return ch->SuccessfulBlocking;
        case eFormulaStat::Monster_AttackRate:
            return monsterAttackRate_;
        case eFormulaStat::Monster_DefenseRate:
            return monsterDefenseRate_;
        case eFormulaStat::Add_Skill_Damage:
            return ch->AddSkillDamage;
        case eFormulaStat::Add_Critical_Superior_Damage:
            return addCriticalSuperiorDamage_;
        case eFormulaStat::Superior_Damage:
            return superior_Damage_;
        case eFormulaStat::Add_Attack_Damage_Percent:
            return ch->WingDamageIncPer;
        case eFormulaStat::Dac_Attack_Damage:
            return ch->DamageMinus;
        case eFormulaStat::Dac_Attack_Damage_Percent:
            return ch->WingDamageDecPer;
        case eFormulaStat::Absorb_Attack_Damage_Percent:
            return ch->WingDamageAbsPer;
        case eFormulaStat::Monster_Min_Attack_Damage:
            return monsterMinAttackDamage_;
        case eFormulaStat::Monster_Max_Attack_Damage:
            return monsterMaxAttackDamage_;
        case eFormulaStat::TwoHand_Weapon:
            return twoHandWeapon_;
        // NormalAttack is accepted as a word in a formula and reads as 0.
        case eFormulaStat::NormalAttack:
        case eFormulaStat::Max_Stat:
            break;
    }
    return 0.0;
}

std::optional<double> FormulaAI::getCalc(const bracket_box& bb) {
    return BoxValue(bb.values.data(), bb.values.size(), bb.calcs.data(), bb.calcs.size());
}

// The evaluator. Every box's operands and operators sit contiguously on top of two stacks (a box
// is closed before its enclosing box receives anything more), so a box is a pair of start marks.
// A token pushes at most one entry on one stack, so n + 1 entries suffice; short formulas keep
// their stacks in this frame.
template <class Tokens>
std::optional<double> FormulaAI::Run(const Tokens& tokens, std::size_t n) const {
    // Remembers how high both stacks stood when a box was opened; everything above those heights
    // belongs to that box.
    struct Mark {
        std::uint32_t v0, c0;
    };
    constexpr std::size_t kInline = 48;
    std::array<double, kInline> valuesInline;
    std::array<Calc, kInline> calcsInline;
    // One mark more than the other stacks, because a formula may open an implicit outer box
    // without a bracket of its own.
    std::array<Mark, kInline + 1> marksInline;
    std::unique_ptr<double[]> valuesHeap;
    std::unique_ptr<Calc[]> calcsHeap;
    std::unique_ptr<Mark[]> marksHeap;
    double* values = valuesInline.data();
    Calc* calcs = calcsInline.data();
    Mark* marks = marksInline.data();
    if (n > kInline) {
        valuesHeap = std::make_unique<double[]>(n);
        calcsHeap = std::make_unique<Calc[]>(n);
        marksHeap = std::make_unique<Mark[]>(n + 1);
        values = valuesHeap.get();
        calcs = calcsHeap.get();
        marks = marksHeap.get();
    }
    std::uint32_t nv = 0, nc = 0, nm = 0;
    const bool logOn = DamageInfoLogOn();
    std::string log;
    const CharData* ch = Character();

    auto pushMark = [&] { marks[nm++] = Mark{nv, nc}; };
    // Computes the innermost open box and cuts both stacks back to its marks. The result is only
    // returned: the caller pushes it as an operand of the enclosing box, if there is one.
    auto closeTop = [&]() -> std::optional<double> {
        const Mark m = marks[nm - 1];
        auto r = BoxValue(values + m.v0, nv - m.v0, calcs + m.c0, nc - m.c0);
        --nm;
        nv = m.v0;
        nc = m.c0;
        return r;
    };

    double r = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const formula_box& t = tokens[i];
        switch (t.kind_) {
            case Kind::Bracket:
                if (t.bracket_ == eBracket::start_bracket) {
                    pushMark();
                } else {
                    // A closing bracket with no open box makes the formula invalid.
                    if (nm == 0) return std::nullopt;
                    auto v = closeTop();
                    if (!v) return std::nullopt;
                    r = *v;
                    // When more tokens follow the outermost bracket, its result starts a new
                    // implicit box. In "(2+3)*4" the bracket gives 5, a box opens with 5 in it,
                    // and the end of the formula closes it as 5*4 = 20. After a final bracket no
                    // box is opened, because one operand alone would have no value.
                    if (i + 1 < n && nm == 0) pushMark();
                    if (nm != 0) values[nv++] = r;
                }
                break;
            case Kind::Calculate:
                // An operator needs an open box, so a formula that begins with one, like "-5+3",
                // has no result.
                if (nm == 0) return std::nullopt;
                calcs[nc++] = t.cal_;
                break;
            case Kind::Stat:
            case Kind::Value: {
                // A formula that starts with an operand, like "2+3", has no bracket to open its
                // box, so one is opened here.
                if (i == 0) pushMark();
                if (nm == 0) return std::nullopt;
                double v = t.value_;
                if (t.kind_ == Kind::Stat) {
                    v = StatValue(ch, t.stat_);
                    if (logOn) log += fmt::format("{}({})", StatName(t.stat_), v);
                }
                values[nv++] = v;
                break;
            }
        }
    }
    // Closes what is still open at the end, innermost first: the implicit box, and brackets never
    // closed. "2*(3+4" first gives 7, which goes back to the outer box as an operand, then 14.
    // With no tokens the loop is skipped and r stays 0.
    while (nm != 0) {
        auto v = closeTop();
        if (!v) return std::nullopt;
        r = *v;
        if (nm != 0) values[nv++] = r;
    }
    // Reached only by a formula that gave a value; the early returns drop the collected text.
    if (logOn) PushSpecialLog(std::move(log), eSpecialLog::DamageInfo);
    return r;
}

std::optional<double> FormulaAI::GetResultValue(const SkillFormula* skillFormula) const {
    // No formula at all counts as a factor of 1, unlike an invalid one, which gives an empty
    // result.
    if (!skillFormula) return 1.0;
    return Run(skillFormula->formula_, skillFormula->formula_.size());
}

std::optional<double> FormulaAI::GetResultValue(std::string_view formulaStr) const {
    // Tokenizes again on every call, whereas formulas from the list are tokenized once, at
    // loading.
    auto tokens = Tokenize(formulaStr);
    if (!tokens) return std::nullopt;
    return Run(*tokens, tokens->size());
}

std::optional<double> FormulaAI::EvaluateBound(eFormulaMode mode, int skillIndex, std::string_view name,
                                               bool isMax, std::string* formulaText) const {
    // Cleared for every mode, so the caller sees text only when FormulaString supplied it.
    if (formulaText) formulaText->clear();
    switch (mode) {
        case eFormulaMode::FormulaData:
            return GetResultValue(GetSkillFormulaData(skillIndex, name, isMax));
        case eFormulaMode::FormulaString: {
            const Config* c = CurrentConfig();
            const std::string text = c && c->UseSqlite
                                         ? GetFormulaString2(skillIndex, name, isMax ? 1 : 0)
                                         : GetFormulaString_GameTable(skillIndex, name, isMax ? 1 : 0);
            if (formulaText) *formulaText = text;
            // When no row is found the text is empty and evaluates to 0, while the FormulaData
            // mode gives 1 for a missing formula.
            return GetResultValue(std::string_view(text));
        }
        case eFormulaMode::None:
            break;
    }
    return std::nullopt;
}

void FormulaAI::SkillIndex(std::int32_t index) {
    skillIndex_ = index;
    // Reset before the lookup so that an unknown skill, or a missing table, does not keep the
    // previous skill's numbers. The divisor falls back to 1, which leaves a quotient unchanged.
    skillDamage_ = 0.0;
    statDivision1_ = 1.0;
    GameInfo* info = GameInfo::Instance();
    const ZyrOnlineDataTable* table = info ? info->ZyrOnlineData() : nullptr;
    if (!table) return;
    if (const auto* row = table->FindSkill_kor(
            [&](const ZyrOnlineDataTable::Skill_kor::Param& p) { return p.SkillIndex == index; })) {
        skillDamage_ = row->Damage;
        statDivision1_ = row->StatDivision1;
    }
}

}  // namespace quor
