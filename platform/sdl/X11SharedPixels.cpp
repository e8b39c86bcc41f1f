// Of the SDL backend, the X11 side's .cpp files alone include X11 headers: see X11Desktop.h.
#include "platform/sdl/X11SharedPixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace plat::sdl::x11 {

struct SegmentLender::State {
    ServerAttach attach = nullptr;
    bool serverTakes = false;
    // SDL's connection, which every segment is attached on; null once the lender is gone.
    Display* display = nullptr;
    // The segment a large window gave back, for the next window of its size.
    std::shared_ptr<Segment> kept;
    std::vector<Segment*> live;  // every segment made and not yet gone, for Find
};

class Segment : public std::enable_shared_from_this<Segment> {
public:
    explicit Segment(std::shared_ptr<SegmentLender::State> lender) : m_lender(std::move(lender))
    {
        m_lender->live.push_back(this);
    }
    ~Segment()
    {
        Display* display = m_lender->display;
        if (attached && display) {
            XShmDetach(display, &info);
            XSync(display, False);
        }
        if (image)
            XDestroyImage(image);  // XShm's own: frees the header alone, not the pixels
        if (gc && display)
            XFreeGC(display, gc);
        if (pixels)
            shmdt(pixels);
        std::erase(m_lender->live, this);
    }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    SegmentLender::State& Lender() const { return *m_lender; }
    std::size_t Bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

    XShmSegmentInfo info {};
    XImage* image = nullptr;
    GC gc = nullptr;
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    VisualID visual = 0;
    int depth = 0;
    bool attached = false;
    bool lent = false;

private:
    std::shared_ptr<SegmentLender::State> m_lender;
};

