// Another source of work that the program's waits serve beside the desktop's events, on the
// program's own thread: the accessibility bus. A wait serves the companion before it blocks
// and each time it wakes; the companion wakes a blocked wait, from any thread, when it has
// work, so an idle program still blocks in the desktop connection and takes no CPU.
#pragma once

namespace plat::sdl {

class WaitCompanion {
public:
    virtual ~WaitCompanion() = default;
    // Does the work that is ready without blocking, and arranges for WakeWaitForCompanion to
    // be called when more is. True when that work delivered input to the window system.
    virtual bool Serve() = 0;
};

// Not owned: the caller keeps it alive while it is set. nullptr: none.
void SetWaitCompanion(WaitCompanion* companion);

// Serves the companion, if there is one; true when it delivered input.
bool ServeWaitCompanion();

// From any thread: a blocked wait wakes and serves the companion.
void WakeWaitForCompanion();

}  // namespace plat::sdl
