// Runs GLib's default main context from the program's own waits instead of a loop of its own,
// on the program's thread: before a wait blocks, the context is prepared and queried for the
// descriptors it polls and for its next timeout, which a timer descriptor stands for; the wait
// polls those with the desktop's connection (display::WaitSource), and what they had ready is
// checked and dispatched when it wakes. A source that is ready at once (an idle callback) sets
// the timer to now, so the wait comes straight back; with nothing due the context adds no
// wake-up.
#pragma once

#include <glib.h>
#include <poll.h>

#include <span>
#include <vector>

#include "platform/runtime/UniqueFd.h"

namespace plat::a11y {

class MainContextPump {
public:
    // The thread that makes the pump owns the context for the pump's life.
    MainContextPump();
    ~MainContextPump();
    MainContextPump(const MainContextPump&) = delete;
    MainContextPump& operator=(const MainContextPump&) = delete;

    // Appends the context's descriptors and the timer (display::WaitSource::Prepare).
    void Prepare(std::vector<pollfd>& watch);
    // Dispatches what was ready in what Prepare appended, with the poll's revents.
    void Dispatch(std::span<const pollfd> watched);

private:
    void ArmTimer(gint timeoutMs);

    GMainContext* m_context = nullptr;
    UniqueFd m_timer;  // timerfd: readable when the context's timeout is due
    std::vector<GPollFD> m_fds;  // as the last query gave them
    gint m_priority = 0;
    bool m_prepared = false;  // a Prepare waits for its Dispatch
};

}  // namespace plat::a11y
