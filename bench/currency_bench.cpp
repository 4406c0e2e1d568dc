#include "framework/currency/TQCurrency.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// An amount of state.range(0) decimal digits (987… repeating).
TQCurrency Amount(int64_t digits) {
    std::string text;
    for (int64_t i = 0; i < digits; ++i) text += static_cast<char>('9' - i % 3);
    return TQCurrency::Parse(text);
}

// Display text of an amount: dominated by the big integer's decimal conversion.
void BM_CurrencyFormat(benchmark::State& state) {
    const TQCurrency amount = Amount(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(amount.ToCurrencyStr());
}
BENCHMARK(BM_CurrencyFormat)->Arg(6)->Arg(60)->Arg(600)->Arg(2043);

// Back from the display text: the suffix lookup plus building the padded digit string.
void BM_CurrencyParse(benchmark::State& state) {
    const std::string text = Amount(state.range(0)).ToCurrencyStr();
    for (auto _ : state) benchmark::DoNotOptimize(TQCurrency::ParseCurrency(text));
}
BENCHMARK(BM_CurrencyParse)->Arg(6)->Arg(60)->Arg(600)->Arg(2043);

} // namespace
