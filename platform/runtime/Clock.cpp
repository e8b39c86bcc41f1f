#include "platform/runtime/Clock.h"

#include "platform/api/Kernel.h"

#include <chrono>

namespace plat {

namespace {

// Milliseconds of the monotonic clock, whose epoch on Linux is the boot, so values look like the
// window system's tick count; the count wraps at 2^32 ms (about 49.7 days) as that one does.
class MonotonicClock final : public Clock {
public:
    std::uint32_t NowMs() override
    {
        using namespace std::chrono;
        const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()));
    }
};

MonotonicClock g_monotonic;
Clock* g_installed = nullptr;

}  // namespace

Clock& CurrentClock()
{
    return g_installed != nullptr ? *g_installed : g_monotonic;
}

void InstallClock(Clock* clock)
{
    g_installed = clock;
}

}  // namespace plat

DWORD GetTickCount()
{
    return plat::CurrentClock().NowMs();
}
