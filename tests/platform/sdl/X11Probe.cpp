#include "tests/platform/sdl/X11Probe.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include <memory>

namespace bingo::test::x11 {
namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr Open()
{
    return DisplayPtr(XOpenDisplay(nullptr));
}

}  // namespace

Xid NativeWindowOf(std::uint32_t sdlWindowId)
{
    SDL_Window* window = SDL_GetWindowFromID(sdlWindowId);
    if (!window)
        return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

bool SendCloseRequest(Xid window)
{
    DisplayPtr d = Open();
    if (!d)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d.get(), window, False, NoEventMask, &event) != 0;
    XSync(d.get(), False);
    return sent;
}

PendingCloseRequest::PendingCloseRequest(Xid window)
{
    Display* d = XOpenDisplay(nullptr);
    m_display = d;
    if (!d)
        return;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    m_sent = XSendEvent(d, window, False, NoEventMask, &event) != 0;
    XFlush(d);
}

PendingCloseRequest::~PendingCloseRequest()
{
    Finish();
}

void PendingCloseRequest::Finish()
{
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
    m_display = nullptr;
}

Xid TransientFor(Xid window)
{
    DisplayPtr d = Open();
    Window owner = 0;
    if (!d || !XGetTransientForHint(d.get(), window, &owner))
        return 0;
    return owner;
}

Xid FocusedWindow()
{
    DisplayPtr d = Open();
    if (!d)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d.get(), &focus, &revert);
    return focus;
}

std::optional<bool> ScreenBlanked()
{
    DisplayPtr d = Open();
    int event = 0, error = 0;
    if (!d || !XScreenSaverQueryExtension(d.get(), &event, &error))
        return std::nullopt;
    XScreenSaverInfo info {};
    if (!XScreenSaverQueryInfo(d.get(), DefaultRootWindow(d.get()), &info))
        return std::nullopt;
    return info.state == ScreenSaverOn;
}

void SetScreenSaverTimeout(int seconds)
{
    if (DisplayPtr d = Open()) {
        XSetScreenSaver(d.get(), seconds, 0, DontPreferBlanking, AllowExposures);
        XSync(d.get(), False);
    }
}

Geometry WindowGeometry(Xid window)
{
    Geometry g;
    DisplayPtr d = Open();
    if (!d)
        return g;
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(d.get(), window, &attributes))
        return g;
    Window child = 0;
    XTranslateCoordinates(d.get(), window, DefaultRootWindow(d.get()), 0, 0, &g.x, &g.y, &child);
    g.width = attributes.width;
    g.height = attributes.height;
    return g;
}

std::vector<std::uint32_t> WindowPixels(Xid window, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    DisplayPtr d = Open();
    if (!d || !window || width <= 0 || height <= 0)
        return pixels;
    XImage* image = XGetImage(
        d.get(), window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

}  // namespace bingo::test::x11
