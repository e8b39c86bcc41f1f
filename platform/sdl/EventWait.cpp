#include "platform/sdl/EventWait.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/sdl/WaitCompanion.h"
#include "platform/sdl/X11Desktop.h"

namespace plat::sdl {
namespace {

using namespace std::chrono_literals;

// SDL's timed wait counts whole milliseconds of its own tick, so it may end up to a
// millisecond either side of what was asked. It is asked to stop this much early, and the
// rest is slept precisely.
constexpr auto kFinalStretch = 2ms;

// A point of steady_clock as CLOCK_MONOTONIC's (the same clock in libstdc++).
timespec MonotonicTimespec(SteadyTime at)
{
    const auto since = at.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec ts {};
    ts.tv_sec = static_cast<time_t>(seconds.count());
    ts.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    return ts;
}

void SleepPrecisely(SteadyTime deadline)
{
    const timespec ts = MonotonicTimespec(deadline);
    // The kernel may defer a sleeping thread's wake-up by its timer slack (50 us unless set),
    // which alone would use up a third of what a sleep may overshoot. Only this last stretch
    // asks for a tight wake-up; waiting on events keeps the default.
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // steady_clock is CLOCK_MONOTONIC in libstdc++.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) { }
    if (slack > 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0, 0, 0);
}

}  // namespace

void SleepUntil(SteadyTime deadline)
{
    SleepPrecisely(deadline);
}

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

namespace {

// The deadline of a wait on descriptors, as a descriptor itself. The kernel lets a poll's own
// timeout run late by a thousandth of its length (0.2 ms of a 200 ms sleep) whatever the timer
// slack; a timer descriptor set to an absolute time expires on time, so one wait ends both
// ways. Made once; -1 where the system has none.
class DeadlineTimer {
public:
    DeadlineTimer() : m_fd(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) { }
    ~DeadlineTimer()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

    int Fd() const { return m_fd; }
    // Arms the timer for the deadline (a new setting also clears an expiry not yet read).
    bool Arm(SteadyTime deadline)
    {
        itimerspec at {};
        at.it_value = MonotonicTimespec(deadline);
        if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0)
            at.it_value.tv_nsec = 1;  // zero would disarm it
        return m_fd >= 0 && timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &at, nullptr) == 0;
    }

private:
    int m_fd;
};

// Waits until the X connection fd can be read, the companion has work or the deadline passes;
// true unless the deadline passed.
bool WaitReadable(int fd, SteadyTime deadline)
{
    static DeadlineTimer timer;
    pollfd watched[3] = {{fd, POLLIN, 0}, {-1, POLLIN, 0}, {WaitCompanionFd(), POLLIN, 0}};
    const bool timed = timer.Arm(deadline);
    if (timed)
        watched[1].fd = timer.Fd();
    for (;;) {
        const auto remaining = deadline - std::chrono::steady_clock::now();
        if (remaining <= 0ns)
            return false;
        // Without the timer descriptor, the poll's own timeout stops short of the deadline by
        // more than it may run late, and the rest is slept precisely.
        const auto wait = timed ? remaining : remaining - kFinalStretch;
        if (wait <= 0ns) {
            SleepPrecisely(deadline);
            return false;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        const timespec timeout {static_cast<time_t>(seconds.count()),
            static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(wait - seconds).count())};
        const int ready = ppoll(watched, 3, timed ? nullptr : &timeout, nullptr);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            SleepPrecisely(deadline);
            return false;
        }
        if (ready == 0)
            continue;  // the fallback's timeout: the loop sleeps the rest precisely
        if ((watched[0].revents | watched[2].revents) != 0)
            return true;
        return false;  // the timer expired
    }
}

void WaitUntilBySdl(SteadyTime deadline, EventHandler& handler)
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

}  // namespace

void WaitUntil(SteadyTime deadline, EventHandler& handler, SDL_Window* anyWindow)
{
    const int fd = x11::ConnectionFd(anyWindow);
    if (fd < 0) {
        WaitUntilBySdl(deadline, handler);
        return;
    }
    // SDL reads the connection only when asked for events, and each time costs it a dozen
    // system calls: it is asked only when something is there. What SDL queued by itself (the
    // window calls post some events) counts too.
    const auto queued = [&] {
        return x11::FlushAndCheckQueued(anyWindow)
            || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    };
    pollfd now {fd, POLLIN, 0};
    for (bool arrived = poll(&now, 1, 0) > 0;;) {
        ServeWaitCompanion();
        // Handling events may queue more (SDL's own); with nothing handled, the check just
        // made still holds, and each check costs a read of the connection.
        const bool handled = arrived || queued();
        if (handled)
            HandlePendingEvents(handler);
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        if (handled && queued()) {
            arrived = true;
            continue;
        }
        arrived = WaitReadable(fd, deadline);
        if (!arrived)
            return;
    }
}

}  // namespace plat::sdl
