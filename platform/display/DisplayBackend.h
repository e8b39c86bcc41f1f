// The one interface between the window system and whatever shows its pixels. A backend only
// moves finished pixels to a screen and brings input back; all drawing happens in the graphics
// layer. Backends: platform/sdl/ (real desktop windows) and platform/headless/ (in memory);
// the programs' entries (platform/entry/) choose one by name.
#pragma once

#include <poll.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/Types.h"

namespace plat::display {

// 0 is never a window.
using WindowId = std::uint32_t;

// Read-only view of 32-bit pixels, 0xAARRGGBB in native byte order (pixman's a8r8g8b8/x8r8g8b8).
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // in pixels
};

// Memory a backend lends a top-level window for its pixels: packed rows of the size it was
// lent for, which the window system draws into and presents from. Where the display server can
// read memory of the process (a shared segment on X11), it then reads the window's own pixels
// and no copy of them is made. Destroying the loan gives the memory back to the backend, which
// may lend it again, with whatever pixels it last held, to the next window of that size.
class LentPixels {
public:
    virtual ~LentPixels() = default;
    virtual std::uint32_t* Pixels() = 0;
};

struct WindowDesc {
    int x = 0;  // screen position of the client area's top-left corner
    int y = 0;
    int width = 0;  // client size in pixels
    int height = 0;
    std::string captionUtf8;
    WindowId owner = 0;  // a popup's owner: the desktop is told they belong together
    bool hasCaption = true;  // WS_CAPTION: a title bar with a close box
    bool minimizeBox = false;  // the desktop offers to minimise (WS_MINIMIZEBOX)
    bool maximizeBox = false;  // and to maximise (WS_MAXIMIZEBOX)
};

// Activate: the desktop gave the window its keyboard focus (a click, its title bar, Alt+Tab,
// a restore from minimised); Deactivate: the desktop took it from the window. Exposed: the backend lost the pixels it
// showed for the window; the window system presents all of them again at once, even inside Sleep.
enum class InputKind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Close, Activate, Deactivate, Exposed };
enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    WindowId window = 0;
    int x = 0;  // client coordinates of window (mouse events)
    int y = 0;
    MouseButton button = MouseButton::Left;
    UINT vk = 0;  // virtual-key code (key events); 0 for a key the window system has no code for
    bool repeat = false;  // an auto-repeated key down
    bool shift = false;
    // A key as the desktop names it, for assistive technology, which hears every key: the
    // X keysym, the hardware keycode, X's modifier mask (Shift 1, Lock 2, Control 4, Mod1 8,
    // Mod2 16, Mod4 64), the server's time in milliseconds, and the key's text in UTF-8 (what
    // it types, or the keysym's name for a key that types nothing). Zero and empty where the
    // backend cannot tell.
    std::uint32_t keysym = 0;
    std::uint16_t keycode = 0;
    std::uint16_t modifiers = 0;
    std::uint32_t time = 0;
    std::string keyText {};
};

// The window system's side: it aims each event when the backend delivers it.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void OnInput(const InputEvent& event) = 0;
};

// Work beside the desktop's own that the backend's waits serve on the program's thread (the
// accessibility bus), as a toolkit's loop watches a program's descriptors (FLTK's Fl::add_fd).
// Each time a wait is about to block, it asks every source what to watch, blocks in one poll
// on the desktop's connection, its deadline and all of those, and then hands each source back
// what it watched, whatever ended the poll. A source that has work ready already watches
// something that is ready (a timer set to now); one that has none adds nothing to an idle
// program's wake-ups.
class WaitSource {
public:
    virtual ~WaitSource() = default;
    // Appends the descriptors to watch until the next call (fd and events). Asked again before
    // every block: the program may have given the source work since.
    virtual void Prepare(std::vector<pollfd>& watch) = 0;
    // Once after each Prepare, on the same thread: what it appended, with the poll's revents
    // (all 0 when nothing of it was ready, or when the wait ended before it polled). Does the
    // ready work without blocking; true when that delivered input to the window system (posted
    // messages for it), which ends a wait for input.
    virtual bool Dispatch(std::span<const pollfd> watched) = 0;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual std::string_view Name() const = 0;

