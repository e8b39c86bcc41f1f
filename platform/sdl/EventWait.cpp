#include "platform/sdl/EventWait.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "platform/sdl/WaitCompanion.h"

namespace plat::sdl {
namespace {

using namespace std::chrono_literals;

// SDL's timed wait counts whole milliseconds of its own tick, so it may end up to a
// millisecond either side of what was asked. It is asked to stop this much early, and the
// rest is slept precisely.
constexpr auto kFinalStretch = 2ms;

void SleepPrecisely(SteadyTime deadline)
{
    const auto since = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds.count());
    ts.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    // The kernel may defer a sleeping thread's wake-up by its timer slack (50 us unless set),
    // which alone would use up a third of what a sleep may overshoot. Only this last stretch
    // asks for a tight wake-up; waiting on events keeps the default.
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // steady_clock is CLOCK_MONOTONIC in libstdc++.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
    if (slack > 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0, 0, 0);
}

}  // namespace

void SleepUntil(SteadyTime deadline) { SleepPrecisely(deadline); }

bool HandlePendingEvents(EventHandler& handler)
{
    bool delivered = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        delivered = handler.Handle(event) || delivered;
    return ServeWaitCompanion() || delivered;
}

void WaitForInputEvents(EventHandler& handler)
{
    if (HandlePendingEvents(handler))
        return;
    for (;;) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            continue;
        const bool delivered = handler.Handle(event);
        if (HandlePendingEvents(handler) || delivered)
            return;
    }
}

void WaitUntil(SteadyTime deadline, EventHandler& handler)
{
    for (;;) {
        ServeWaitCompanion();
        const auto remaining = deadline - std::chrono::steady_clock::now();
        if (remaining <= 0ns)
            break;
        if (remaining <= kFinalStretch) {
            HandlePendingEvents(handler);
            SleepPrecisely(deadline);
            break;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(remaining - kFinalStretch);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<std::chrono::milliseconds::rep>(1, wait.count()))))
            handler.Handle(event);
    }
    HandlePendingEvents(handler);
}

}  // namespace plat::sdl
