#include "platform/sdl/WaitCompanion.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include <SDL_events.h>

namespace plat::sdl {
namespace {

std::atomic<WaitCompanion*> g_companion {nullptr};
// The SDL event that wakes a wait; it delivers nothing itself, so the backend ignores it.
std::atomic<Uint32> g_wakeType {0};
// For waits that block on the X connection itself (EventWait), where SDL's wake-up never comes.
std::atomic<int> g_wakeFd {-1};

}  // namespace

void SetWaitCompanion(WaitCompanion* companion)
{
    if (companion && g_wakeType == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1))
            g_wakeType = type;
    }
    if (companion && g_wakeFd < 0)
        g_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    g_companion = companion;
}

int WaitCompanionFd()
{
    return g_companion ? g_wakeFd.load() : -1;
}

bool ServeWaitCompanion()
{
    WaitCompanion* companion = g_companion;
    if (!companion)
        return false;
    if (const int fd = g_wakeFd; fd >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(fd, &count, sizeof count);
    }
    return companion->Serve();
}

void WakeWaitForCompanion()
{
    const Uint32 type = g_wakeType;
    if (type == 0)
        return;
    SDL_Event event {};
    event.type = type;
    SDL_PushEvent(&event);
    if (const int fd = g_wakeFd; fd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
    }
}

}  // namespace plat::sdl
