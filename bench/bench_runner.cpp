// The headless runner's own share of a replay: reading a whole game's script, writing trace
// lines, and a whole 75-draw game played from a script with its trace written (under 2 s of
// real time on the virtual clock).
#include <benchmark/benchmark.h>

#include <string>

#include "app/res/resource.h"
#include "platform/framework/Afx.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/runner/Script.h"
#include "platform/headless/runner/ScriptPlayer.h"
#include "platform/headless/runner/TraceJson.h"
#include "platform/headless/runner/TraceWriter.h"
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
    plat::window::TraceEvent event;
    event.kind = plat::window::TraceKind::Text;
    event.win = 102;
    event.id = IDC_REMAINING;
    event.text = "\x8E" "c" "\x82\xE8" "74" "\x96\x87";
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
        plat::window::SetTraceObserver(&trace);
        plat::runner::ScriptPlayer player(backend, plat::runner::ParseScript(text).lines);
        player.Start();
        benchmark::DoNotOptimize(AfxWinMain());
        if (!player.Finished())
            state.SkipWithError("the game did not take the whole script");
        plat::window::SetTraceObserver(nullptr);
        plat::window::ResetWindowSystem();
        plat::window::InstallBackend(nullptr);
    }
    state.SetLabel("target: under 2 s a game");
}
BENCHMARK(BM_WholeGameThroughRunner)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
