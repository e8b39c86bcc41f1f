#include "platform/sdl/WaitCompanion.h"

#include <atomic>

#include <SDL_events.h>

namespace plat::sdl {
namespace {

std::atomic<WaitCompanion*> g_companion{nullptr};
// The SDL event that wakes a wait; it delivers nothing itself, so the backend ignores it.
std::atomic<Uint32> g_wakeType{0};

}  // namespace

void SetWaitCompanion(WaitCompanion* companion)
{
    if (companion && g_wakeType == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1))
            g_wakeType = type;
    }
    g_companion = companion;
}

bool ServeWaitCompanion()
{
    WaitCompanion* companion = g_companion;
    return companion && companion->Serve();
}

void WakeWaitForCompanion()
{
    const Uint32 type = g_wakeType;
    if (type == 0)
        return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

}  // namespace plat::sdl
