// What SDL cannot tell an X11 desktop: who owns a popup (where SDL's own modal hint fails),
// a window's shape, the window manager's own move. Every function on a window does nothing and
// returns false when the window is not on X11 (Wayland, or any other SDL video driver).
//
// X11 headers are included only by the .cpp files of the X11 side (X11Desktop, X11HeldKeys,
// X11SharedPixels) and, through SDL_syswm.h, by WaylandDesktop.cpp; their macros (None, Bool,
// Status, ...) clash with the window system's names, so this header uses plain types only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace plat::sdl::x11 {

struct ShapeRect {
    int x = 0;  // client coordinates
    int y = 0;
    int width = 0;
    int height = 0;
};

// Makes an X protocol error a message instead of the end of the process, for every X
// connection in it (Xlib's handler is one for the process). Call before SDL starts its video:
// SDL keeps the handler it finds and puts it back on shutdown, before its last connection
// closes and reads the errors still pending on it.
void KeepRunningOnXErrors();

// Makes a lost connection to the X server (the server ended, or dropped us) one line on stderr
// and exit status 1. Xlib would otherwise print its own lines and exit from inside whatever call
// noticed; nothing can go on without the server, so the process ends there all the same.
void EndOnLostXConnection();

// The file descriptor of the window's X connection, for waiting on it; -1 when it has none.
int ConnectionFd(SDL_Window* window);
// Sends what Xlib holds back of our requests, and tells whether events already read from the
// connection wait in Xlib's queue. Only once both are done and none wait does a wait on the
// connection see every event still to come, and the server everything we asked.
bool FlushAndCheckQueued(SDL_Window* window);

// A key as the X server reported it, for assistive technology (display::InputEvent's key
// fields): SDL's own key events keep none of it.
struct KeyDetail {
    bool press = true;
    std::uint32_t keysym = 0;
    std::uint16_t keycode = 0;
    std::uint16_t modifiers = 0;
    std::uint32_t time = 0;
    std::string text;  // what the key types (UTF-8), or its keysym's name when it types nothing
};
// The key of an X event that SDL passed on (SDL_SYSWMEVENT); nullopt for any other event.
std::optional<KeyDetail> KeyOfSystemEvent(const SDL_SysWMmsg& message);

// Marks popup as a transient of owner, so that a window manager stacks and groups them together.
bool SetTransientFor(SDL_Window* popup, SDL_Window* owner);

// Offers the window manager's minimise and maximise only where asked; move and close always.
bool SetFrameFunctions(SDL_Window* window, bool minimize, bool maximize);

// Sends the window a release of the left button. A window destroyed while SDL thinks the
// button is held (a popup that closes on the press) never gets the real release, and SDL
// would drop the next press on any window as no change.
bool ReleaseHeldButtons(SDL_Window* window);

// Shapes the window (its visible and its input area) to the union of the rectangles;
// nullopt gives the window back its full rectangle.
bool SetShape(SDL_Window* window, std::optional<std::span<const ShapeRect>> rects);

// The pointer on the screen and whether the left button is held, asked of the X server itself
// (SDL's global mouse state may be a cached one that the server's synthetic input never updates).
bool QueryPointer(SDL_Window* window, int* rootX, int* rootY, bool* leftHeld);

// Waits until the X server has handled every request sent so far on the window's connection,
// so that the events they caused are there to read; false off X11.
bool Sync(SDL_Window* window);

// True when the window is on X11 and no window manager runs there: nothing would act on a
// request for full screen, and the program places and sizes its windows itself.
bool WithoutWindowManager(SDL_Window* window);

// True when a window manager runs that offers _NET_WM_MOVERESIZE.
bool DesktopOffersMove(SDL_Window* window);
// Hands the pointer to the window manager, which moves the window until the left button is
// released. rootX/rootY: the pointer on the screen; clientX/clientY: the same in the window.
// The release then goes to the window manager, so a left-button release is sent to the window
// itself at once: SDL would otherwise think the button still held and drop the next press.
bool StartDesktopMove(SDL_Window* window, int rootX, int rootY, int clientX, int clientY);

// What the backend asks of the X screen before any window exists, on a connection of its own.
struct ScreenFacts {
    // The Xft.dpi resource of the screen's resource database (what xrdb loads, and what
    // desktops set when the user picks a scale); nullopt when the resource is unset or it is
    // not a positive number.
    std::optional<double> xftDpi;
    // The depth of the screen's default visual, the one SDL's windows get; 0: no X display.
    int depth = 0;
    // Whether the server takes the program's own segments for windows of that visual
    // (x11::ServerTakesSegments).
    bool sharedPixels = false;
};
ScreenFacts ReadScreen();

// How far a window manager's frame reaches beyond the client area on each side.
struct FrameSize {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The frame the window manager would put round a new window, asked before any window is shown
// (_NET_REQUEST_FRAME_EXTENTS), waiting at most timeoutMs for the answer. All 0 when no window
// manager runs; nullopt when there is no X display or the window manager does not answer.
std::optional<FrameSize> RequestFrameExtents(int timeoutMs);

}  // namespace plat::sdl::x11
