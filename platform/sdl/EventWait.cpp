#include "platform/sdl/EventWait.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <vector>

#include "platform/runtime/UniqueFd.h"
#include "platform/sdl/WaylandDesktop.h"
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
    return delivered;
}

namespace {

// The deadline of a wait on descriptors, as a descriptor itself. The kernel lets a poll's own
// timeout run late by a thousandth of its length (0.2 ms of a 200 ms sleep) whatever the timer
// slack; a timer descriptor set to an absolute time expires on time, so one wait ends both
// ways. Made once; -1 where the system has none.
class DeadlineTimer {
public:
    DeadlineTimer() : m_fd(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) { }

    int Fd() const { return m_fd.Get(); }
    // Arms the timer for the deadline (a new setting also clears an expiry not yet read).
    bool Arm(SteadyTime deadline)
    {
        itimerspec at {};
        at.it_value = MonotonicTimespec(deadline);
        if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0)
            at.it_value.tv_nsec = 1;  // zero would disarm it
        return Fd() >= 0 && timerfd_settime(Fd(), TFD_TIMER_ABSTIME, &at, nullptr) == 0;
    }

private:
    UniqueFd m_fd;
};

// The connection a wait blocks on: the X display's, or on Wayland the compositor's once there
// are sources to watch beside it. -1: none (another video driver).
class Connection {
public:
    Connection(SDL_Window* anyWindow, bool forSources) : m_window(anyWindow), m_fd(x11::ConnectionFd(anyWindow))
    {
        m_x11 = m_fd >= 0;
        if (!m_x11 && forSources)
            m_fd = wayland::ConnectionFd(anyWindow);
    }

    int Fd() const { return m_fd; }
    // Whether the thread may block in the connection itself; otherwise SDL's own waits serve.
    bool Usable(const display::WaitSources& sources) const { return m_x11 || !sources.Empty(); }

    // Whether events wait to be handled without reading the connection: SDL reads it only when
    // asked for events, and each time costs it a dozen system calls. What SDL queued by itself
    // (the window calls post some events) counts too. Elsewhere than on X11 only SDL knows, and
    // asking it reads the connection (and sends what is held back of our requests).
    bool Queued() const
    {
        if (m_x11)
            return x11::FlushAndCheckQueued(m_window)
                || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }

    // The longest one poll may block. On X11 the server repeats held keys itself; on Wayland SDL
    // makes the repeats of a held key as it pumps events, so while one is held the poll comes
    // back often enough to let it; with no connection at all, SDL is asked at that pace too.
    std::optional<std::chrono::nanoseconds> Slice() const
    {
        if (m_x11)
            return std::nullopt;
        if (m_fd < 0)
            return kSlice;
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        return std::any_of(keys, keys + count, [](Uint8 down) { return down != 0; })
            ? std::optional<std::chrono::nanoseconds>(kSlice)
            : std::nullopt;
    }

private:
    static constexpr std::chrono::nanoseconds kSlice = 10ms;
    SDL_Window* m_window;
    int m_fd;
    bool m_x11 = false;
};

// What ended one poll.
struct Woken {
    bool arrived = false;  // the connection can be read
    bool delivered = false;  // a source delivered input
    bool due = false;  // the deadline passed
};

// Blocks until the connection can be read, a source's descriptor is ready or the deadline
// passes, and hands the sources what they watched.
Woken WaitReadable(const Connection& connection, std::optional<SteadyTime> deadline, display::WaitSources& sources)
{
    static DeadlineTimer timer;
    // Not kept from wait to wait: a source's work may, in principle, wait again.
    std::vector<pollfd> watched {{connection.Fd(), POLLIN, 0}, {-1, POLLIN, 0}};
    const bool timed = deadline && timer.Arm(*deadline);
    if (timed)
        watched[1].fd = timer.Fd();
    sources.Prepare(watched);
    const std::optional<std::chrono::nanoseconds> slice = connection.Slice();
    Woken woken;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const auto remaining = deadline ? *deadline - now : std::chrono::nanoseconds::max();
        if (remaining <= 0ns) {
            woken.due = true;
            break;
        }
        // Without the timer descriptor, the poll's own timeout stops short of the deadline by
        // more than it may run late, and the rest is slept precisely.
        std::optional<std::chrono::nanoseconds> wait;
        if (deadline && !timed)
            wait = remaining - kFinalStretch;
        if (slice && (!wait || *slice < *wait))
            wait = slice;
        if (deadline && !timed && *wait <= 0ns) {
            for (pollfd& fd : watched)
                fd.revents = 0;
            SleepPrecisely(*deadline);
            woken.due = true;
            break;
        }
        timespec timeout {};
        if (wait) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*wait);
            timeout = {static_cast<time_t>(seconds.count()),
                static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(*wait - seconds).count())};
        }
        const int ready = ppoll(watched.data(), watched.size(), wait ? &timeout : nullptr, nullptr);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            for (pollfd& fd : watched)
                fd.revents = 0;
            if (deadline)
                SleepPrecisely(*deadline);
            woken.due = deadline.has_value();
            break;
        }
        if (ready == 0 && slice)
            break;  // a slice's end: SDL gets to look at its events
        if (ready == 0)
            continue;  // the fallback's timeout: the loop sleeps the rest precisely
        woken.arrived = watched[0].revents != 0;
        woken.due = watched[1].revents != 0;
        break;
    }
    woken.delivered = sources.Dispatch(watched);
    return woken;
}

// Handles events as they come until the deadline, or with none until input was delivered; true
// when input was delivered.
bool WaitOnConnection(const Connection& connection, std::optional<SteadyTime> deadline, EventHandler& handler,
    display::WaitSources& sources)
{
    bool delivered = false;
    pollfd now {connection.Fd(), POLLIN, 0};
    for (bool arrived = connection.Fd() >= 0 && poll(&now, 1, 0) > 0;;) {
        // Handling events may queue more (SDL's own); with nothing handled, the check just
        // made still holds, and each check costs a read of the connection.
        const bool handled = arrived || connection.Queued();
        if (handled)
            delivered = HandlePendingEvents(handler) || delivered;
        if (!deadline && delivered)
            return true;
        if (deadline && std::chrono::steady_clock::now() >= *deadline)
            return delivered;
        if (handled && connection.Queued()) {
            arrived = true;
            continue;
        }
        const Woken woken = WaitReadable(connection, deadline, sources);
        delivered = woken.delivered || delivered;
        // A wait for input that a source ended handles what else arrived first, as above.
        arrived = woken.arrived || (!deadline && delivered);
        if (woken.due && !woken.arrived)
            return delivered;
    }
}

void WaitUntilBySdl(SteadyTime deadline, EventHandler& handler)
{
    for (;;) {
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

void WaitForInputEvents(EventHandler& handler, display::WaitSources& sources, SDL_Window* anyWindow)
{
    const Connection connection(anyWindow, !sources.Empty());
    if (connection.Usable(sources)) {
        WaitOnConnection(connection, std::nullopt, handler, sources);
        return;
    }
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

void WaitUntil(SteadyTime deadline, EventHandler& handler, display::WaitSources& sources, SDL_Window* anyWindow)
{
    const Connection connection(anyWindow, !sources.Empty());
    if (!connection.Usable(sources)) {
        WaitUntilBySdl(deadline, handler);
        return;
    }
    WaitOnConnection(connection, deadline, handler, sources);
}

}  // namespace plat::sdl
