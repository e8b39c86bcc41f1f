// Looks at the test's X server from outside SDL. Only X11Probe.cpp includes X11 headers.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace bingo::test::x11 {

using Xid = unsigned long;

// The X window behind an SDL window ID (0 when there is none).
Xid NativeWindowOf(std::uint32_t sdlWindowId);

// What the close box sends: WM_DELETE_WINDOW, as a window manager would.
bool SendCloseRequest(Xid window);

// The close request sent on a connection of its own that stays open; what the server answered
// is read only by Finish, as when a program closes a connection on its way out.
class PendingCloseRequest {
public:
    explicit PendingCloseRequest(Xid window);
    ~PendingCloseRequest();
    PendingCloseRequest(const PendingCloseRequest&) = delete;
    PendingCloseRequest& operator=(const PendingCloseRequest&) = delete;

    bool Sent() const { return m_sent; }
    void Finish();

private:
    void* m_display = nullptr;  // an Xlib Display, kept out of this header
    bool m_sent = false;
};

Xid TransientFor(Xid window);
Xid FocusedWindow();

// Whether the server's screen saver is on now (the screen blanked); nullopt when the server has
// no screen-saver extension.
std::optional<bool> ScreenBlanked();
// Sets the server's screen-saver timeout, in seconds, as xset s would.
void SetScreenSaverTimeout(int seconds);

struct Geometry {
    int x = 0;  // on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};
Geometry WindowGeometry(Xid window);

// What the server shows in the window's top-left width x height, as 0xFFRRGGBB (a 24-bit
// TrueColor screen, as Xvfb's); empty when it cannot be read.
std::vector<std::uint32_t> WindowPixels(Xid window, int width, int height);

}  // namespace bingo::test::x11
