// The real caller on a Wayland desktop (headless sway, pixman renderer, no Xwayland) against a
// bare SDL program of the caller's size on the same compositor, and the same two on a private
// Xvfb, in one sitting: start to the first present with content, the CPU and resident memory
// then, the threads, and what each costs idle (wake-ups and CPU over 5 s of waiting). The
// probes are bench_sdl's: caller_probe (the program's own code on the SDL backend) and
// sdl_bare_window_probe. sway refuses to run as root, so as root the Wayland runs are nobody's
// (tests/app/SwaySession.h). Each benchmark runs once and puts its figures in the counters;
// one that cannot have its desktop is skipped with the reason.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/SwaySession.h"
#include "tests/platform/sdl/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bingo::test::ReadWhole;
using bingo::test::WaitFor;

long long MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A field of /proc/PID/status, or of each of its threads' summed ("voluntary_ctxt_switches").
long long StatusField(const std::string& status, const std::string& field)
{
    std::istringstream in(status);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return -1;
}

// Every time the process's threads gave up or lost the processor: each is a wake-up.
long long Switches(pid_t pid)
{
    long long sum = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        const std::string status = ReadWhole(task.path() / "status");
        sum += StatusField(status, "voluntary_ctxt_switches") + StatusField(status, "nonvoluntary_ctxt_switches");
    }
    return sum;
}

// utime + stime of a process, in clock ticks.
long long CpuTicks(pid_t pid)
{
    const std::string text = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i >= 14)
            ticks += std::stoll(field);
    return ticks;
}

// Where a probe runs: spawns it with its output into a file and says its process ID.
using Launch = std::function<pid_t(const std::vector<std::string>& args, const std::string& output)>;

struct Figures {
    double startMs = -1;  // process start to its first present with content
    double cpuMs = -1;  // its CPU up to then
    double rssMb = -1;  // resident then
    double threads = -1;  // once presented and settled
    double idleSwitches = -1;  // wake-ups over the idle stretch
    double idleTicks = -1;  // CPU ticks over the idle stretch
};

