// Waiting on the desktop's events: until input comes, or until a deadline. Both block in the
// desktop connection (no timer, no polling), so an idle program takes no CPU at all.
#pragma once

#include <chrono>

#include <SDL_events.h>

namespace plat::sdl {

using SteadyTime = std::chrono::steady_clock::time_point;

class EventHandler {
public:
    virtual ~EventHandler() = default;
    // Handles one event; true when it delivered input to the window system.
    virtual bool Handle(const SDL_Event& event) = 0;
};

// Handles every event already queued, then serves the wait companion (WaitCompanion.h); true
// when any of them delivered input.
bool HandlePendingEvents(EventHandler& handler);

// Blocks until an event that delivers input has been handled, then handles what else is queued.
void WaitForInputEvents(EventHandler& handler);

// Sleeps to the deadline without looking at events.
void SleepUntil(SteadyTime deadline);

// Handles events as they arrive until the deadline, and returns at the deadline, within
// a fraction of a millisecond. Input queued before the deadline is handled before returning.
void WaitUntil(SteadyTime deadline, EventHandler& handler);

}  // namespace plat::sdl
