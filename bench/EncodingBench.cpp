#include "encoding/MakeBarCode.h"

#include <benchmark/benchmark.h>

namespace {

using namespace stripewell;

void Make(benchmark::State& state, MakeInputs in) {
    for (auto _ : state) {
        MakeResult result = MakeBarCode(in);
        benchmark::DoNotOptimize(result);
    }
}

MakeInputs UpcAWithFiveDigitSupplement() {
    MakeInputs in;
    in.NumberText = "71234567890";
    in.Supplement = SupplementKind::FiveDigit;
    in.SupplementText = "54495";
    return in;
}

MakeInputs UpcECompression() {
    MakeInputs in;
    in.NumberText = "042100005264";
    in.Symbol = SymbolType::UpcE;
    return in;
}

BENCHMARK_CAPTURE(Make, UpcA_Sup5, UpcAWithFiveDigitSupplement());
BENCHMARK_CAPTURE(Make, UpcE_FromUpcA, UpcECompression());

} // namespace
