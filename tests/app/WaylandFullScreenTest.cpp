// The real program full screen on a Wayland desktop of its own (SwaySession.h): --fullscreen and
// F11 on sway's headless output, keys from a virtual keyboard held on the seat, windows read
// from sway's tree. Used to break: F11 out of full screen left a window of the output's size,
// now and then (a buffer of the full-screen size, released during the first present after the
// resize, was drawn into and put), and always when started full screen (the size fixed at
// show was the output's).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/CallerGeometry.h"
#include "tests/app/SwaySession.h"

namespace bingo::test {
namespace {

using namespace std::chrono_literals;

constexpr int kOutputW = 1280, kOutputH = 800;
constexpr int kClientW = 545, kClientH = 444;

// The one window of the program once it has that place and size (and that full-screen state).
::testing::AssertionResult WaitForWindow(const Sway& sway, int x, int y, int width, int height, bool fullScreen)
{
    std::vector<SwayWindow> windows;
    const bool placed = WaitFor(
        [&] {
            windows = sway.Windows();
            return windows.size() == 1 && windows[0].width == width && windows[0].height == height
                && (x < 0 || (windows[0].x == x && windows[0].y == y)) && windows[0].fullScreen == fullScreen;
        },
        20s);
    if (placed)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "windows:";
    for (const SwayWindow& w : windows)
        failure << " " << w.width << "x" << w.height << "+" << w.x << "+" << w.y << (w.fullScreen ? " full" : "")
                << (w.focused ? " focused" : "");
    return failure;
}

// The popup of a full-screen caller covers the dialog's area, centred on the output, and the
// popup's close gives the keyboard back to the caller, so that its next key acts.
void DrawAndCloseOneNumber(const Sway& sway, int dpi)
{
    const ClientSize dialog = ClientAt(dpi);
    ASSERT_TRUE(sway.Type("Next"));
    std::vector<SwayWindow> windows = sway.WaitWindows(2, 20s);
    ASSERT_EQ(windows.size(), 2u);
    const SwayWindow popup = windows[0].fullScreen ? windows[1] : windows[0];
    EXPECT_FALSE(popup.fullScreen);
    EXPECT_EQ(popup.x, (kOutputW - dialog.width) / 2);
    EXPECT_EQ(popup.y, (kOutputH - dialog.height) / 2);
    EXPECT_EQ(popup.width, dialog.width);
    EXPECT_EQ(popup.height, dialog.height);
    ASSERT_TRUE(sway.Type("Return"));
    EXPECT_TRUE(WaitForWindow(sway, 0, 0, kOutputW, kOutputH, true));
    EXPECT_TRUE(WaitFor([&] { return sway.Windows().size() == 1 && sway.Windows()[0].focused; }, 10s))
        << "the caller did not get the keyboard back";
}

// Both ways into full screen, each with a popup, and out again with F11: the window covers the
// output exactly, the popup covers the dialog's area, and F11 gives back a window.
TEST(WaylandFullScreen, CoversTheOutputAndF11GivesTheWindowBack)
{
    Sway sway("output HEADLESS-1 resolution " + std::to_string(kOutputW) + "x" + std::to_string(kOutputH));
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    const int dpi = LargestDpiWithin(kOutputW, kOutputH);
    {
        SCOPED_TRACE("--fullscreen");
        const pid_t held = sway.HoldKeyboard();
        WaylandProgram program(sway, {}, {"--fullscreen"});
        ASSERT_TRUE(WaitForWindow(sway, 0, 0, kOutputW, kOutputH, true)) << program.Errors();
        ASSERT_NO_FATAL_FAILURE(DrawAndCloseOneNumber(sway, dpi));
        // Started full screen, F11 gives the window it would have opened as without
        // --fullscreen (the desktop's 96 DPI), and F11 again the whole output.
        ASSERT_TRUE(sway.Type("F11"));
        EXPECT_TRUE(WaitForWindow(sway, -1, -1, kClientW, kClientH, false)) << program.Errors();
        ASSERT_TRUE(sway.Type("F11"));
        EXPECT_TRUE(WaitForWindow(sway, 0, 0, kOutputW, kOutputH, true)) << program.Errors();
        ASSERT_TRUE(sway.Type("Escape"));
        EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
        kill(held, SIGKILL);
        waitpid(held, nullptr, 0);
    }
    {
        SCOPED_TRACE("F11 from a window");
        // A keyboard of its own for the second program: the first one's keymap went with the
        // last keyboard that typed.
        const pid_t held = sway.HoldKeyboard();
        WaylandProgram program(sway);
        ASSERT_TRUE(WaitForWindow(sway, -1, -1, kClientW, kClientH, false)) << program.Errors();
        ASSERT_TRUE(WaitFor([&] { return sway.Windows().size() == 1 && sway.Windows()[0].focused; }, 10s));
        ASSERT_TRUE(sway.Type("F11"));
        // Drawn again at the largest DPI that fits the output, centred, the margins striped.
        EXPECT_TRUE(WaitForWindow(sway, 0, 0, kOutputW, kOutputH, true)) << program.Errors();
        ASSERT_NO_FATAL_FAILURE(DrawAndCloseOneNumber(sway, dpi));
        ASSERT_TRUE(sway.Type("F11"));
        EXPECT_TRUE(WaitForWindow(sway, -1, -1, kClientW, kClientH, false)) << program.Errors();
        ASSERT_TRUE(sway.Type("Escape"));
        EXPECT_EQ(program.WaitExit(20s), std::optional<int>(0)) << program.Errors();
        kill(held, SIGKILL);
        waitpid(held, nullptr, 0);
    }
    EXPECT_TRUE(sway.Alive()) << sway.Log();
}

}  // namespace
}  // namespace bingo::test
