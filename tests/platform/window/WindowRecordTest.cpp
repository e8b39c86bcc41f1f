// The rule for window records: a record looked up before a window procedure ran is read only
// after it has been looked up again. Every build stops a stale read.

#include <string>

#include "platform/window/Window.h"
#include "tests/support/HeadlessHarness.h"

namespace bingo::test {
namespace {

using plat::window::Find;
using plat::window::WindowPtr;

using WindowRecordDeathTest = HeadlessHarness;

TEST_F(WindowRecordDeathTest, AStaleRecordIsCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const HWND h = CreateWindowEx(0, "STATIC", "a", WS_POPUP, 0, 0, 20, 10, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    WindowPtr w = Find(h);
    EXPECT_EQ(w->text, "a");

    SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("b"));
    EXPECT_TRUE(w);  // asking whether the lookup found a window reads nothing
    EXPECT_DEATH((void)w->text.size(), "read after a window procedure ran");
    EXPECT_EQ(w.Refresh()->text, "b");

    // The case the rule is for: the message destroyed the window, and the old record is gone.
    DestroyWindow(h);
    EXPECT_DEATH((void)w->text.size(), "read after a window procedure ran");
    EXPECT_FALSE(w.Refresh());
}

}  // namespace
}  // namespace bingo::test
