// Looks at the test's X server from outside SDL. Only X11Probe.cpp includes X11 headers.
#pragma once

#include <cstdint>

namespace bingo_test::x11 {

using Xid = unsigned long;

// The X window behind an SDL window ID (0 when there is none).
Xid NativeWindowOf(std::uint32_t sdlWindowId);

// What the close box sends: WM_DELETE_WINDOW, as a window manager would.
bool SendCloseRequest(Xid window);

Xid TransientFor(Xid window);
Xid FocusedWindow();

struct Geometry {
    int x = 0;  // on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};
Geometry WindowGeometry(Xid window);

}  // namespace bingo_test::x11
