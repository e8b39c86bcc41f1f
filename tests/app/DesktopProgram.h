// The real program on a private X server, seen and driven from outside as a host would: its
// windows counted by process, clicks and keys through xdotool, and what the screen shows.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "tests/platform/sdl/XvfbServer.h"

namespace bingo::test {

// Client pixels at 6 x 12 base units. START is (260, 241) 96 x 48 units; the announcement
// buttons sit below it; the client area is 545 x 444 and the popup covers exactly that.
constexpr int kStartX = 462, kStartY = 397;
constexpr int kReachX = 262, kReachY = 415;
constexpr int kClientW = 545, kClientH = 444;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xE7E7E7;

inline bool IsStripe(std::uint32_t p)
{
    return p == kWhite || p == kGrey;
}

// The number button i (0 ... 74): its inner area in client pixels, away from the border.
struct Cell {
    int x0, y0, x1, y1;
};
Cell GridCell(int i);

// The visible windows of a process, as the X server knows them.
int CountWindows(pid_t pid);
bool WaitForWindows(pid_t pid, int count, int timeoutMs);
// The first visible window of the process (its main window, the first one mapped); 0: none.
unsigned long FirstWindow(pid_t pid);

// Where a window's client area lies on the screen.
struct Origin {
    int x = 0, y = 0;
};
Origin ClientOrigin(unsigned long window);
// The last visible window of the process (a popup, the latest mapped); 0: none.
unsigned long LastWindow(pid_t pid);

// A click at a point of a window's client area (of the screen when window is 0).
bool ClickAt(unsigned long window, int x, int y);
bool PressKey(const char* key);
// A key held down (through XTEST, so the server's auto-repeat runs) until KeyUp.
bool KeyDown(const char* key);
bool KeyUp(const char* key);

// Whether the popup shows over the whole client area at (originX, originY) on the screen:
// stripes where the grid would be, and ink of a big text.
bool PopupOnTop(const Screenshot& shot, int originX, int originY);

// A window manager on the private server, stopped when the object goes.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool Running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

}  // namespace bingo::test
