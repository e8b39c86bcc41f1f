// A window's pixels put on the X server's screen from the shared memory segment they are
// drawn in: the server reads the window system's own pixels, with no copy in SDL's
// framebuffer and none in the process.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

struct _XDisplay;  // Xlib's Display, kept out of this header

namespace plat::sdl::x11 {

class SharedImage {
public:
    // Whether the server of display takes the program's own (owner-only) segments for windows
    // of its default visual: local, with MIT-SHM, a visual laid out as the pixels are, and an
    // attach of a small segment that it accepts. Asked once, before any window has pixels, so
    // that for a server that refuses none are made: each would be a window's worth of memory
    // never used, beside the framebuffer SDL then presents from.
    static bool ServerTakesSegments(_XDisplay* display);

    // The segment attached to the X server for putting on the window: pixels (the start of
    // the segment) hold width x height pixels in packed rows. nullptr when the server cannot
    // take it (not X11, no MIT-SHM, a remote display, a visual of another layout, refused).
    static std::unique_ptr<SharedImage> Attach(
        SDL_Window* window, int segment, const std::uint32_t* pixels, int width, int height);
    ~SharedImage();  // detached from the server
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    bool Holds(int segment, const std::uint32_t* pixels) const { return segment == m_segment && pixels == m_pixels; }
    // Puts the rectangles (clipped to the image) on the window, and returns once the server
    // has read them: the pixels may change again as soon as it returns.
    void Put(std::span<const SDL_Rect> rects);

    struct Impl;
    explicit SharedImage(std::unique_ptr<Impl> impl, int segment, const std::uint32_t* pixels);

private:
    std::unique_ptr<Impl> m_impl;
    int m_segment;
    const std::uint32_t* m_pixels;
};

}  // namespace plat::sdl::x11
