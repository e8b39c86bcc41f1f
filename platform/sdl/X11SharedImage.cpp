#include "platform/sdl/X11SharedImage.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace plat::sdl::x11 {
namespace {

// Whether the request just made and synced raised an X error. Xlib calls the handler from
// inside XSync, on this thread.
bool g_attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

// MIT-SHM needs the server on this machine: a display reached over the network cannot see
// our segment (and may still claim the extension).
bool LocalDisplay(Display* display)
{
    const char* name = DisplayString(display);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// The pixels are 0x??RRGGBB native words: a visual with these masks reads them as they are.
bool LaidOutAsThePixels(const Visual* visual)
{
    return visual && visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

// Whether attaching the segment raised an X error; the request is synced either way.
bool AttachRefused(Display* display, XShmSegmentInfo& info)
{
    XSync(display, False);
    g_attachFailed = false;
    const auto previous = XSetErrorHandler(NoteAttachError);
    const bool sent = XShmAttach(display, &info);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !sent || g_attachFailed;
}

}  // namespace

bool SharedImage::ServerTakesSegments(_XDisplay* display)
{
    if (!display || !XShmQueryExtension(display) || !LocalDisplay(display))
        return false;
    const int screen = DefaultScreen(display);
    if (!LaidOutAsThePixels(DefaultVisual(display, screen)) || DefaultDepth(display, screen) < 24)
        return false;
    XShmSegmentInfo info {};
    info.shmid = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (info.shmid < 0)
        return false;
    info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (info.shmaddr == reinterpret_cast<char*>(-1))
        return false;
    info.readOnly = True;
    const bool taken = !AttachRefused(display, info);
    if (taken) {
        XShmDetach(display, &info);
        XSync(display, False);
    }
    shmdt(info.shmaddr);
    return taken;
}

struct SharedImage::Impl {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo info {};
    bool attached = false;

    ~Impl()
    {
        if (attached) {
            XShmDetach(display, &info);
            XSync(display, False);
        }
        if (image) {
            image->data = nullptr;  // the window system's pixels, not Xlib's to free
            XDestroyImage(image);
        }
        if (gc)
            XFreeGC(display, gc);
    }
};

SharedImage::SharedImage(std::unique_ptr<Impl> impl, int segment, const std::uint32_t* pixels)
    : m_impl(std::move(impl)), m_segment(segment), m_pixels(pixels)
{
}

SharedImage::~SharedImage() = default;

std::unique_ptr<SharedImage> SharedImage::Attach(
    SDL_Window* window, int segment, const std::uint32_t* pixels, int width, int height)
{
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || segment < 0 || !pixels || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = wm.info.x11.display;
    impl->window = wm.info.x11.window;
    Display* display = impl->display;
    if (!XShmQueryExtension(display) || !LocalDisplay(display))
        return nullptr;
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, impl->window, &attributes) || !attributes.visual)
        return nullptr;
    if (!LaidOutAsThePixels(attributes.visual))
        return nullptr;
    impl->info.shmid = segment;
    impl->info.shmaddr = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
    impl->info.readOnly = True;
    impl->image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
        impl->info.shmaddr, &impl->info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The pixels are 0x??RRGGBB native words in packed rows: the image must read them so.
    if (!impl->image || impl->image->bits_per_pixel != 32 || impl->image->bytes_per_line != width * 4
        || impl->image->byte_order != (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst))
        return nullptr;
    impl->image->data = impl->info.shmaddr;

    if (AttachRefused(display, impl->info))
        return nullptr;
    impl->attached = true;
    impl->gc = XCreateGC(display, impl->window, 0, nullptr);
    if (!impl->gc)
        return nullptr;
    return std::make_unique<SharedImage>(std::move(impl), segment, pixels);
}

void SharedImage::Put(std::span<const SDL_Rect> rects)
{
    Impl& i = *m_impl;
    bool put = false;
    for (const SDL_Rect& r : rects) {
        const int left = std::clamp(r.x, 0, i.image->width);
        const int top = std::clamp(r.y, 0, i.image->height);
        const int right = std::clamp(r.x + r.w, 0, i.image->width);
        const int bottom = std::clamp(r.y + r.h, 0, i.image->height);
        if (right <= left || bottom <= top)
            continue;
        XShmPutImage(i.display, i.window, i.gc, i.image, left, top, left, top, static_cast<unsigned>(right - left),
            static_cast<unsigned>(bottom - top), False);
        put = true;
    }
    // The server reads the segment when it handles the request: the round trip makes sure it
    // has, before the program draws the next frame into the same pixels.
    if (put)
        XSync(i.display, False);
}

}  // namespace plat::sdl::x11
