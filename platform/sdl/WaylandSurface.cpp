#include "platform/sdl/WaylandSurface.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/WaylandDesktop.h"

namespace plat::sdl::wayland {
namespace {

// Past this many rectangles a buffer's stale area is taken as the whole window.
constexpr std::size_t kMaxStaleRects = 32;
// Buffers a window may have while the compositor holds the others.
constexpr std::size_t kMaxBuffers = 3;

RECT Clipped(const RECT& r, int width, int height)
{
    return RECT {std::clamp<LONG>(r.left, 0, width), std::clamp<LONG>(r.top, 0, height),
        std::clamp<LONG>(r.right, 0, width), std::clamp<LONG>(r.bottom, 0, height)};
}

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

struct Surface::Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    int stride = 0;  // in pixels
    bool held = false;  // by the compositor, from its commit to its release
    bool whole = true;  // every pixel is stale (a new buffer)
    std::vector<RECT> stale;  // what changed since this buffer was last current

    ~Buffer()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (pixels)
            munmap(pixels, bytes);
    }
    void MarkStale(std::span<const RECT> rects)
    {
        if (whole)
            return;
        stale.insert(stale.end(), rects.begin(), rects.end());
        if (stale.size() > kMaxStaleRects) {
            whole = true;
            stale.clear();
        }
    }
};

namespace {

void BufferReleased(void* data, wl_buffer*)
{
    static_cast<Surface::Buffer*>(data)->held = false;
}
const wl_buffer_listener kBufferListener {BufferReleased};

}  // namespace

Surface::Surface(SDL_Window* window, Desktop& desktop, int width, int height, int scale)
    : m_window(window), m_surface(SurfaceOf(window)), m_desktop(desktop), m_width(width), m_height(height),
      m_scale(scale)
{
}

Surface::~Surface()
{
    // Buffers go before SDL destroys the surface; the compositor keeps what it shows meanwhile.
    m_buffers.clear();
    if (m_desktop.Display())
        wl_display_flush(m_desktop.Display());
}

std::unique_ptr<Surface> Surface::Create(SDL_Window* window, Desktop& desktop, int width, int height, int scale)
{
    if (!SurfaceOf(window) || !desktop.Connect(window))
        return nullptr;
    return std::unique_ptr<Surface>(new Surface(window, desktop, width, height, std::max(1, scale)));
}

void Surface::Resize(int width, int height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    m_current = nullptr;
}

Surface::Buffer* Surface::FreeBuffer()
{
    m_desktop.DispatchPending();
    // Buffers of another size (the window was resized) are never used again: they go as the
    // compositor releases them, before each look for a free one (the round trip below may
    // release one).
    const int wantedWidth = (m_width + m_scale - 1) / m_scale * m_scale;
    const std::size_t wantedBytes
        = static_cast<std::size_t>(wantedWidth) * ((m_height + m_scale - 1) / m_scale * m_scale) * 4;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::erase_if(m_buffers, [&](const std::unique_ptr<Buffer>& b) {
            return !b->held && (b->stride != wantedWidth || b->bytes != wantedBytes);
        });
        for (auto& b : m_buffers)
            if (!b->held && b.get() != m_current)
                return b.get();
        // The current buffer itself, once the compositor let go of it (the window unmapped).
        if (m_current && !m_current->held && !m_mapped)
            return m_current;
        if (m_buffers.size() < kMaxBuffers)
            break;
        // Every buffer held: the compositor releases one as it takes the last commit.
        m_desktop.Roundtrip();
    }
    if (m_buffers.size() >= kMaxBuffers + 1)
        return nullptr;
    // A buffer a whole number of scale units in size, as the protocol requires.
    auto b = std::make_unique<Buffer>();
    const int width = (m_width + m_scale - 1) / m_scale * m_scale;
    const int height = (m_height + m_scale - 1) / m_scale * m_scale;
    b->stride = width;
    b->bytes = static_cast<std::size_t>(width) * height * 4;
    const int fd = memfd_create("bingo-window", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (ftruncate(fd, static_cast<off_t>(b->bytes)) != 0) {
        close(fd);
        return nullptr;
    }
    void* map = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    b->pixels = static_cast<std::uint32_t*>(map);
    wl_shm_pool* pool = wl_shm_create_pool(m_desktop.Shm(), fd, static_cast<int32_t>(b->bytes));
    // The pool's own proxy is on our queue (made from wl_shm), and so is the buffer's.
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
    m_buffers.push_back(std::move(b));
    return m_buffers.back().get();
}

