// The one process clock behind GetTickCount. The real program reads a monotonic clock; the
// headless backend and tests install a virtual one that only moves when told.
#pragma once

#include <cstdint>

namespace plat {

// How far tick lies after from on a clock that wraps at 2^32: negative when it lies before.
// Ticks less than half the clock apart are ordered rightly across the wrap.
constexpr std::int32_t TickDistance(std::uint32_t from, std::uint32_t tick)
{
    return static_cast<std::int32_t>(tick - from);
}

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t NowMs() = 0;
};

// The clock in force; the monotonic one unless another was installed.
Clock& CurrentClock();
// Installs a clock (nullptr restores the monotonic one). The caller keeps it alive while installed.
void InstallClock(Clock* clock);

// A clock that moves only when set or advanced.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t start = 0) : m_now(start) { }
    std::uint32_t NowMs() override { return m_now; }
    void Set(std::uint32_t now) { m_now = now; }
    void Advance(std::uint32_t ms) { m_now += ms; }

private:
    std::uint32_t m_now;
};

}  // namespace plat
