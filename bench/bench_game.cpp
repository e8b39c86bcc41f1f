// The program on the headless backend: a whole game on the virtual clock, and the two moments
// a host waits on, START to the first roulette frame on screen and the popup's close to START
// being enabled again. Targets: under 2 s for the game, under 5 ms for each moment.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/res/resource.h"
#include "platform/framework/Afx.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/IdleSteps.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the program once with these steps taken as it waits for input.
class Session {
public:
    explicit Session(std::uint32_t tick) : m_backend(tick)
    {
        plat::window::InstallBackend(&m_backend);
        plat::window::ResetWindowSystem();
    }
    ~Session()
    {
        plat::window::ResetWindowSystem();
        plat::window::InstallBackend(nullptr);
    }

    void Then(bingo::test::IdleSteps::Step step) { m_steps.Then(std::move(step)); }
    int Run() { return AfxWinMain(); }

    void Click(int id)
    {
        HWND top = plat::window::InputTopLevel();
        if (const auto centre = plat::window::ControlCentre(top, id)) {
            m_backend.Click(plat::window::BackendWindowOf(top), *centre);
        }
    }

    plat::headless::HeadlessBackend m_backend;
    bingo::test::IdleSteps m_steps {m_backend};
};

// 75 draws and their popups through the real program on the headless backend (virtual time).
void BM_WholeGameHeadless(benchmark::State& state)
{
    std::uint32_t tick = 1000;
    for (auto _ : state) {
        Session s(tick++);
        for (int draw = 0; draw < 75; ++draw) {
            s.Then([&s] {
                s.Click(IDC_START);
                return true;
            });
            s.Then([&s] {
                s.Click(IDC_ANNOUNCE_TEXT);
                return true;
            });
        }
        benchmark::DoNotOptimize(s.Run());
    }
}
BENCHMARK(BM_WholeGameHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

// One draw per run. The first roulette frame is on screen when its Sleep begins: an action
// scheduled 1 ms after the click runs inside that Sleep, after the frame was presented.
// START is enabled again by the time the program next waits for input.
void BM_DrawMoments(benchmark::State& state, bool startToFrame)
{
    std::uint32_t tick = 5000;
    for (auto _ : state) {
        Session s(tick++);
        Clock::time_point t0, t1, t2, t3;
        s.Then([&] {
            s.Click(IDC_START);
            t0 = Clock::now();
            s.m_backend.ScheduleAt(s.m_backend.Now() + 1, [&] {
                if (t1 == Clock::time_point {}) {
                    t1 = Clock::now();
                }
            });
            return true;
        });
        s.Then([&] {
            s.Click(IDC_ANNOUNCE_TEXT);
            t2 = Clock::now();
            return true;
        });
        s.Then([&] {
            t3 = Clock::now();
            return false;
        });
        s.Run();
        const auto elapsed = startToFrame ? t1 - t0 : t3 - t2;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}
BENCHMARK_CAPTURE(BM_DrawMoments, StartToFirstFrame, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(BM_DrawMoments, PopupCloseToStartEnabled, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
