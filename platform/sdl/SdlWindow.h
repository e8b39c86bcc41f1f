// One desktop window of the SDL backend. Pixels in a shared segment the backend lent are put on
// the screen from there (X11 with MIT-SHM, X11SharedPixels.h): the X server reads the window
// system's own pixels, and repaints from them whenever the desktop asks. Other pixels go into
// SDL's framebuffer for the window, made when first needed, which keeps them for the same
// repaints; on Wayland, into buffers of our own on SDL's surface (WaylandSurface.h). Either way
// the window can be repainted while the program sleeps and draws nothing, and a hidden window
// has its pixels before it is shown, so that it appears with its content.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/sdl/WaylandSurface.h"
#include "platform/sdl/X11SharedPixels.h"

struct SDL_Window;
struct SDL_Surface;

namespace plat::sdl {

class SdlWindow {
public:
    // nullptr, with SDL's reason in *error, when the desktop refuses the window. With
    // lentSegments the window expects its pixels in a segment the backend lends it, and SDL's
    // framebuffer is made only if a present brings other pixels. With a Wayland desktop the
    // pixels go into buffers of our own, scale buffer pixels to a point.
    static std::unique_ptr<SdlWindow> Create(const display::WindowDesc& desc, SDL_Window* owner, bool lentSegments,
        std::string* error, wayland::Desktop* wayland = nullptr, int scale = 1);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Native() const { return m_window.get(); }
    display::WindowId Id() const { return m_id; }
    display::WindowId Owner() const { return m_owner; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Visible() const { return m_visible; }
    int Scale() const { return m_scale; }  // window pixels per point of SDL's coordinates

    void Show(bool visible);
    void SetCaption(std::string_view utf8);
    void SetIcon(display::PixelView argb);
    POINT Position() const;
    void Move(int x, int y);
    // Covers the screen (FullScreen.cpp), or gives the window back its place and size.
    void SetFullScreen(bool on, const RECT& screen);
    // A client area of width x height in place, or, while full screen, when it ends.
    void Resize(int width, int height);

    enum class Presented {
        Shared,  // from the shared segment
        Copied,  // through SDL's framebuffer
        Failed,  // SDL has no framebuffer for the window (its reason in SDL_GetError)
    };
    // Puts the dirty rectangles of surface on the screen while the window is shown: from the
    // segment when the pixels are one the backend lent (segment), and otherwise copied into the
    // framebuffer.
    Presented Present(display::PixelView surface, std::span<const RECT> dirty, std::shared_ptr<x11::Segment> segment);
    // Puts the whole window on the screen again, from its shared segment or SDL's framebuffer.
    void Repaint();
    // What SDL changed of the window's decorations, on the screen (Wayland).
    void CommitDecorations();
    // The desktop resized the window behind our back: SDL made a new framebuffer, and what
    // was presented is gone until the whole window is presented again.
    void FramebufferLost() { m_framebufferLost = true; }
    bool NeedsWholePresent() const { return m_framebufferLost && !m_segment; }
    // The desktop will ask for the whole window (an Expose is on its way, for the area a popup
    // covered): until it does, presents keep their pixels without putting them, so that each
    // pixel reaches the screen once, with that repaint.
    void AwaitExpose() { m_exposeDue = m_visible; }
    // An Expose arrived; true when it asks for what was put since it was sent (the window's
    // showing put it whole), which is not put again.
    bool ExposeArrived()
    {
        m_exposeDue = false;
        return std::exchange(m_staleExpose, false);
    }
    // Once the X server has handled every request so far: whether an Expose for the window
    // waits in SDL's queue. False off X11.
    bool ExposeQueued();

    // Only Create makes windows; the key keeps the constructor to it while make_unique can reach it.
    class Key {
        friend class SdlWindow;
        Key() = default;
    };
    SdlWindow(Key, SDL_Window* window, display::WindowId owner, int width, int height);

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };

    // SDL's framebuffer for the window, made on first use; null when SDL has none.
    SDL_Surface* Framebuffer();
    // Puts the clipped rectangles of the framebuffer on the screen.
    void PushToScreen(SDL_Surface& screen, std::span<const RECT> rects);
    // The rectangles clipped to width x height, empty ones left out; valid until the next call.
    std::span<const SDL_Rect> ClipAll(std::span<const RECT> rects, int width, int height);

    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    display::WindowId m_id = 0;
    display::WindowId m_owner = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_visible = false;
    bool m_framebufferLost = false;
    bool m_exposeDue = false;
    bool m_staleExpose = false;
    bool m_hasFramebuffer = false;  // SDL's framebuffer was made
    // The segment last presented, which the X server repaints from; null while the window's
    // pixels go through SDL's framebuffer. Held until the next present or the window's end, so
    // that it is lent to no other window meanwhile.
    std::shared_ptr<x11::Segment> m_segment;
    // On Wayland, the buffers the window's pixels go into; declared after the window likewise.
    std::unique_ptr<wayland::Surface> m_wayland;
    SDL_Window* m_ownerNative = nullptr;  // the popup's owner, for the compositor as it maps
    int m_scale = 1;
    std::vector<SDL_Rect> m_clipped;  // ClipAll's, kept: no allocation per present
    // While full screen: the client area's place and size in a window.
    std::optional<RECT> m_windowed;
};

}  // namespace plat::sdl