namespace {

// Segments of this size and more (a full-screen window's, 4 MB) are kept when given back: a new
// one's pages are faulted in as it is drawn, milliseconds for each popup at 4K. Smaller ones
// go at once; they are quick to make again.
constexpr std::size_t kKeptBytes = 4u << 20;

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

struct NativeWindow {
    Display* display = nullptr;
    ::Window window = 0;
};

std::optional<NativeWindow> NativeOf(SDL_Window* window)
{
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return NativeWindow {wm.info.x11.display, wm.info.x11.window};
}

// A loan of a segment: given back to its lender when the window system is done with it.
class Loan final : public display::LentPixels {
public:
    explicit Loan(std::shared_ptr<Segment> segment) : m_segment(std::move(segment)) { m_segment->lent = true; }
    ~Loan() override
    {
        m_segment->lent = false;
        SegmentLender::State& lender = m_segment->Lender();
        // The previous one kept goes (once no window shows it any more).
        if (lender.display && m_segment->Bytes() >= kKeptBytes)
            lender.kept = std::move(m_segment);
    }
    Loan(const Loan&) = delete;
    Loan& operator=(const Loan&) = delete;
    std::uint32_t* Pixels() override { return m_segment->pixels; }

private:
    std::shared_ptr<Segment> m_segment;
};

// A new segment for width x height pixels of the window's visual, attached to the server; null
// when the system or the server gives none (the server's refusal is noted in the lender).
std::shared_ptr<Segment> NewSegment(const std::shared_ptr<SegmentLender::State>& lender, const NativeWindow& native,
    const XWindowAttributes& attributes, int width, int height)
{
    auto segment = std::make_shared<Segment>(lender);
    segment->width = width;
    segment->height = height;
    segment->visual = XVisualIDFromVisual(attributes.visual);
    segment->depth = attributes.depth;
    XShmSegmentInfo& info = segment->info;
    info.shmid = shmget(IPC_PRIVATE, segment->Bytes(), IPC_CREAT | 0600);
    if (info.shmid < 0)
        return nullptr;
    void* attached = shmat(info.shmid, nullptr, 0);
    // Linux lets a segment marked for removal still be attached by the server, by its id.
    shmctl(info.shmid, IPC_RMID, nullptr);
    if (attached == reinterpret_cast<void*>(-1))
        return nullptr;
    segment->pixels = static_cast<std::uint32_t*>(attached);
    info.shmaddr = static_cast<char*>(attached);
    info.readOnly = True;
    segment->image = XShmCreateImage(native.display, attributes.visual, static_cast<unsigned>(attributes.depth),
        ZPixmap, info.shmaddr, &info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The pixels are 0x??RRGGBB native words in packed rows: the image must read them so.
    if (!segment->image || segment->image->bits_per_pixel != 32 || segment->image->bytes_per_line != width * 4
        || segment->image->byte_order != (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst))
        return nullptr;
    if (!lender->attach(native.display, &info)) {
        // A server that refuses one segment refuses them all.
        lender->serverTakes = false;
        return nullptr;
    }
    segment->attached = true;
    segment->gc = XCreateGC(native.display, native.window, 0, nullptr);
    if (!segment->gc)
        return nullptr;
    return segment;
}

}  // namespace

bool ServerTakesSegments(_XDisplay* display)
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

bool AttachToServer(_XDisplay* display, void* info)
{
    return !AttachRefused(display, *static_cast<XShmSegmentInfo*>(info));
}

SegmentLender::SegmentLender(bool serverTakes, ServerAttach attach) : m_state(std::make_shared<State>())
{
    m_state->attach = attach;
    m_state->serverTakes = serverTakes;
}

SegmentLender::~SegmentLender()
{
    m_state->kept.reset();
    m_state->display = nullptr;
}

bool SegmentLender::ServerTakesSegments() const
{
    return m_state->serverTakes;
}

std::unique_ptr<display::LentPixels> SegmentLender::Lend(SDL_Window* window, int width, int height)
{
    State& state = *m_state;
    if (!state.serverTakes || width <= 0 || height <= 0)
        return nullptr;
    const std::optional<NativeWindow> native = NativeOf(window);
    if (!native || !XShmQueryExtension(native->display) || !LocalDisplay(native->display))
        return nullptr;
    state.display = native->display;
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(native->display, native->window, &attributes) || !LaidOutAsThePixels(attributes.visual))
        return nullptr;
    // The segment kept is lent again when no window shows it any more (only the lender holds it).
    // A window of another size means the windows of its size are over (full screen left): it
    // goes.
    if (const std::shared_ptr<Segment>& kept = state.kept; kept && kept.use_count() == 1) {
        if (kept->width == width && kept->height == height && kept->visual == XVisualIDFromVisual(attributes.visual)
            && kept->depth == attributes.depth)
            return std::make_unique<Loan>(std::exchange(state.kept, nullptr));
        state.kept.reset();
    }
    std::shared_ptr<Segment> segment = NewSegment(m_state, *native, attributes, width, height);
    if (!segment)
        return nullptr;
    return std::make_unique<Loan>(std::move(segment));
}

std::shared_ptr<Segment> SegmentLender::Find(const display::PixelView& view) const
{
    if (!view.pixels || view.stride != view.width)
        return nullptr;
    for (Segment* segment : m_state->live)
        if (segment->lent && segment->pixels == view.pixels && segment->width == view.width
            && segment->height == view.height)
            return segment->shared_from_this();
    return nullptr;
}

void Put(Segment& segment, SDL_Window* window, std::span<const SDL_Rect> rects)
{
    Display* display = segment.Lender().display;
    const std::optional<NativeWindow> native = NativeOf(window);
    if (!display || !native || native->display != display)
        return;
    bool put = false;
    for (const SDL_Rect& r : rects) {
        const int left = std::clamp(r.x, 0, segment.width);
        const int top = std::clamp(r.y, 0, segment.height);
        const int right = std::clamp(r.x + r.w, 0, segment.width);
        const int bottom = std::clamp(r.y + r.h, 0, segment.height);
        if (right <= left || bottom <= top)
            continue;
        XShmPutImage(display, native->window, segment.gc, segment.image, left, top, left, top,
            static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), False);
        put = true;
    }
    // The server reads the segment when it handles the request: the round trip makes sure it
    // has, before the program draws the next frame into the same pixels.
    if (put)
        XSync(display, False);
}

}  // namespace plat::sdl::x11
