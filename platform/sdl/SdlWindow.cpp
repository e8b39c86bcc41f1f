#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace plat::sdl {
namespace {

// The rectangle clipped to a width x height area; empty when nothing of it is inside.
SDL_Rect Clip(const RECT& r, int width, int height)
{
    const int left = std::clamp<int>(r.left, 0, width);
    const int top = std::clamp<int>(r.top, 0, height);
    const int right = std::clamp<int>(r.right, 0, width);
    const int bottom = std::clamp<int>(r.bottom, 0, height);
    return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Both lay a pixel out as 0x??RRGGBB in a native 32-bit word, as the graphics layer does.
bool SameLayoutAsArgb(const SDL_PixelFormat* format)
{
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000 && format->Gmask == 0x0000FF00
        && format->Bmask == 0x000000FF;
}

}  // namespace

void SdlWindow::WindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlWindow::SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

std::unique_ptr<SdlWindow> SdlWindow::Create(const display::WindowDesc& desc, SDL_Window* owner,
                                             std::string* error)
{
    // SDL refuses empty windows; a 1-pixel window shows the same nothing.
    const int width = std::max(1, desc.width);
    const int height = std::max(1, desc.height);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!desc.hasCaption)
        flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* window = SDL_CreateWindow(desc.captionUtf8.c_str(), desc.x, desc.y, width, height, flags);
    if (!window) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    auto result = std::make_unique<SdlWindow>(Key{}, window, owner ? desc.owner : 0, width, height);
    if (!result->m_pixelSurface) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    return result;
}

SdlWindow::SdlWindow(Key, SDL_Window* window, display::WindowId owner, int width, int height)
    : m_window(window)
    , m_id(SDL_GetWindowID(window))
    , m_owner(owner)
    , m_width(width)
    , m_height(height)
    , m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu)
    , m_pixelSurface(SDL_CreateRGBSurfaceWithFormatFrom(m_pixels.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ARGB8888))
{
    if (m_pixelSurface)
        SDL_SetSurfaceBlendMode(m_pixelSurface.get(), SDL_BLENDMODE_NONE);
}

SdlWindow::~SdlWindow() = default;

void SdlWindow::Show(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (visible) {
        SDL_ShowWindow(m_window.get());
        Repaint();
    } else {
        SDL_HideWindow(m_window.get());
    }
}

void SdlWindow::SetCaption(std::string_view utf8)
{
    const std::string text(utf8);
    SDL_SetWindowTitle(m_window.get(), text.c_str());
}

void SdlWindow::SetIcon(display::PixelView argb)
{
    if (!argb.pixels || argb.width <= 0 || argb.height <= 0 || argb.stride < argb.width)
        return;
    // SDL copies the pixels into the desktop's icon property at once; the view is not kept.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> icon(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(argb.pixels), argb.width, argb.height, 32, argb.stride * 4,
        SDL_PIXELFORMAT_ARGB8888));
    if (icon)
        SDL_SetWindowIcon(m_window.get(), icon.get());
}

POINT SdlWindow::Position() const
{
    int x = 0, y = 0;
    SDL_GetWindowPosition(m_window.get(), &x, &y);
    return POINT{x, y};
}

void SdlWindow::Move(int x, int y) { SDL_SetWindowPosition(m_window.get(), x, y); }

void SdlWindow::Present(display::PixelView surface, std::span<const RECT> dirty)
{
    if (!surface.pixels)
        return;
    const int width = std::min(m_width, surface.width);
    const int height = std::min(m_height, surface.height);
    for (const RECT& r : dirty) {
        const SDL_Rect c = Clip(r, width, height);
        for (int y = c.y; y < c.y + c.h; ++y) {
            std::memcpy(&m_pixels[static_cast<std::size_t>(y) * m_width + c.x],
                        surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride + c.x,
                        static_cast<std::size_t>(c.w) * 4);
        }
    }
    if (m_visible)
        PushToScreen(dirty);
}

void SdlWindow::Repaint()
{
    if (!m_visible)
        return;
    const RECT all{0, 0, m_width, m_height};
    PushToScreen(std::span(&all, 1));
}

void SdlWindow::PushToScreen(std::span<const RECT> rects)
{
    SDL_Surface* screen = SDL_GetWindowSurface(m_window.get());
    if (!screen)
        return;
    const bool direct = SameLayoutAsArgb(screen->format) && !SDL_MUSTLOCK(screen);
    std::vector<SDL_Rect> updated;
    updated.reserve(rects.size());
    for (const RECT& r : rects) {
        SDL_Rect c = Clip(r, std::min(m_width, screen->w), std::min(m_height, screen->h));
        if (c.w <= 0 || c.h <= 0)
            continue;
        if (direct) {
            auto* target = static_cast<std::uint8_t*>(screen->pixels);
            for (int y = c.y; y < c.y + c.h; ++y) {
                std::memcpy(target + static_cast<std::ptrdiff_t>(y) * screen->pitch + c.x * 4,
                            &m_pixels[static_cast<std::size_t>(y) * m_width + c.x],
                            static_cast<std::size_t>(c.w) * 4);
            }
        } else {
            SDL_Rect target = c;
            SDL_BlitSurface(m_pixelSurface.get(), &c, screen, &target);
        }
        updated.push_back(c);
    }
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(m_window.get(), updated.data(), static_cast<int>(updated.size()));
}

}  // namespace plat::sdl
