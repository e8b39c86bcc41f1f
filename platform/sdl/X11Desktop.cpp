// The X11 side of the SDL backend. Of the backend, the X11 side's .cpp files alone include X11
// headers (and WaylandDesktop.cpp, through SDL_syswm.h): see X11Desktop.h.
#include "platform/sdl/X11Desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/X11SharedPixels.h"

namespace plat::sdl::x11 {
namespace {

struct Native {
    Display* display = nullptr;
    Window window = 0;
};

std::optional<Native> NativeOf(SDL_Window* window)
{
    if (!window)
        return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return Native {info.info.x11.display, info.info.x11.window};
}

// The window manager's check window, or 0 when no EWMH window manager runs. A window manager
// that exited leaves _NET_SUPPORTED behind; its check window then no longer names itself.
Window SupportingWmWindow(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto readWindow = [&](Window from) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window result = 0;
        if (XGetWindowProperty(display, from, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
                == Success
            && type == XA_WINDOW && format == 32 && count == 1)
            result = *reinterpret_cast<Window*>(data);
        if (data)
            XFree(data);
        return result;
    };
    const Window wm = readWindow(DefaultRootWindow(display));
    if (wm == 0)
        return 0;
    // A stale check window raises BadWindow here, which the process-wide handler
    // (KeepRunningOnXErrors) passes over: the read then finds nothing.
    const Window self = readWindow(wm);
    return self == wm ? wm : 0;
}

bool RootSupports(Display* display, Atom wanted)
{
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
            &count, &after, &data)
            == Success
        && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        found = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    if (data)
        XFree(data);
    return found;
}

short ClampShort(long v)
{
    return static_cast<short>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX));
}
unsigned short ClampUShort(long v)
{
    return static_cast<unsigned short>(std::clamp<long>(v, 0, USHRT_MAX));
}

// Errors come back asynchronously, long after the request, and mostly name a window already
// destroyed: a popup just closed, or SDL's wake-up of its own wait sent to a window that the
// server destroyed first (it orders requests only within one connection). The request has then
// nothing left to do. Anything else is said on stderr; none ends the program.
int OnXError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error ignored: %s (request %u.%u, resource 0x%lx)\n", program_invocation_short_name,
        text, error->request_code, error->minor_code, error->resourceid);
    return 0;
}

// Xlib calls this from inside the request or the read that failed, with its own lock on the
// display held, and ends the process should it return. So it says why and leaves at once:
// exit() would run destructors that may talk to the lost server again.
[[noreturn]] int OnXIOError(Display* display)
{
    const char* name = display ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "%s: lost the connection to the X server %s\n", program_invocation_short_name,
        name && *name ? name : "(unknown)");
    std::fflush(nullptr);
    std::_Exit(1);
}

struct Spot {
    int x = 0;
    int y = 0;
};

// A release of the left button, sent to the window itself as the server would send it.
void SendLeftRelease(const Native& n, Spot client, Spot root)
{
    XEvent release {};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = n.display;
    release.xbutton.window = n.window;
    release.xbutton.root = DefaultRootWindow(n.display);
    release.xbutton.time = CurrentTime;
    release.xbutton.x = client.x;
    release.xbutton.y = client.y;
    release.xbutton.x_root = root.x;
    release.xbutton.y_root = root.y;
    release.xbutton.state = Button1Mask;
    release.xbutton.button = Button1;
    release.xbutton.same_screen = True;
    XSendEvent(n.display, n.window, False, ButtonReleaseMask, &release);
}

}  // namespace

int ConnectionFd(SDL_Window* window)
{
    const std::optional<Native> native = NativeOf(window);
    return native ? ConnectionNumber(native->display) : -1;
}

bool FlushAndCheckQueued(SDL_Window* window)
{
    const std::optional<Native> native = NativeOf(window);
    if (!native)
        return false;
    XFlush(native->display);
    return XEventsQueued(native->display, QueuedAlready) > 0;
}

void KeepRunningOnXErrors()
{
    XSetErrorHandler(OnXError);
}