// One start of a probe that stays once presented (caller_probe without --exit-on-present,
// the bare probe with --stay); idle over idleFor when it is not zero. Killed at the end.
Figures RunOnce(const Launch& launch, const std::vector<std::string>& args, const std::string& output,
    std::chrono::milliseconds idleFor)
{
    Figures f;
    // The last run's lines go first: the child truncates the file only once it runs.
    std::error_code ignored;
    fs::remove(output, ignored);
    const long long start = MonotonicNs();
    const pid_t pid = launch(args, output);
    std::map<std::string, std::string> lines;
    const bool presented = WaitFor(
        [&] {
            std::istringstream in(ReadWhole(output));
            for (std::string line; std::getline(in, line);) {
                const auto space = line.find(' ');
                if (space != std::string::npos)
                    lines[line.substr(0, space)] = line.substr(space + 1);
            }
            return lines.count("present") && lines.count("rss-open");
        },
        20s);
    if (presented) {
        std::istringstream present(lines["present"]);
        long long at = 0, cpuUs = 0;
        std::string word;
        present >> at >> word >> cpuUs;
        f.startMs = static_cast<double>(at - start) / 1e6;
        f.cpuMs = static_cast<double>(cpuUs) / 1000.0;
        f.rssMb = std::stod(lines["rss-open"]) / 1024.0;
        // The first paint's and the mapping's events settle.
        std::this_thread::sleep_for(500ms);
        f.threads = static_cast<double>(StatusField(ReadWhole("/proc/" + std::to_string(pid) + "/status"), "Threads"));
        if (idleFor.count() > 0) {
            const long long switches = Switches(pid), ticks = CpuTicks(pid);
            std::this_thread::sleep_for(idleFor);
            f.idleSwitches = static_cast<double>(Switches(pid) - switches);
            f.idleTicks = static_cast<double>(CpuTicks(pid) - ticks);
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return f;
}

// Caller and bare program started alternately, pairs times, so that both see the same machine;
// the first pair also idles. Medians in the counters; skipped when a probe did not present.
void Compare(benchmark::State& state, const Launch& launch, const std::string& caller, const std::string& bare,
    const std::string& dir)
{
    constexpr int kPairs = 11;
    std::vector<Figures> callerRuns, bareRuns;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const auto idle = i == 0 ? std::chrono::milliseconds(5s) : 0ms;
            callerRuns.push_back(RunOnce(launch, {caller}, dir + "/caller.out", idle));
            bareRuns.push_back(RunOnce(launch, {bare, "--stay"}, dir + "/bare.out", idle));
            if (callerRuns.back().startMs < 0 || bareRuns.back().startMs < 0) {
                const std::string said = ReadWhole(dir + (callerRuns.back().startMs < 0 ? "/caller.out" : "/bare.out"));
                state.SkipWithError(("a probe did not present: " + said.substr(0, 300)).c_str());
                return;
            }
        }
        state.SetIterationTime(0.001);
    }
    const auto median = [](const std::vector<Figures>& runs, double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : runs)
            v.push_back(f.*field);
        return Median(v);
    };
    for (const auto& [name, runs] : {std::pair {"caller", &callerRuns}, std::pair {"bare_sdl", &bareRuns}}) {
        const std::string n = name;
        state.counters[n + "_start_ms"] = median(*runs, &Figures::startMs);
        state.counters[n + "_cpu_ms"] = median(*runs, &Figures::cpuMs);
        state.counters[n + "_rss_mb"] = median(*runs, &Figures::rssMb);
        state.counters[n + "_threads"] = median(*runs, &Figures::threads);
        state.counters[n + "_idle_wakeups_5s"] = runs->front().idleSwitches;
        state.counters[n + "_idle_ticks_5s"] = runs->front().idleTicks;
    }
    state.counters["start_ratio"] = median(callerRuns, &Figures::startMs) / median(bareRuns, &Figures::startMs);
    state.counters["cpu_ratio"] = median(callerRuns, &Figures::cpuMs) / median(bareRuns, &Figures::cpuMs);
    state.counters["rss_ratio"] = median(callerRuns, &Figures::rssMb) / median(bareRuns, &Figures::rssMb);
}

void BM_WaylandCallerAgainstBareSdl(benchmark::State& state)
{
    const bingo::test::Sway sway;
    if (!sway.Ready()) {
        state.SkipWithError(("sway cannot run here: " + sway.Log().substr(0, 300)).c_str());
        return;
    }
    // Copies the user of the session can run, beside the program's data as an install has it.
    const std::string caller = sway.Install(CALLER_PROBE_PATH);
    const std::string bare = sway.Install(SDL_BARE_PROBE_PATH);
    const Launch launch
        = [&](const std::vector<std::string>& args, const std::string& output) { return sway.Spawn(args, output); };
    Compare(state, launch, caller, bare, sway.Dir());
}
BENCHMARK(BM_WaylandCallerAgainstBareSdl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same two on X11, for the figures side by side.
void BM_X11CallerAgainstBareSdl(benchmark::State& state)
{
    const bingo::test::XvfbServer server;
    if (!server.Running()) {
        state.SkipWithError(server.Error().c_str());
        return;
    }
    char pattern[] = "/tmp/bingo-bench-x11-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string dir = pattern;
    // A cache folder of its own for the font answers, as the Wayland session has.
    const std::string cache = dir + "/cache";
    fs::create_directories(cache);
    const Launch launch = [&](const std::vector<std::string>& args, const std::string& output) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> argv;
            for (const std::string& s : args)
                argv.push_back(const_cast<char*>(s.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    };
    Compare(state, launch, CALLER_PROBE_PATH, SDL_BARE_PROBE_PATH, dir);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_X11CallerAgainstBareSdl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
