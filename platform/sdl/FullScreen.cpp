// A window over the whole screen, for a projector. Where a desktop manages the windows (a
// window manager on X11, every Wayland compositor), SDL asks it for full screen: no frame,
// above panels and docks, and the desktop gives the window back its place when it ends. An X
// server without a window manager acts on no such request (SDL would only believe the window
// had grown), and there a program places its windows itself: the window is moved and sized
// to cover the screen, and back.
#include <SDL.h>

#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WaylandSurface.h"
#include "platform/sdl/X11Desktop.h"

namespace plat::sdl {

void SdlWindow::SetFullScreen(bool on, const RECT& screen)
{
    if (on == m_windowed.has_value())
        return;
    SDL_Window* window = m_window.get();
    const bool placedHere = x11::WithoutWindowManager(window);
    RECT place = screen;
    if (on) {
        const POINT at = Position();
        m_windowed = RECT {at.x, at.y, at.x + m_width, at.y + m_height};
    } else {
        place = *m_windowed;
        m_windowed.reset();
        // The size it leaves at may differ from the one it entered at (the DPI changed): SDL,
        // which still takes it for full screen, keeps the size for when full screen ends.
        if (!placedHere)
            SDL_SetWindowSize(window, (place.right - place.left) / m_scale, (place.bottom - place.top) / m_scale);
    }
    m_width = std::max<int>(1, place.right - place.left);
    m_height = std::max<int>(1, place.bottom - place.top);
    if (placedHere) {
        SDL_SetWindowSize(window, m_width, m_height);
        SDL_SetWindowPosition(window, place.left, place.top);
        if (on && m_visible)
            SDL_RaiseWindow(window);
    } else {
        // SDL would minimise a full-screen window that loses the keyboard, as each popup takes
        // it: the room would see the desktop instead of the number.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (m_wayland)
        m_wayland->Resize(m_width, m_height);
    // SDL's framebuffer, if any, was for the old size: the next present must be whole.
    m_framebufferLost = true;
}

}  // namespace plat::sdl

namespace plat::sdl {

void SdlWindow::Resize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_windowed) {
        m_windowed->right = m_windowed->left + width;
        m_windowed->bottom = m_windowed->top + height;
        return;
    }
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    SDL_SetWindowSize(m_window.get(), width / m_scale, height / m_scale);
    if (m_wayland)
        m_wayland->Resize(m_width, m_height);
    m_framebufferLost = true;
}

}  // namespace plat::sdl
