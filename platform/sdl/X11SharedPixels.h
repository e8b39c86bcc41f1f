// Windows' pixels in System V shared memory segments that the X server reads (MIT-SHM): the
// backend lends each top-level window a segment for its pixels, the window system draws into
// it, and a present asks the server to read the rectangles from there, with no copy in SDL's
// framebuffer and none in the process.
//
// A segment is owner-only and marked for removal as soon as it is attached, so that it goes
// with the last process attached, whatever happens to ours. It stays attached to the server
// from its making to its end, and is kept when a large window gives it back, for the next
// window of the same size: a new one's pages are faulted in a page at a time as it is drawn.
//
// The lender is the one place that knows whether the server takes segments: asked once before
// any window (ServerTakesSegments), and told no for good by the first segment it refuses.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/display/DisplayBackend.h"

struct _XDisplay;  // Xlib's Display, kept out of this header

namespace plat::sdl::x11 {

// Whether the server of display takes the program's own (owner-only) segments for windows of
// its default visual: local, with MIT-SHM, a visual laid out as the pixels are, and an attach
// of a small segment that it accepts. Asked before any window has pixels, so that for a server
// that refuses none are made: each would be a window's worth of memory never used, beside the
// framebuffer SDL then presents from.
bool ServerTakesSegments(_XDisplay* display);

// One segment lent (or kept to be lent again), attached to the server; defined in the .cpp.
class Segment;

// Attaches a segment (info: its XShmSegmentInfo, kept out of this header) to the server
// read-only; false when the server refuses it. A test gives one that refuses.
using ServerAttach = bool (*)(_XDisplay* display, void* info);
bool AttachToServer(_XDisplay* display, void* info);

class SegmentLender {
public:
    // serverTakes: ServerTakesSegments' answer for the display.
    explicit SegmentLender(bool serverTakes, ServerAttach attach = &AttachToServer);
    // Segments still lent or shown are no longer detached from the server (its connection goes
    // with the backend); their memory goes with the last of them.
    ~SegmentLender();
    SegmentLender(const SegmentLender&) = delete;
    SegmentLender& operator=(const SegmentLender&) = delete;

    // Memory for the window's width x height pixels in a segment the server has attached, or
    // null: not on X11, a visual that does not read the pixels as they are, no segment from
    // the system (its limits), or the server refused one (and it is asked no more).
    std::unique_ptr<display::LentPixels> Lend(SDL_Window* window, int width, int height);
    // The segment lent whose memory the view's pixels are, whole; null for any other pixels.
    std::shared_ptr<Segment> Find(const display::PixelView& view) const;
    bool ServerTakesSegments() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// Puts the rectangles of the segment (clipped to it) on the window, and returns once the server
// has read them: the pixels may change again as soon as it returns.
void Put(Segment& segment, SDL_Window* window, std::span<const SDL_Rect> rects);

}  // namespace plat::sdl::x11