void EndOnLostXConnection()
{
    XSetIOErrorHandler(OnXIOError);
}

bool SetTransientFor(SDL_Window* popup, SDL_Window* owner)
{
    const auto p = NativeOf(popup);
    const auto o = NativeOf(owner);
    if (!p || !o)
        return false;
    XSetTransientForHint(p->display, p->window, o->window);
    XFlush(p->display);
    return true;
}

bool SetFrameFunctions(SDL_Window* window, bool minimize, bool maximize)
{
    const auto n = NativeOf(window);
    if (!n)
        return false;
    // The Motif hints every X11 window manager reads: which functions its frame offers, and
    // the frame itself left as the window manager draws it (or none, when SDL made it
    // borderless).
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
    constexpr long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64;
    const bool framed = (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) == 0;
    long hints[5] = {kFunctions | kDecorations, kFuncMove | kFuncClose, 0, 0, 0};
    if (framed)
        hints[2] = kDecorBorder | kDecorTitle | kDecorMenu;
    if (minimize) {
        hints[1] |= kFuncMinimize;
        hints[2] |= framed ? kDecorMinimize : 0;
    }
    if (maximize) {
        hints[1] |= kFuncMaximize;
        hints[2] |= framed ? kDecorMaximize : 0;
    }
    const Atom motif = XInternAtom(n->display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(
        n->display, n->window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(n->display);
    return true;
}

bool ReleaseHeldButtons(SDL_Window* window)
{
    const auto n = NativeOf(window);
    if (!n)
        return false;
    // It comes back through the server, so that SDL reads it, as any release, before whatever
    // the server sends after it.
    SendLeftRelease(*n, Spot {}, Spot {});
    XSync(n->display, False);
    return true;
}

bool SetShape(SDL_Window* window, std::optional<std::span<const ShapeRect>> rects)
{
    const auto n = NativeOf(window);
    if (!n)
        return false;
    int eventBase = 0, errorBase = 0;
    if (!XShapeQueryExtension(n->display, &eventBase, &errorBase))
        return false;
    if (!rects) {
        XShapeCombineMask(n->display, n->window, ShapeBounding, 0, 0, 0 /* None */, ShapeSet);
    } else {
        std::vector<XRectangle> xr;
        xr.reserve(rects->size());
        for (const ShapeRect& r : *rects) {
            if (r.width > 0 && r.height > 0)
                xr.push_back({ClampShort(r.x), ClampShort(r.y), ClampUShort(r.width), ClampUShort(r.height)});
        }
        XShapeCombineRectangles(
            n->display, n->window, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()), ShapeSet, Unsorted);
    }
    XFlush(n->display);
    return true;
}

bool QueryPointer(SDL_Window* window, int* rootX, int* rootY, bool* leftHeld)
{
    const auto n = NativeOf(window);
    if (!n)
        return false;
    Window root = 0, child = 0;
    int winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(n->display, n->window, &root, &child, rootX, rootY, &winX, &winY, &mask))
        return false;
    *leftHeld = (mask & Button1Mask) != 0;
    return true;
}

bool Sync(SDL_Window* window)
{
    const auto n = NativeOf(window);
    if (!n)
        return false;
    XSync(n->display, False);
    return true;
}

bool WithoutWindowManager(SDL_Window* window)
{
    const auto n = NativeOf(window);
    return n && SupportingWmWindow(n->display) == 0;
}

bool DesktopOffersMove(SDL_Window* window)
{
    const auto n = NativeOf(window);
    if (!n || SupportingWmWindow(n->display) == 0)
        return false;
    return RootSupports(n->display, XInternAtom(n->display, "_NET_WM_MOVERESIZE", False));
}

