// A whole game of the caller logic, and the text work every draw does (format, then convert for
// drawing), so that a slow conversion shows before it shows on screen.
#include "logic/CallerState.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/CodePage.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The draw order and roulette schedule of a whole game: the logic alone, no window.
void BM_WholeGameLogicOnly(benchmark::State& st)
{
    plat::ManualClock clock;
    plat::InstallClock(&clock);
    std::uint32_t tick = 0;
    for (auto _ : st) {
        clock.Set(tick++);
        CallerState state;
        state.NewGame();
        int sum = 0;
        while (!state.IsFinished()) {
            for (const RouletteFrame& f : state.RouletteFrames())
                sum += f.number + f.dwell;
            sum += state.NextNumber();
            state.Advance();
        }
        benchmark::DoNotOptimize(sum);
    }
    plat::InstallClock(nullptr);
}
BENCHMARK(BM_WholeGameLogicOnly);

void BM_RemainingTextToUtf8(benchmark::State& st)
{
    CallerState state;
    for (auto _ : st) {
        const CString text = state.RemainingText();
        benchmark::DoNotOptimize(plat::Cp932ToUtf8(text.View()));
    }
}
BENCHMARK(BM_RemainingTextToUtf8);

void BM_BrokenBytesToUnicode(benchmark::State& st)
{
    // Every other byte a lead byte without a valid trail: the slow path of the conversion.
    std::string text;
    for (int i = 0; i < 64; ++i)
        text += "\x81\x20";
    for (auto _ : st)
        benchmark::DoNotOptimize(plat::Cp932ToUnicode(text));
}
BENCHMARK(BM_BrokenBytesToUnicode);

}  // namespace
