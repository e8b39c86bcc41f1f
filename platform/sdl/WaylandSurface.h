// A window's pixels on a Wayland desktop: shared-memory buffers of our own (memfd, wl_shm)
// attached to the wl_surface SDL made for the window. SDL's Wayland video has no software
// framebuffer, and its accelerated one draws through GL; here the compositor reads the pixels
// from our buffers, which hold the window whole, so that it repaints from them at will.
//
// The compositor may read a buffer from its commit until it releases it, so a present writes
// into a buffer it holds no longer: the dirty rectangles, and whatever changed since that
// buffer was last current. Two buffers take turns; a third is made only while the compositor
// holds both.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/display/DisplayBackend.h"

struct SDL_Window;
struct wl_buffer;
struct wl_surface;

namespace plat::sdl::wayland {

class Desktop;

class Surface {
public:
    // width x height: the window's pixels; scale: buffer pixels per point (the SDL window is
    // width/scale x height/scale points). nullptr when the window is not on Wayland.
    static std::unique_ptr<Surface> Create(SDL_Window* window, Desktop& desktop, int width, int height, int scale);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Copies the dirty rectangles into a buffer the compositor does not hold, and puts it on
    // the surface while the window is mapped. False when no buffer could be made.
    bool Present(display::PixelView pixels, std::span<const RECT> dirty);
    // After SDL made the window a toplevel (SDL_ShowWindow): its fixed size (width x height
    // pixels, its size as a window even while it is full screen) and its owner go to the
    // compositor, then the last frame, which maps it. owner may be null.
    void Map(SDL_Window* owner, int width, int height);
    // Where the compositor does not decorate, libdecor (inside SDL's event handling) draws the
    // title bar on subsurfaces of the window's surface, whose new state shows only with the
    // window surface's next commit, and SDL, which commits that surface as it draws with GL,
    // does not commit it here: a title bar drawn after the last present stays unseen. Commits
    // the surface as it is, once it has a frame.
    void CommitDecorations();
    // SDL took the buffer off the surface as it hid the window.
    void Unmapped() { m_mapped = false; }
    // The window's pixels are width x height from now on (full screen and back): buffers of
    // the old size go once the compositor lets go of them, and the next present is whole.
    void Resize(int width, int height);

    struct Buffer;

private:
    Surface(SDL_Window* window, Desktop& desktop, int width, int height, int scale);
    Buffer* FreeBuffer();
    // Pixels in points, rounded up: the buffer's padding repeats the edge.
    int Points(int pixels) const { return (pixels + m_scale - 1) / m_scale; }
    void Commit(Buffer& buffer, std::span<const RECT> damage);

    SDL_Window* m_window;
    wl_surface* m_surface;
    Desktop& m_desktop;
    int m_width;
    int m_height;
    int m_scale;
    bool m_mapped = false;
    std::vector<std::unique_ptr<Buffer>> m_buffers;
    Buffer* m_current = nullptr;  // the one holding the last frame
};

}  // namespace plat::sdl::wayland
