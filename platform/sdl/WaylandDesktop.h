// What SDL cannot do for a Wayland desktop: shared-memory buffers for the program's own pixels,
// the outputs' scale before any window exists, an activation that answers the input it came
// with, and the end of the program when the compositor goes. The objects live on SDL's own
// connection, in an event queue of their own that only this program dispatches, so SDL never
// sees their events and they never see SDL's.
//
// Only the Wayland files include Wayland headers; this one uses plain types.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <SDL_rect.h>

#include "platform/api/Types.h"

struct SDL_Window;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;

namespace plat::sdl::wayland {

// What the outputs said on a short connection of our own, asked before SDL opens any window.
struct OutputInfo {
    int scale = 1;  // the largest integer scale of the outputs (2: two buffer pixels per point)
    int width = 0;  // the first output's size in points (its pixels divided by its scale)
    int height = 0;
};

// nullopt when no compositor answers on WAYLAND_DISPLAY.
std::optional<OutputInfo> ProbeOutputs();

// Where a new window may lie on an output of that area in points, in window pixels. A Wayland
// client is told nothing of the panels and docks the compositor keeps (they are its own
// surfaces): a panel along one edge, as most desktops have, is assumed taken.
RECT UsableArea(const SDL_Rect& points, int scale);

// SDL says the compositor is gone only through an SDL_QUIT; true when that quit (or a failed
// request of ours) means the connection is lost: the program then says so once and ends.
[[noreturn]] void EndOnLostConnection(wl_display* display);
void EndIfConnectionLost(SDL_Window* anyWindow);

// The descriptor of SDL's connection to the compositor; -1 when the window is not on Wayland.
int ConnectionFd(SDL_Window* window);

// The wl_surface SDL made for the window; null when the window is not on Wayland.
wl_surface* SurfaceOf(SDL_Window* window);

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Binds what the program needs on the window's connection, the first time only; false when
    // the window is not on Wayland or the compositor offers no wl_shm.
    bool Connect(SDL_Window* window);

    wl_display* Display() const { return m_display; }
    wl_event_queue* Queue() const { return m_queue; }
    wl_shm* Shm() const { return m_shm; }

    // Dispatches what SDL has read for our objects meanwhile (buffer releases, input serials).
    void DispatchPending();
    // Dispatches our queue until the compositor has answered every request sent before.
    void Roundtrip();

    // Asks the compositor to activate the window; only called while input from the desktop is
    // being delivered, in answer to it (a click on the owner of a modal popup). Nothing is
    // asked for a window that is hidden or has the keyboard already; the request is complete
    // when this returns, so no activation can name a surface destroyed after it.
    void ActivateForInput(SDL_Window* window);

    struct Objects;

private:
    wl_display* m_display = nullptr;
    wl_event_queue* m_queue = nullptr;
    wl_shm* m_shm = nullptr;
    std::unique_ptr<Objects> m_objects;
};

}  // namespace plat::sdl::wayland