    // The desktop's resolution in dots per inch, as the user set it (96 when the desktop says
    // nothing). The window system draws at it.
    virtual int Dpi() const = 0;
    // Where a new top-level window may lie on the screen it opens on (the screen less panels
    // and docks), in screen pixels.
    virtual RECT WorkArea() = 0;
    // How far the desktop's frame reaches beyond a captioned window's client area on each side
    // (title bar included), as best known before the window is shown; all 0 without a frame.
    virtual RECT FrameExtents() = 0;
    // The whole screen the window is on (the one new windows open on for 0), panels and docks
    // included, in screen pixels: where a full-screen window lies.
    virtual RECT ScreenArea(WindowId window)
    {
        (void)window;
        return WorkArea();
    }
    // Shows the window over the whole of its screen (ScreenArea), with no frame and nothing of
    // the desktop, or gives it back the place and size it had. The window system presents it
    // whole afterwards, at the new size.
    virtual void SetFullScreen(WindowId window, bool on)
    {
        (void)window;
        (void)on;
    }
    // Gives the window a client area of width x height, its top-left corner in place; a window
    // that is full screen goes on covering the screen and takes that size when it leaves full
    // screen. The window system presents it whole afterwards.
    virtual void ResizeWindow(WindowId window, int width, int height)
    {
        (void)window;
        (void)width;
        (void)height;
    }
    // Gives a window its frame (a title bar with a close box, WindowDesc::hasCaption) or takes
    // it away, in place.
    virtual void SetFramed(WindowId window, bool framed)
    {
        (void)window;
        (void)framed;
    }

    virtual WindowId CreateWindow(const WindowDesc& desc) = 0;
    virtual void DestroyWindow(WindowId window) = 0;
    virtual void ShowWindow(WindowId window, bool visible) = 0;
    virtual void SetCaption(WindowId window, std::string_view utf8) = 0;
    virtual void SetIcon(WindowId window, PixelView argb) = 0;
    // Shapes the window to the union of rects (client coordinates); nullopt removes the shape.
    virtual void SetShape(WindowId window, std::optional<std::span<const RECT>> rects) = 0;
    virtual void MoveWindow(WindowId window, int x, int y) = 0;
    virtual POINT WindowPosition(WindowId window) = 0;  // client origin on the screen
    // The left button went down at a client point: the window follows the pointer until release.
    virtual void BeginMove(WindowId window, POINT clientPoint) = 0;
    virtual void Focus(WindowId window) = 0;

    // The memory for a width x height top-level window's pixels, or null when the backend has
    // none better than the window system's own (the pixels are then copied as they are
    // presented). The loan may outlive the window and the backend.
    virtual std::unique_ptr<LentPixels> LendPixels(WindowId window, int width, int height)
    {
        (void)window;
        (void)width;
        (void)height;
        return nullptr;
    }

    // Copies the dirty rectangles of the window's finished pixels to the screen. A hidden
    // window keeps them for when it is shown: the window system presents a window's first
    // frame before it shows the window.
    //
    // Pixels in memory the backend lent need not be copied: the display server may read them
    // there again, until the window's next present or its destruction, to repaint the window
    // whenever the desktop asks. The window system keeps them as presented at every wait (it
    // presents before it blocks).
    virtual void Present(WindowId window, PixelView surface, std::span<const RECT> dirty) = 0;

    // Blocks until input has been delivered to the sink. False: no input will ever come again
    // (a headless script has ended); the window system then closes the windows.
    virtual bool WaitForInput(InputSink& sink) = 0;
    // Blocks for the given milliseconds of the process clock, delivering input meanwhile.
    virtual void Sleep(std::uint32_t milliseconds, InputSink& sink) = 0;

    // Both waits serve the source from now on, until it is removed (WaitSource). Not owned: it
    // stays alive until then. Removing one that is not there does nothing.
    virtual void AddWaitSource(WaitSource& source) = 0;
    virtual void RemoveWaitSource(WaitSource& source) = 0;
};

}  // namespace plat::display