bool StartDesktopMove(SDL_Window* window, int rootX, int rootY, int clientX, int clientY)
{
    const auto n = NativeOf(window);
    if (!n)
        return false;
    constexpr long kMoveResizeMove = 8;
    constexpr long kSourceApplication = 1;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = n->window;
    event.xclient.message_type = XInternAtom(n->display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = rootX;
    event.xclient.data.l[1] = rootY;
    event.xclient.data.l[2] = kMoveResizeMove;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = kSourceApplication;
    // The window manager can only take the pointer once our implicit grab is released.
    XUngrabPointer(n->display, CurrentTime);
    XSendEvent(
        n->display, DefaultRootWindow(n->display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);

    SendLeftRelease(*n, Spot {clientX, clientY}, Spot {rootX, rootY});
    XFlush(n->display);
    return true;
}

namespace {

// A connection of our own for what is asked before any window exists: SDL keeps its own to
// itself until it has a window to tell of it.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr OpenOwnDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    return DisplayPtr(XOpenDisplay(name));
}

}  // namespace

ScreenFacts ReadScreen()
{
    ScreenFacts facts;
    const DisplayPtr display = OpenOwnDisplay();
    if (!display)
        return facts;
    facts.depth = DefaultDepth(display.get(), DefaultScreen(display.get()));
    facts.sharedPixels = ServerTakesSegments(display.get());
    // The RESOURCE_MANAGER property of the root window, as the server held it when we connected.
    const char* resources = XResourceManagerString(display.get());
    if (!resources)
        return facts;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database)
        return facts;
    char* type = nullptr;
    XrmValue value {};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        char* end = nullptr;
        const double parsed = std::strtod(value.addr, &end);
        if (end != value.addr && std::isfinite(parsed) && parsed > 0)
            facts.xftDpi = parsed;
    }
    XrmDestroyDatabase(database);
    return facts;
}

std::optional<FrameSize> RequestFrameExtents(int timeoutMs)
{
    const DisplayPtr owned = OpenOwnDisplay();
    Display* display = owned.get();
    if (!display)
        return std::nullopt;
    // Without a window manager nothing frames a window.
    if (SupportingWmWindow(display) == 0)
        return FrameSize {};
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (!RootSupports(display, request))
        return std::nullopt;
    // A window that is never shown: the window manager sets the property it would frame it with.
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(display, probe, PropertyChangeMask);
    XEvent ask {};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = probe;
    ask.xclient.message_type = request;
    ask.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    XFlush(display);

    auto read = [&]() -> std::optional<FrameSize> {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<FrameSize> result;
        if (XGetWindowProperty(display, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                == Success
            && type == XA_CARDINAL && format == 32 && count == 4) {
            const long* v = reinterpret_cast<const long*>(data);
            result = FrameSize {
                static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
        }
        if (data)
            XFree(data);
        return result;
    };
    std::optional<FrameSize> answer = read();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!answer) {
        while (!answer && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == extents)
                answer = read();
        }
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (answer || left.count() <= 0)
            break;
        pollfd fd {ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
    XDestroyWindow(display, probe);
    XFlush(display);
    return answer;
}

std::optional<KeyDetail> KeyOfSystemEvent(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    XEvent event = message.msg.x11.event;
    if (event.type != KeyPress && event.type != KeyRelease)
        return std::nullopt;
    XKeyEvent& key = event.xkey;
    KeyDetail detail;
    detail.press = event.type == KeyPress;
    detail.keycode = static_cast<std::uint16_t>(key.keycode);
    detail.modifiers = static_cast<std::uint16_t>(key.state);
    detail.time = static_cast<std::uint32_t>(key.time);
    // XLookupString applies Shift and Lock to the keysym and gives Latin-1 text, which is
    // what it types for every key it has text for; without an input method, that is all.
    char latin1[16] = {};
    KeySym keysym = NoSymbol;
    const int length = XLookupString(&key, latin1, sizeof latin1 - 1, &keysym, nullptr);
    detail.keysym = static_cast<std::uint32_t>(keysym);
    const auto printable = [](unsigned char c) { return c >= 0x20 && c != 0x7F; };
    if (length == 1 && printable(static_cast<unsigned char>(latin1[0]))) {
        const auto c = static_cast<unsigned char>(latin1[0]);
        detail.text = c < 0x80 ? std::string(1, static_cast<char>(c))
                               : std::string {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (const char* name = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr) {
        detail.text = name;
    }
    return detail;
}

}  // namespace plat::sdl::x11
