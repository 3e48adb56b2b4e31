// SPDX-License-Identifier: MIT
#include "encoding/MakeBarCode.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

// Counts heap allocations so the figures show what one call allocates.
namespace {
std::atomic<long> allocations{0};
}

// Counts every allocation with a relaxed increment; a zero-byte request still asks malloc for one
// byte so that a distinct pointer comes back, and a null result throws std::bad_alloc as operator
// new must.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// Both deletes pair with the malloc in operator new above; the sized form ignores the size.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace stripewell;

void Make(benchmark::State& state, MakeInputs in) {
    const long before = allocations.load();
    for (auto _ : state) {
        MakeResult result = MakeBarCode(in);
        benchmark::DoNotOptimize(result);
    }
    // Allocations over the whole loop divided by the iteration count, e.g. 300 allocations over
    // 100 iterations reads as 3 allocs/call.
    state.counters["allocs/call"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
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
