// The headless runner's own share of a replay: reading a whole game's script, writing trace
// lines, a whole 75-draw game played from a script with its trace written (under 2 s of
// real time on the virtual clock), and long scripts of timed and plain lines, whose time per
// line must not grow with their length.
#include <benchmark/benchmark.h>

#include <string>

#include "app/res/resource.h"
#include "platform/entry/runner/Script.h"
#include "platform/entry/runner/ScriptPlayer.h"
#include "platform/entry/runner/TraceJson.h"
#include "platform/entry/runner/TraceWriter.h"
#include "platform/framework/Afx.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

namespace {

std::string WholeGameScript()
{
    std::string script = "# a whole game by mouse\n";
    for (int i = 0; i < 75; ++i)
        script += "click " + std::to_string(IDC_START) + "\nclick " + std::to_string(IDC_ANNOUNCE_TEXT) + "\n";
    return script + "key Escape\n";
}

void BM_ParseWholeGameScript(benchmark::State& state)
{
    const std::string text = WholeGameScript();
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::runner::ParseScript(text));
}
BENCHMARK(BM_ParseWholeGameScript);

void BM_FormatTextEvent(benchmark::State& state)
{
    plat::window::WindowChange event;
    event.kind = plat::window::ChangeKind::Text;
    event.win = 102;
    event.id = IDC_REMAINING;
    event.text = "\x8E"
                 "c"
                 "\x82\xE8"
                 "74"
                 "\x96\x87";
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::runner::FormatTraceEvent(event, 123456));
}
BENCHMARK(BM_FormatTextEvent);

void BM_WholeGameThroughRunner(benchmark::State& state)
{
    const std::string text = WholeGameScript();
    for (auto _ : state) {
        plat::headless::HeadlessBackend backend(20050219);
        plat::window::InstallBackend(&backend);
        plat::window::ResetWindowSystem();
        plat::runner::TraceWriter trace("/dev/null", [&backend] { return backend.Now() - 20050219u; });
        plat::window::Subscribe(trace);
        plat::runner::ScriptPlayer player(backend, plat::runner::ParseScript(text).lines);
        player.Start();
        benchmark::DoNotOptimize(AfxWinMain());
        if (!player.Finished())
            state.SkipWithError("the game did not take the whole script");
        plat::window::Unsubscribe(trace);
        plat::window::ResetWindowSystem();
        plat::window::InstallBackend(nullptr);
    }
    state.SetLabel("target: under 2 s a game");
}
BENCHMARK(BM_WholeGameThroughRunner)->Unit(benchmark::kMillisecond)->Iterations(3);

// Clicks on the caller window's background, where nothing answers them: what is left is the
// runner's and the window system's share of a line.
std::string BackgroundClicks(int lines, bool timed)
{
    std::string script;
    for (int i = 0; i < lines; ++i)
        script += timed ? "+1 click 5 5\n" : "click 5 5\n";
    return script + "key Escape\n";
}

void PlayLines(benchmark::State& state, bool timed)
{
    const int lines = static_cast<int>(state.range(0));
    const std::string text = BackgroundClicks(lines, timed);
    for (auto _ : state) {
        plat::headless::HeadlessBackend backend(7);
        plat::window::InstallBackend(&backend);
        plat::window::ResetWindowSystem();
        plat::runner::ScriptPlayer player(backend, plat::runner::ParseScript(text).lines);
        player.Start();
        benchmark::DoNotOptimize(AfxWinMain());
        if (!player.Finished() || player.Failed())
            state.SkipWithError("the program did not take the whole script");
        plat::window::ResetWindowSystem();
        plat::window::InstallBackend(nullptr);
    }
    // Seconds per line: the same at 10,000 and 100,000 lines when a script runs in linear time.
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// "+1 click 5 5" lines, all timed from the first and queued at once: 40,000 of them took 26 s
// when each arrival scanned the queue, 100,000 take about 0.3 s.
void BM_TimedLines(benchmark::State& state)
{
    PlayLines(state, true);
}
BENCHMARK(BM_TimedLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same clicks as plain lines, each taken when the program waits: the yardstick.
void BM_PlainLines(benchmark::State& state)
{
    PlayLines(state, false);
}
BENCHMARK(BM_PlainLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
