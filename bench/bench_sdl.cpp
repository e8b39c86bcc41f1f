// The SDL backend on a private Xvfb: how long a one-dialog program takes to show its first
// pixels next to a bare SDL program, what an idle dialog costs in CPU, and how precisely
// Sleep returns. Each runs once; the figures are in the counters.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "tests/platform/sdl/XvfbServer.h"

namespace {

using bingo_test::ChildProgram;

bingo_test::XvfbServer& Server()
{
    static bingo_test::XvfbServer server;
    return server;
}

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Process start to the moment the program says it presented, in milliseconds; < 0 on failure.
[[maybe_unused]] double StartToPresentMs(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{program};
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

#ifdef SDL_DIALOG_PROBE_PATH
void BM_StartToFirstPresent(benchmark::State& state)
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
BENCHMARK(BM_StartToFirstPresent)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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

void BM_IdleCpuOver10s(benchmark::State& state)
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
BENCHMARK(BM_IdleCpuOver10s)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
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
        void OnInput(const plat::display::InputEvent&) override {}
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
