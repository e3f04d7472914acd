// Arbitrary text as a damage formula: tokenised, then evaluated from the text and from the parsed
// row, over a character record with non-zero values. The two evaluations agree; the tokens written
// out again, one a word, tokenise to the same tokens.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "battle/formula_ai.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/world.h"

namespace {

using quor::FormulaAI;

// Left to the end of the process: the handle table it uses goes before any static of ours would.
engine::World* g_world = nullptr;

// Writes one token as a word that Tokenize should read back as the same token. The four kinds all
// return, so the abort at the end is reached only by a kind outside them.
std::string Word(const FormulaAI::formula_box& b) {
    switch (b.kind_) {
        case FormulaAI::eFormulaKind::Bracket:
            return b.bracket_ == FormulaAI::eBracket::start_bracket ? "(" : ")";
        case FormulaAI::eFormulaKind::Calculate: {
            constexpr const char* kOps[] = {"+", "-", "*", "/"};
            // The operator's enum value is the index here, so the enum has to keep the order plus,
            // minus, times, divide, starting at 0.
            return kOps[static_cast<int>(b.cal_)];
        }
        case FormulaAI::eFormulaKind::Stat:
            return std::string(FormulaAI::StatName(b.stat_));
        case FormulaAI::eFormulaKind::Value: {
            // Fixed notation keeps exponents out of the text, and without a precision to_chars
            // writes the shortest digits that read back to the same value. A very large or very
            // small double needs over 300 characters, hence the buffer size.
            char buf[512];
            const auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), b.value_, std::chars_format::fixed);
            if (ec != std::errc()) std::abort();
            return std::string(buf, end);
        }
    }
    std::abort();
}

// Compares only the field that the kind uses; the others may differ. Values must match exactly,
// with no tolerance.
bool SameBox(const FormulaAI::formula_box& a, const FormulaAI::formula_box& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case FormulaAI::eFormulaKind::Bracket:
            return a.bracket_ == b.bracket_;
        case FormulaAI::eFormulaKind::Calculate:
            return a.cal_ == b.cal_;
        case FormulaAI::eFormulaKind::Stat:
            return a.stat_ == b.stat_;
        case FormulaAI::eFormulaKind::Value:
            return a.value_ == b.value_;
    }
    return false;
}

// No result agrees only with no result. NaN is unequal to itself, so two NaN results need their
// own test or they would count as a disagreement.
bool SameResult(std::optional<double> a, std::optional<double> b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return (std::isnan(*a) && std::isnan(*b)) || *a == *b;
}

}  // namespace

// Runs once before the first input. The stats and the two values given to the evaluator stay the
// same afterwards, so results of different inputs rest on the same numbers.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quor::LogSink::Instance().SetSwitches({});
    quor::GameInfo::SetTableAssetSource([](std::string_view) { return std::optional<std::string>(); });
    g_world = new engine::World();
    quor::GameWorld::Set(g_world);
    auto ch = std::make_shared<quor::CharData>();
    ch->Strengrh = 120;
    ch->Dexterity = 45;
    ch->Vitality = 30;
    ch->Energy = 7;
    ch->LeaderShip = 0;
    quor::GameInfo::Instance()->CharData = ch;
    FormulaAI* ai = FormulaAI::Instance();
    if (!ai) std::abort();
    ai->MONSTER_DEFENSE(12.5);
    ai->SUPERIOR_DAMAGE_RATE(1.5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FormulaAI* ai = FormulaAI::Instance();
    const auto fromText = ai->GetResultValue(text);
    std::string error;
    auto tokens = FormulaAI::Tokenize(text, &error);
    // The list is static and outlives an input, so it is emptied first; otherwise the lookup under
    // 7, "Warrior", true could meet a row from an earlier text.
    FormulaAI::ClearSkillFormulaList();
    const bool pushed = FormulaAI::PushSkillFormula(text, 7, "Warrior", true);
    if (pushed != tokens.has_value()) std::abort();
    quor::LogSink::Instance().Clear();
    if (!tokens) {
        // Refused text must give no result and a reason. The reverse is not demanded: text that
        // tokenises may still have no result, as long as every route agrees.
        if (fromText || error.empty()) std::abort();
        return 0;
    }
    const FormulaAI::SkillFormula* row = FormulaAI::GetSkillFormulaData(7, "Warrior", true);
    if (!row || row->formula_.size() != tokens->size()) std::abort();
    if (!SameResult(fromText, ai->GetResultValue(row))) std::abort();

    std::string again;
    for (const auto& b : *tokens) {
        // Tokens 1, + and 2 become "1 + 2 ", so the tokeniser also has to accept the blank at the
        // end.
        again += Word(b);
        again += ' ';
    }
    auto retokens = FormulaAI::Tokenize(again);
    // The counts are compared first because the loop uses one index for both lists.
    if (!retokens || retokens->size() != tokens->size()) std::abort();
    for (std::size_t i = 0; i < tokens->size(); ++i)
        if (!SameBox((*tokens)[i], (*retokens)[i])) std::abort();
    if (!SameResult(fromText, ai->GetResultValue(std::string_view(again)))) std::abort();
    FormulaAI::ClearSkillFormulaList();
    return 0;
}
