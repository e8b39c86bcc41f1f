// One desktop window of the SDL backend. Presented pixels go straight into SDL's framebuffer
// for the window, which keeps them: the window can be repainted from it whenever the desktop
// asks (exposure), even while the program sleeps and draws nothing, and a hidden window is
// filled there before it is shown, so that it appears with its content.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/display/DisplayBackend.h"

struct SDL_Window;
struct SDL_Surface;

namespace plat::sdl {

class SdlWindow {
public:
    // nullptr, with SDL's reason in *error, when the desktop refuses the window.
    static std::unique_ptr<SdlWindow> Create(const display::WindowDesc& desc, SDL_Window* owner, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Native() const { return m_window.get(); }
    display::WindowId Id() const { return m_id; }
    display::WindowId Owner() const { return m_owner; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Visible() const { return m_visible; }

    void Show(bool visible);
    void SetCaption(std::string_view utf8);
    void SetIcon(display::PixelView argb);
    POINT Position() const;
    void Move(int x, int y);

    // Copies the dirty rectangles of surface into the framebuffer and, while the window is
    // shown, puts them on the screen.
    void Present(display::PixelView surface, std::span<const RECT> dirty);
    // Puts the whole framebuffer on the screen again.
    void Repaint();
    // The desktop resized the window behind our back: SDL made a new framebuffer, and what
    // was presented is gone until the whole window is presented again.
    void FramebufferLost() { m_framebufferLost = true; }
    bool NeedsWholePresent() const { return m_framebufferLost; }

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

    // Puts the clipped rectangles of the framebuffer on the screen.
    void PushToScreen(SDL_Surface& screen, std::span<const RECT> rects);

    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    display::WindowId m_id = 0;
    display::WindowId m_owner = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_visible = false;
    bool m_framebufferLost = false;
};

}  // namespace plat::sdl
