/*
 * Turns stored rows into a character's AI rules and picks one for a chase. ParentObject supplies
 * the name and monster id that select the rows, so it comes before the loaders. The game table
 * gives typed rows, while the database gives loose cells that are checked and converted first;
 * both end in Push, which appends to one list. FindSkillState then walks that list with the
 * owner's HP rate and one random roll. The returned index is a position in the list, so it holds
 * only while the list keeps its order.
 */
#include "battle/ai_info.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <variant>

#include "battle/character_status.h"
#include "battle/zzz_character.h"
#include "core/log_sink.h"
#include "data/data_set.h"
#include "data/game_info.h"
#include "data/skill_table.h"
#include "data/sqlite_test.h"
#include "engine/object.h"
#include "engine/random.h"

namespace quor {

namespace {

using State = CharacterActionStateTypes::State;

// A name the dictionary does not hold becomes Walking, so a misspelt state makes the chase end in
// patrol, not in an attack.
State StateNamed(std::string_view text) {
    const auto& dic = CharacterActionStateTypes::StrToStateEnumDic();
    const auto it = dic.find(text);
    return it == dic.end() ? State::Walking : it->second;
}

// An integer cell: an integer, or a text holding a decimal integer; an absent column or an empty
// cell reads as 0. nullopt for anything else.
std::optional<std::int32_t> IntegerCell(const DataTable& table, std::size_t row, std::string_view column) {
    const DataValue* v = table.Value(row, column);
    if (!v || std::holds_alternative<std::monostate>(*v)) return 0;
    if (const auto* i = std::get_if<std::int64_t>(v)) {
        // A number outside 32 bits, such as 3000000000, is refused instead of being cut to a wrong
        // value.
        if (*i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(*i);
    }
    if (const auto* s = std::get_if<std::string>(v)) {
        std::int32_t out = 0;
        const char* end = s->data() + s->size();
        const auto [p, ec] = std::from_chars(s->data(), end, out);
        // The whole text has to be digits with an optional minus: "12" passes, while "12a", " 12"
        // and "+5" do not. A text of length zero is refused too, unlike a cell with no value.
        if (ec != std::errc() || p != end || s->empty()) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

// An integer is written out in decimal; an absent column or another kind of value gives an empty
// text.
std::string TextCell(const DataTable& table, std::size_t row, std::string_view column) {
    const DataValue* v = table.Value(row, column);
    if (!v) return {};
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
    return {};
}

}  // namespace

void AIData::PushDataBase(std::int32_t skillIndex, std::string skillName, State state,
                          std::int32_t hpCondition, std::int32_t rate, std::int32_t useNum,
                          std::int32_t importance) {
    dbData_ = {skillIndex, std::move(skillName), state, hpCondition, rate, useNum, importance};
    // The limit counts from zero again for the new row.
    useIndex_ = 0;
}

// A null owner, or one without a ZzzCharacter, clears the reference but leaves the character name
// as it was.
void AIInfo::ParentObject(engine::Object* owner) {
    parentObject_ = owner;
    chrStatus_ = owner ? owner->GetComponent<CharacterStatus>() : nullptr;
    ZzzCharacter* setup = owner ? owner->GetComponent<ZzzCharacter>() : nullptr;
    zzzChr_ = setup;
    if (setup) characterName_ = setup->characterName_;
}

void AIInfo::Push(std::int32_t skillIndex, std::string skillName, State state, std::int32_t hpCondition,
                  std::int32_t rate, std::int32_t useNum, std::int32_t importance) {
    AIData rule;
    rule.PushDataBase(skillIndex, std::move(skillName), state, hpCondition, rate, useNum, importance);
    aiDataList_.push_back(std::move(rule));
}

void AIInfo::PushData_GameTable(const SkillTable* table) {
    if (characterName_.empty()) return;
    if (!table) {
        const GameInfo* info = GameInfo::InstanceIfExists();
        table = info ? info->SkillTableData() : nullptr;
    }
    if (!table) return;
    const ZzzCharacter* setup = zzzChr_.Get();
    // -1, also used when there is no ZzzCharacter, switches the match to the character name.
    const std::int32_t monsterId = setup ? setup->monsterId_ : -1;
    for (const auto& row : table->AIs) {
        // With a monster id the name is ignored, so characters sharing a name can have different
        // rules.
        const bool mine = monsterId != -1 ? row.MonsterID == monsterId : row.CharacterName == characterName_;
        if (!mine) continue;
        Push(row.SkillIndex, row.SkillName, StateNamed(row.ActionState), row.HpCondition, row.Rate,
             row.UseNum, row.Importance);
    }
}

bool AIInfo::PushRows(const DataTable& table) {
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        const auto skillIndex = IntegerCell(table, r, "SkillIndex");
        const auto hp = IntegerCell(table, r, "HpCondition");
        const auto rate = IntegerCell(table, r, "Rate");
        const auto useNum = IntegerCell(table, r, "UseNum");
        const auto importance = IntegerCell(table, r, "Importance");
        // Checked before Push, so a bad row adds nothing, but earlier rows stay: if row 2 of 5 is
        // bad, rows 0 and 1 remain loaded and 3 and 4 are not read.
        if (!skillIndex || !hp || !rate || !useNum || !importance) {
            PushLog("AIInfo: AI row " + std::to_string(r) + " of " + characterName_ +
                        " holds a value that is not an integer; the rules stop there",
                    eLogLevel::Level1);
            return false;
        }
        // A missing column gives Nothing, whereas a column with an unknown name gives Walking.
        const State state = table.ColumnIndex("ActionState") < 0
                                ? State::Nothing
                                : StateNamed(TextCell(table, r, "ActionState"));
        Push(*skillIndex, TextCell(table, r, "SkillName"), state, *hp, *rate, *useNum, *importance);
    }
    return true;
}

void AIInfo::PushData2() {
    if (characterName_.empty()) return;
    const auto result =
        SqliteTest::ExecuteDataSet(SqliteTest::DataBaseKind::AI, SqliteTest::AIQuery(characterName_));
    if (!result) return;
    for (const DataTable& table : result->Tables)
        if (!PushRows(table)) return;
}

int AIInfo::FindSkillState() {
    const CharacterStatus* status = chrStatus_.Get();
    // Without a status the HP reads as 0, which meets every condition above 0.
    const std::int32_t hp = status ? status->HPRate() : 0;
    const std::int32_t roll = engine::DefaultRandom().Range(0, 100);
    const int found = FindSkillState(hp, roll);
    if (found >= 0) {
        const AIData& rule = aiDataList_[static_cast<std::size_t>(found)];
        // The summoning rule is only logged here; the choice is already made.
        if (rule.Data().skillIndex_ == AIDataBase::kSummonSkillIndex) {
            if (rule.Data().UseNum_ > 0)
                PushLog("summon use num:" + std::to_string(rule.Data().UseNum_) +
                            " USE:" + std::to_string(rule.USE()),
                        eLogLevel::Level2);
            if (rule.Data().HpCondition_ != 0) PushLog("hpRate:" + std::to_string(hp), eLogLevel::Level2);
        }
    }
    return found;
}

// One roll serves all rules, and importance outranks list order. With roll 60, a rule of
// importance 0 and rate 40 fails, so a rule of importance 1 and rate 80 is taken even if it stands
// earlier in the list. Among equals the first in the list wins.
int AIInfo::FindSkillState(std::int32_t hp, std::int32_t roll) const {
    for (std::int32_t importance = 0; importance <= 3; ++importance) {
        for (std::size_t i = 0; i < aiDataList_.size(); ++i) {
            const AIData& rule = aiDataList_[i];
            const AIDataBase& d = rule.Data();
            if (rule.UseOver()) continue;
            // A condition of 30 applies at 29 HP and is skipped at 30.
            if (d.HpCondition_ != 0 && d.HpCondition_ <= hp) continue;
            if (d.Importance_ == importance && d.Rate_ >= roll) return static_cast<int>(i);
        }
    }
    return -1;
}

State AIInfo::FindAttackState() const {
    if (attackStateList_.empty()) return State::Walking;
    const int n = static_cast<int>(attackStateList_.size());
    return attackStateList_[static_cast<std::size_t>(engine::DefaultRandom().Range(0, n))];
}

}  // namespace quor
