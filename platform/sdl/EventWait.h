// Waiting on the desktop's events and the wait sources (DisplayBackend.h): until input comes, or
// until a deadline. Both block in one poll on the desktop connection, the deadline's timer and
// the sources' descriptors (no polling), so an idle program takes no CPU at all.
#pragma once

#include <chrono>

#include <SDL_events.h>

#include "platform/display/WaitSources.h"

struct SDL_Window;

namespace plat::sdl {

using SteadyTime = std::chrono::steady_clock::time_point;

class EventHandler {
public:
    virtual ~EventHandler() = default;
    // Handles one event; true when it delivered input to the window system.
    virtual bool Handle(const SDL_Event& event) = 0;
};

// Handles every event already queued; true when any of them delivered input.
bool HandlePendingEvents(EventHandler& handler);

// Blocks until an event or a source has delivered input, then handles what else is queued.
// anyWindow: one of the backend's windows, for its connection.
void WaitForInputEvents(EventHandler& handler, display::WaitSources& sources, SDL_Window* anyWindow);

// Sleeps to the deadline without looking at events.
void SleepUntil(SteadyTime deadline);

// Handles events as they arrive until the deadline, and returns at the deadline, within
// a fraction of a millisecond. Input queued before the deadline is handled before returning.
// With a window on X11 the thread waits on the X connection itself, to the deadline in one
// wait: it wakes once for a sleep in which nothing arrives (SDL's timed wait counts whole
// milliseconds and would wake it three times).
// The sources are served whenever the wait would block, on the same terms.
void WaitUntil(SteadyTime deadline, EventHandler& handler, display::WaitSources& sources, SDL_Window* anyWindow);

}  // namespace plat::sdl
