// The SDL backend on a private Xvfb, against a bare SDL program that opens a window of the
// caller's size and presents once (sdl_bare_window_probe), run side by side: how long the real
// caller takes to be on the screen with its content and what it costs in CPU and memory, what
// one roulette frame of the real program costs, what a two-control test dialog takes to show
// and costs idle, and how precisely Sleep returns. Each runs once; the figures are in the
// counters.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "tests/platform/sdl/XvfbServer.h"

namespace {

using bingo::test::ChildProgram;

bingo::test::XvfbServer& Server()
{
    static bingo::test::XvfbServer server;
    return server;
}

long long MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Process start to the moment the program says it presented, in milliseconds; < 0 on failure.
[[maybe_unused]] double StartToPresentMs(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const long long start = MonotonicNs();
    ChildProgram child(argv);
    for (std::string line = child.ReadLine(10000); !line.empty(); line = child.ReadLine(10000)) {
        if (line.rfind("present ", 0) == 0) {
            const long long at = std::stoll(line.substr(8));
            child.WaitExit(5000);
            return static_cast<double>(at - start) / 1e6;
        }
    }
    return -1;
}

[[maybe_unused]] double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// utime + stime of a process, in clock ticks.
[[maybe_unused]] long long CpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields are counted after its closing parenthesis.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

// The lines a probe printed, by their first word ("present 123" is lines["present"] == "123").
using ProbeLines = std::map<std::string, std::string>;

[[maybe_unused]] ProbeLines RunProbe(
    const std::string& program, const std::vector<std::string>& args, int timeoutMs, long long* startNs = nullptr)
{
    std::vector<std::string> argv {program};
    argv.insert(argv.end(), args.begin(), args.end());
    if (startNs)
        *startNs = MonotonicNs();
    ChildProgram child(argv);
    ProbeLines lines;
    for (std::string line = child.ReadLine(timeoutMs); !line.empty(); line = child.ReadLine(timeoutMs)) {
        const auto space = line.find(' ');
        lines[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    child.WaitExit(5000);
    return lines;
}

// "a,b,c" as numbers.
[[maybe_unused]] std::vector<double> Numbers(const std::string& list)
{
    std::vector<double> out;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty())
            out.push_back(std::stod(item));
    return out;
}

// The value after `word` in "12 word 34".
[[maybe_unused]] double After(const std::string& text, const std::string& word)
{
    const auto at = text.find(" " + word + " ");
    return at == std::string::npos ? -1 : std::stod(text.substr(at + word.size() + 2));
}

struct StartFigures {
    double ms = -1;  // process start to the first present with content
    double cpuMs = -1;  // the process's CPU up to then
    double rssMb = -1;  // resident once open
};

[[maybe_unused]] StartFigures Start(const std::string& program, const std::vector<std::string>& args)
{
    long long start = 0;
    const ProbeLines lines = RunProbe(program, args, 10000, &start);
    StartFigures f;
    if (!lines.count("present") || !lines.count("rss-open"))
        return f;
    f.ms = static_cast<double>(std::stoll(lines.at("present")) - start) / 1e6;
    f.cpuMs = After(" " + lines.at("present"), "cpu-us") / 1000.0;
    f.rssMb = std::stod(lines.at("rss-open")) / 1024.0;
    return f;
}

// The probes' paths as built, unless BENCH_CALLER_PROBE / BENCH_BARE_PROBE name others (the
// same probes built from another tree, to compare before and after in one run).
[[maybe_unused]] std::string ProbePath(const char* variable, const char* built)
{
    const char* other = std::getenv(variable);
    return other && *other ? other : built;
}

[[maybe_unused]] double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

#ifdef CALLER_PROBE_PATH
// The real caller window against the bare SDL program, 21 pairs run alternately so that both
// see the same machine; medians, and the spread of the per-pair ratios (10th to 90th percentile).
// Each pair is followed by the bare program with an empty compose table, as the caller has.
void BM_CallerStartToFirstPresent(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    constexpr int kPairs = 21;
    std::vector<double> caller, bare, ratio, callerCpu, bareCpu, callerRss, bareRss, plain, plainCpu;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const StartFigures c = Start(ProbePath("BENCH_CALLER_PROBE", CALLER_PROBE_PATH), {"--exit-on-present"});
            const StartFigures b = Start(ProbePath("BENCH_BARE_PROBE", SDL_BARE_PROBE_PATH), {});
            const StartFigures p = Start(ProbePath("BENCH_BARE_PROBE", SDL_BARE_PROBE_PATH), {"--no-compose-table"});
            if (c.ms < 0 || b.ms < 0 || p.ms < 0) {
                state.SkipWithError("a probe did not present");
                return;
            }
            caller.push_back(c.ms);
            bare.push_back(b.ms);
            ratio.push_back(c.ms / b.ms);
            callerCpu.push_back(c.cpuMs);
            bareCpu.push_back(b.cpuMs);
            callerRss.push_back(c.rssMb);
            bareRss.push_back(b.rssMb);
            plain.push_back(p.ms);
            plainCpu.push_back(p.cpuMs);
        }
        state.SetIterationTime(0.001);
    }
    state.counters["caller_ms"] = Median(caller);
    state.counters["bare_sdl_ms"] = Median(bare);
    state.counters["ratio"] = Median(caller) / Median(bare);
    state.counters["ratio_p10"] = Quantile(ratio, 0.1);
    state.counters["ratio_p90"] = Quantile(ratio, 0.9);
    state.counters["caller_cpu_ms"] = Median(callerCpu);
    state.counters["bare_sdl_cpu_ms"] = Median(bareCpu);
    state.counters["cpu_ratio"] = Median(callerCpu) / Median(bareCpu);
    state.counters["caller_rss_mb"] = Median(callerRss);
    state.counters["bare_sdl_rss_mb"] = Median(bareRss);
    // The bare program with the caller's empty compose table: the floor of what the caller
    // itself adds.
    state.counters["bare_no_compose_ms"] = Median(plain);
    state.counters["bare_no_compose_cpu_ms"] = Median(plainCpu);
    state.counters["ratio_to_no_compose"] = Median(caller) / Median(plain);
}
BENCHMARK(BM_CallerStartToFirstPresent)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory of the real caller once open and after a whole game of 75 draws (each
// Sleep a fiftieth as long: what a game leaves behind does not depend on the dwells), against
// the bare SDL program's.
void BM_CallerMemoryAfterWholeGame(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    ProbeLines game;
    StartFigures bare;
    for (auto _ : state) {
        game = RunProbe(
            ProbePath("BENCH_CALLER_PROBE", CALLER_PROBE_PATH), {"--play", "75", "--time-scale", "50"}, 20000);
        bare = Start(ProbePath("BENCH_BARE_PROBE", SDL_BARE_PROBE_PATH), {});
        state.SetIterationTime(0.001);
    }
    if (!game.count("rss-game") || !game.count("rss-open") || bare.rssMb < 0) {
        state.SkipWithError("a probe did not report its memory");
        return;
    }
    const double open = std::stod(game.at("rss-open")) / 1024.0;
    const double after = std::stod(game.at("rss-game")) / 1024.0;
    state.counters["caller_open_mb"] = open;
    state.counters["caller_after_game_mb"] = after;
    state.counters["caller_peak_mb"] = After(" " + game.at("rss-game"), "hwm") / 1024.0;
    state.counters["bare_sdl_mb"] = bare.rssMb;
    state.counters["open_ratio"] = open / bare.rssMb;
    state.counters["after_game_ratio"] = after / bare.rssMb;
}
BENCHMARK(BM_CallerMemoryAfterWholeGame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Three draws of the real caller at their real dwells: the thread's CPU for each roulette
// frame (the drawing, the present and the Sleep itself) and how often it woke in each Sleep.
void BM_CallerRouletteFrame(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    ProbeLines game;
    for (auto _ : state) {
        game = RunProbe(ProbePath("BENCH_CALLER_PROBE", CALLER_PROBE_PATH), {"--play", "3"}, 20000);
        state.SetIterationTime(0.001);
    }
    if (!game.count("frames")) {
        state.SkipWithError("the caller did not report its frames");
        return;
    }
    const std::string& frames = game.at("frames");
    const auto field = [&](const std::string& word) {
        const auto at = (" " + frames + " ").find(" " + word + " ");
        if (at == std::string::npos)
            return std::string();
        const auto from = at + word.size() + 1;
        const auto end = frames.find(' ', from);
        return frames.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    const std::vector<double> cpu = Numbers(field("cpu-us"));
    const std::vector<double> inSleep = Numbers(field("sleep-cpu-us"));
    const std::vector<double> inPresent = Numbers(field("present-cpu-us"));
    const std::vector<double> wakeups = Numbers(field("wakeups"));
    state.counters["frames"] = static_cast<double>(cpu.size());
    state.counters["cpu_ms_median"] = Median(cpu) / 1000.0;
    state.counters["cpu_ms_p90"] = Quantile(cpu, 0.9) / 1000.0;
    state.counters["in_sleep_ms_median"] = Median(inSleep) / 1000.0;
    state.counters["in_present_ms_median"] = Median(inPresent) / 1000.0;
    state.counters["wakeups_median"] = Median(wakeups);
    state.counters["wakeups_max"] = wakeups.empty() ? 0 : *std::max_element(wakeups.begin(), wakeups.end());
}
BENCHMARK(BM_CallerRouletteFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The caller full screen on a 3840 x 2160 projector (a server of its own): for the draws past
// the 51st (no roulette), the wall time from the click on START to the program's next wait with
// the number presented, and from the click on the number to the next wait with the caller
// presented again; and the CPU of a roulette frame at that scale. Beside it on the same server,
// a bare SDL program covering the screen shows and closes a window of the popup's size as many
// times (sdl_bare_fullscreen_probe).
void BM_FullScreen4KMoments(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    ProbeLines game, bare;
    {
        bingo::test::XvfbServer projector(3840, 2160);
        if (!projector.Running()) {
            state.SkipWithError(projector.Error().c_str());
            return;
        }
        for (auto _ : state) {
            game = RunProbe(ProbePath("BENCH_CALLER_PROBE", CALLER_PROBE_PATH),
                {"--play", "61", "--time-scale", "100", "--fullscreen"}, 120000);
            bare = RunProbe(ProbePath("BENCH_BARE_FULLSCREEN_PROBE", SDL_BARE_FULLSCREEN_PROBE_PATH),
                {"--popup", "2632", "2146", "--rounds", "10"}, 60000);
            state.SetIterationTime(0.001);
        }
    }
    setenv("DISPLAY", Server().Display().c_str(), 1);
    if (!game.count("moments") || !game.count("frames")) {
        state.SkipWithError("the caller did not report its moments");
        return;
    }
    const auto field = [](const std::string& line, const std::string& word) {
        const auto at = (" " + line + " ").find(" " + word + " ");
        if (at == std::string::npos)
            return std::string();
        const auto from = at + word.size() + 1;
        const auto end = line.find(' ', from);
        return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    const std::vector<double> start = Numbers(field(game.at("moments"), "start-us"));
    const std::vector<double> close = Numbers(field(game.at("moments"), "close-us"));
    const std::vector<double> cpu = Numbers(field(game.at("frames"), "cpu-us"));
    state.counters["draws"] = static_cast<double>(start.size());
    state.counters["start_to_number_ms_median"] = Median(start) / 1000.0;
    state.counters["start_to_number_ms_max"]
        = start.empty() ? 0 : *std::max_element(start.begin(), start.end()) / 1000.0;
    state.counters["close_to_caller_ms_median"] = Median(close) / 1000.0;
    state.counters["close_to_caller_ms_max"]
        = close.empty() ? 0 : *std::max_element(close.begin(), close.end()) / 1000.0;
    state.counters["roulette_frame_cpu_ms_median"] = Median(cpu) / 1000.0;
    if (!bare.count("moments")) {
        state.SkipWithError("the bare SDL program did not report its moments");
        return;
    }
    const std::vector<double> bareOpen = Numbers(field(bare.at("moments"), "open-us"));
    const std::vector<double> bareClose = Numbers(field(bare.at("moments"), "close-us"));
    state.counters["bare_sdl_popup_ms_median"] = Median(bareOpen) / 1000.0;
    state.counters["bare_sdl_close_ms_median"] = Median(bareClose) / 1000.0;
}
BENCHMARK(BM_FullScreen4KMoments)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

#ifdef SDL_DIALOG_PROBE_PATH
// The two-control test dialog (framework, window system, fonts, SDL) against the bare program.
void BM_TestDialogStartToFirstPresent(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    constexpr int kRuns = 15;
    std::vector<double> dialog, bare;
    for (auto _ : state) {
        // Side by side, alternating, so that both see the same machine.
        for (int i = 0; i < kRuns; ++i) {
            dialog.push_back(StartToPresentMs(SDL_DIALOG_PROBE_PATH, {"--exit-on-present"}));
            bare.push_back(StartToPresentMs(SDL_BARE_PROBE_PATH, {}));
        }
        state.SetIterationTime(0.001);
    }
    if (std::min(*std::min_element(dialog.begin(), dialog.end()), *std::min_element(bare.begin(), bare.end())) < 0) {
        state.SkipWithError("a probe did not present");
        return;
    }
    state.counters["dialog_median_ms"] = Median(dialog);
    state.counters["bare_sdl_median_ms"] = Median(bare);
    state.counters["ratio"] = Median(dialog) / Median(bare);
}
BENCHMARK(BM_TestDialogStartToFirstPresent)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// CPU ticks a program takes over 10 s once it has presented and settled; < 0 on failure.
long long IdleTicksOver10s(const std::vector<std::string>& argv)
{
    ChildProgram child(argv);
    std::string line;
    do
        line = child.ReadLine(10000);
    while (!line.empty() && line.rfind("present ", 0) != 0);
    if (line.empty())
        return -1;
    usleep(500000);  // let the first paint and exposure settle
    const long long before = CpuTicks(child.Pid());
    sleep(10);
    return CpuTicks(child.Pid()) - before;
}

void BM_TestDialogIdleCpuOver10s(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    long long ticks = -1;
    for (auto _ : state) {
        ticks = IdleTicksOver10s({SDL_DIALOG_PROBE_PATH});
        if (ticks < 0) {
            state.SkipWithError("the dialog did not present");
            return;
        }
        state.SetIterationTime(10);
    }
    state.counters["cpu_ticks"] = static_cast<double>(ticks);
}
BENCHMARK(BM_TestDialogIdleCpuOver10s)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
#endif

#ifdef SDL_DIALOG_A11Y_PROBE_PATH
// The dialog with the desktop program's accessibility linked in, started with no bus at all
// and with the bridge switched off, next to the dialog without it: neither may start later.
void BM_StartWithoutAccessibilityBus(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    constexpr int kRuns = 15;
    std::vector<double> noBus, bridgeOff, without;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            noBus.push_back(StartToPresentMs(SDL_DIALOG_A11Y_PROBE_PATH, {"--exit-on-present", "--no-bus"}));
            bridgeOff.push_back(StartToPresentMs(SDL_DIALOG_A11Y_PROBE_PATH, {"--exit-on-present", "--bridge-off"}));
            without.push_back(StartToPresentMs(SDL_DIALOG_PROBE_PATH, {"--exit-on-present"}));
        }
        state.SetIterationTime(0.001);
    }
    for (const auto* runs : {&noBus, &bridgeOff, &without})
        if (*std::min_element(runs->begin(), runs->end()) < 0) {
            state.SkipWithError("a probe did not present");
            return;
        }
    state.counters["no_bus_median_ms"] = Median(noBus);
    state.counters["bridge_off_median_ms"] = Median(bridgeOff);
    state.counters["not_linked_median_ms"] = Median(without);
    state.counters["no_bus_vs_off"] = Median(noBus) / Median(bridgeOff);
}
BENCHMARK(BM_StartWithoutAccessibilityBus)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleCpuOver10sWithoutAccessibilityBus(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    long long noBus = -1, bridgeOff = -1;
    for (auto _ : state) {
        noBus = IdleTicksOver10s({SDL_DIALOG_A11Y_PROBE_PATH, "--no-bus"});
        bridgeOff = IdleTicksOver10s({SDL_DIALOG_A11Y_PROBE_PATH, "--bridge-off"});
        if (noBus < 0 || bridgeOff < 0) {
            state.SkipWithError("the dialog did not present");
            return;
        }
        state.SetIterationTime(20);
    }
    state.counters["no_bus_cpu_ticks"] = static_cast<double>(noBus);
    state.counters["bridge_off_cpu_ticks"] = static_cast<double>(bridgeOff);
}
BENCHMARK(BM_IdleCpuOver10sWithoutAccessibilityBus)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
#endif

void BM_SleepOvershoot(benchmark::State& state)
{
    if (!Server().Running()) {
        state.SkipWithError(Server().Error().c_str());
        return;
    }
    std::string error;
    auto backend = plat::sdl::CreateSdlBackend(&error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    plat::display::WindowDesc desc;
    desc.width = 240;
    desc.height = 150;
    desc.captionUtf8 = "sleep";
    const auto window = backend->CreateWindow(desc);
    backend->ShowWindow(window, true);
    struct Ignore final : plat::display::InputSink {
        void OnInput(const plat::display::InputEvent&) override { }
    } sink;
    backend->Sleep(100, sink);

    // Each sleep is paired with a plain sleep of the thread for the same time, which shows
    // what the machine's own wake-up latency is at that moment (a busy machine adds
    // milliseconds that no backend can take back).
    std::vector<double> overshootMs, plainMs;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        for (int i = 0; i < 21; ++i) {
            // The roulette's dwell range, 100-299 ms, from the classic generator.
            seed = seed * 214013u + 2531011u;
            const std::uint32_t ms = 100 + ((seed >> 16) & 0x7FFF) % 200;
            auto start = std::chrono::steady_clock::now();
            backend->Sleep(ms, sink);
            auto slept = std::chrono::steady_clock::now() - start;
            overshootMs.push_back(std::chrono::duration<double, std::milli>(slept).count() - ms);
            start = std::chrono::steady_clock::now();
            std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
            slept = std::chrono::steady_clock::now() - start;
            plainMs.push_back(std::chrono::duration<double, std::milli>(slept).count() - ms);
        }
        state.SetIterationTime(0.001);
    }
    auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
    state.counters["mean_overshoot_ms"] = mean(overshootMs);
    state.counters["worst_overshoot_ms"] = *std::max_element(overshootMs.begin(), overshootMs.end());
    state.counters["earliest_ms"] = *std::min_element(overshootMs.begin(), overshootMs.end());
    state.counters["plain_sleep_mean_ms"] = mean(plainMs);
    state.counters["plain_sleep_worst_ms"] = *std::max_element(plainMs.begin(), plainMs.end());
}
BENCHMARK(BM_SleepOvershoot)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