bool Surface::Present(display::PixelView pixels, std::span<const RECT> dirty)
{
    if (!pixels.pixels)
        return true;
    Buffer* b = FreeBuffer();
    if (!b)
        return false;
    const int width = std::min(m_width, pixels.width);
    const int height = std::min(m_height, pixels.height);
    const int rows = static_cast<int>(b->bytes / 4 / static_cast<std::size_t>(b->stride));
    auto copy = [&](const RECT& r) {
        const RECT c = Clipped(r, width, height);
        if (Empty(c))
            return;
        for (LONG y = c.top; y < c.bottom; ++y) {
            std::uint32_t* row = b->pixels + static_cast<std::ptrdiff_t>(y) * b->stride;
            std::memcpy(row + c.left, pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride + c.left,
                static_cast<std::size_t>(c.right - c.left) * 4);
            // A window of an odd size on a scaled output: the padding repeats the edge.
            if (c.right == width)
                std::fill(row + width, row + b->stride, row[width - 1]);
        }
        if (c.bottom == height)
            for (int y = height; y < rows; ++y)
                std::memcpy(b->pixels + static_cast<std::ptrdiff_t>(y) * b->stride,
                    b->pixels + static_cast<std::ptrdiff_t>(height - 1) * b->stride,
                    static_cast<std::size_t>(b->stride) * 4);
    };
    if (b->whole) {
        copy(RECT {0, 0, width, height});
    } else {
        for (const RECT& r : b->stale)
            copy(r);
        for (const RECT& r : dirty)
            copy(r);
    }
    b->whole = false;
    b->stale.clear();
    for (auto& other : m_buffers)
        if (other.get() != b)
            other->MarkStale(dirty);
    m_current = b;
    if (m_mapped)
        Commit(*b, dirty);
    return true;
}

void Surface::Commit(Buffer& buffer, std::span<const RECT> damage)
{
    wl_surface_attach(m_surface, buffer.buffer, 0, 0);
    const bool bufferDamage = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_surface)) >= 4;
    for (const RECT& r : damage) {
        const RECT c = Clipped(r, m_width, m_height);
        if (Empty(c))
            continue;
        if (bufferDamage) {
            wl_surface_damage_buffer(m_surface, c.left, c.top, c.right - c.left, c.bottom - c.top);
        } else {
            // In points, rounded outwards.
            const int left = c.left / m_scale, top = c.top / m_scale;
            wl_surface_damage(m_surface, left, top, (c.right + m_scale - 1) / m_scale - left,
                (c.bottom + m_scale - 1) / m_scale - top);
        }
    }
    wl_surface_commit(m_surface);
    buffer.held = true;
    wl_display_flush(m_desktop.Display());
}

void Surface::CommitDecorations()
{
    if (!m_mapped || !m_current)
        return;
    wl_surface_commit(m_surface);
    wl_display_flush(m_desktop.Display());
}

void Surface::Map(SDL_Window* owner, int width, int height)
{
    // Before the first buffer maps it, so that the compositor places the window knowing both:
    // a window whose minimum and maximum sizes are equal is not tiled, nor stretched. Not
    // SDL's size, which is the output's while the window is full screen: the compositor would
    // keep the window at that size when full screen ends.
    SDL_SetWindowMinimumSize(m_window, Points(width), Points(height));
    if (owner)
        SDL_SetWindowModalFor(m_window, owner);
    m_mapped = true;
    wl_surface_set_buffer_scale(m_surface, m_scale);
    if (m_current) {
        const RECT all {0, 0, m_width, m_height};
        Commit(*m_current, std::span(&all, 1));
    }
}

}  // namespace plat::sdl::wayland
