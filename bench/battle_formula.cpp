#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "battle/formula_ai.h"
#include "core/game_world.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "support/test_world.h"

namespace {

// A world with the data set's tables, a character record and the data set's formula rows loaded.
struct FormulaWorld {
    testsupport::TestWorld tw;
    quor::FormulaAI* ai = nullptr;

    FormulaWorld() {
        quor::GameWorld::Set(&tw.world());
        auto* info = quor::GameInfo::Instance();
        auto ch = std::make_shared<quor::CharData>();
        ch->Strengrh = 30;
        ch->Dexterity = 20;
        ch->Energy = 12;
        ch->AttackDamageMax = 40;
        info->CharData = ch;
        quor::FormulaAI::ClearSkillFormulaList();
        quor::FormulaAI::CheckFormulaList();
        ai = quor::FormulaAI::Instance();
        ai->SkillIndex(12);
        ai->TWO_HAND_WEAPON(1);
    }
    ~FormulaWorld() {
        quor::FormulaAI::ClearSkillFormulaList();
        quor::GameWorld::Set(nullptr);
    }
};

// Eleven tokens: brackets, four operators of both groups, three variables and two numbers.
constexpr const char* kEleven = "( Power + Dex ) * 2 - Energy / 4";

void BM_FormulaParsedElevenTokens(benchmark::State& state) {
    FormulaWorld w;
    quor::FormulaAI::PushSkillFormula(kEleven, 900, "Bench", true);
    const auto* f = quor::FormulaAI::GetSkillFormulaData(900, "Bench", true);
    for (auto _ : state) benchmark::DoNotOptimize(w.ai->GetResultValue(f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaParsedElevenTokens);

// The Warrior's skill-12 maximum of the data set (17 tokens), looked up and evaluated as a hit
// asks it in each mode.
void BM_FormulaHitBoundParsed(benchmark::State& state) {
    FormulaWorld w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.ai->EvaluateBound(quor::eFormulaMode::FormulaData, 12, "Warrior", true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaHitBoundParsed);

void BM_FormulaHitBoundText(benchmark::State& state) {
    FormulaWorld w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.ai->EvaluateBound(quor::eFormulaMode::FormulaString, 12, "Warrior", true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaHitBoundText);

void BM_FormulaTextElevenTokens(benchmark::State& state) {
    FormulaWorld w;
    const std::string text = kEleven;
    for (auto _ : state) benchmark::DoNotOptimize(w.ai->GetResultValue(std::string_view(text)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaTextElevenTokens);

}  // namespace

BENCHMARK_MAIN();
