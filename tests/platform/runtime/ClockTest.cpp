/*
 * Checks that GetTickCount reads whichever clock is installed, and a monotonic one when none is.
 */
#include "platform/runtime/Clock.h"
#include "platform/api/Kernel.h"

#include <gtest/gtest.h>

TEST(Clock, TickCountFollowsTheInstalledClockAndWraps)
{
    plat::ManualClock clock(0xFFFFFFF0u);
    plat::InstallClock(&clock);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    clock.Advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
    clock.Set(42);
    EXPECT_EQ(GetTickCount(), 42u);
    // The clock is a local, so it must be uninstalled before it goes out of scope.
    plat::InstallClock(nullptr);
    EXPECT_NE(&plat::CurrentClock(), &clock);
}

TEST(Clock, MonotonicByDefault)
{
    plat::InstallClock(nullptr);
    const DWORD a = GetTickCount();
    const DWORD b = GetTickCount();
    // Unsigned difference: correct across the 2^32 wrap as well.
    EXPECT_LT(static_cast<DWORD>(b - a), 1000u);
}
