#include "platform/sdl/SdlWindow.h"

#include "platform/sdl/X11Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat::sdl {
namespace {

// The rectangle clipped to a width x height area; empty when nothing of it is inside.
SDL_Rect Clip(const RECT& r, int width, int height)
{
    const int left = std::clamp<int>(r.left, 0, width);
    const int top = std::clamp<int>(r.top, 0, height);
    const int right = std::clamp<int>(r.right, 0, width);
    const int bottom = std::clamp<int>(r.bottom, 0, height);
    return SDL_Rect {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Both lay a pixel out as 0x??RRGGBB in a native 32-bit word, as the graphics layer does.
bool SameLayoutAsArgb(const SDL_PixelFormat* format)
{
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000 && format->Gmask == 0x0000FF00
        && format->Bmask == 0x000000FF;
}

}  // namespace

void SdlWindow::WindowDeleter::operator()(SDL_Window* window) const
{
    SDL_DestroyWindow(window);
}
void SdlWindow::SurfaceDeleter::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const display::WindowDesc& desc, SDL_Window* owner, bool lentSegments,
    std::string* error, wayland::Desktop* wayland, int scale)
{
    // SDL refuses empty windows; a 1-pixel window shows the same nothing.
    const int width = std::max(1, desc.width);
    const int height = std::max(1, desc.height);
    scale = wayland ? std::max(1, scale) : 1;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!desc.hasCaption)
        flags |= SDL_WINDOW_BORDERLESS;
    // SDL then sets the surface's buffer scale to the output's, as our buffers have it.
    if (scale > 1)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(desc.captionUtf8.c_str(), desc.x / scale, desc.y / scale,
        (width + scale - 1) / scale, (height + scale - 1) / scale, flags);
    if (!window) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    auto result = std::make_unique<SdlWindow>(Key {}, window, owner ? desc.owner : 0, width, height);
    if (wayland) {
        result->m_scale = scale;
        result->m_ownerNative = owner;
        result->m_wayland = wayland::Surface::Create(window, *wayland, width, height, scale);
        if (!result->m_wayland) {
            if (error)
                *error = "the compositor offers no shared memory for its windows";
            return nullptr;
        }
        return result;
    }
    // Without lent segments the framebuffer now, so that a refusal is said where the window is
    // made, not lost at its first present.
    if (!lentSegments && !result->Framebuffer()) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    return result;
}

SdlWindow::SdlWindow(Key, SDL_Window* window, display::WindowId owner, int width, int height)
    : m_window(window), m_id(SDL_GetWindowID(window)), m_owner(owner), m_width(width), m_height(height)
{
}

SDL_Surface* SdlWindow::Framebuffer()
{
    SDL_Surface* screen = SDL_GetWindowSurface(m_window.get());
    m_hasFramebuffer = m_hasFramebuffer || screen;
    return screen;
}

SdlWindow::~SdlWindow() = default;

void SdlWindow::Show(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (visible) {
        // SDL returns once the window is mapped, so the repaint shows it with its content at
        // once; the mapping's Expose, handled later, would put every pixel a second time.
        SDL_ShowWindow(m_window.get());
        if (m_wayland) {
            // A window shown full screen is fixed at the size it comes back to.
            const int width = m_windowed ? m_windowed->right - m_windowed->left : m_width;
            const int height = m_windowed ? m_windowed->bottom - m_windowed->top : m_height;
            m_wayland->Map(m_ownerNative, width, height);
        }
        Repaint();
        m_staleExpose = ExposeQueued();
    } else {
        SDL_HideWindow(m_window.get());
        if (m_wayland)
            m_wayland->Unmapped();
    }
}

void SdlWindow::CommitDecorations()
{
    if (m_wayland)
        m_wayland->CommitDecorations();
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
    std::unique_ptr<SDL_Surface, SurfaceDeleter> icon(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.pixels), argb.width, argb.height, 32,
            argb.stride * 4, SDL_PIXELFORMAT_ARGB8888));
    if (icon)
        SDL_SetWindowIcon(m_window.get(), icon.get());
}

POINT SdlWindow::Position() const
{
    int x = 0, y = 0;
    SDL_GetWindowPosition(m_window.get(), &x, &y);
    return POINT {x, y};
}

void SdlWindow::Move(int x, int y)
{
    SDL_SetWindowPosition(m_window.get(), x, y);
}

SdlWindow::Presented SdlWindow::Present(
    display::PixelView surface, std::span<const RECT> dirty, std::shared_ptr<x11::Segment> segment)
{
    if (!surface.pixels)
        return Presented::Copied;
    if (m_wayland)
        return m_wayland->Present(surface, dirty) ? Presented::Copied : Presented::Failed;
    m_segment = std::move(segment);
    if (m_segment) {
        if (m_visible && !m_exposeDue)
            x11::Put(*m_segment, m_window.get(),
                ClipAll(dirty, std::min(m_width, surface.width), std::min(m_height, surface.height)));
        return Presented::Shared;
    }
    SDL_Surface* screen = Framebuffer();
    if (!screen)
        return Presented::Failed;
    const int width = std::min({m_width, surface.width, screen->w});
    const int height = std::min({m_height, surface.height, screen->h});
    const bool whole = dirty.size() == 1 && dirty[0].left <= 0 && dirty[0].top <= 0 && dirty[0].right >= width
        && dirty[0].bottom >= height;
    if (whole)
        m_framebufferLost = false;
    const bool direct = SameLayoutAsArgb(screen->format) && !SDL_MUSTLOCK(screen);
    std::unique_ptr<SDL_Surface, SurfaceDeleter> source;
    if (!direct) {
        // SDL converts on the way: a surface over the caller's pixels, read only.
        source.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(surface.pixels), surface.width,
            surface.height, 32, surface.stride * 4, SDL_PIXELFORMAT_ARGB8888));
        if (!source)
            return Presented::Copied;  // out of memory for a header: this frame is lost, the next may not be
        SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
    }
    auto* target = static_cast<std::uint8_t*>(screen->pixels);
    for (const RECT& r : dirty) {
        SDL_Rect c = Clip(r, width, height);
        if (c.w <= 0 || c.h <= 0)
            continue;
        if (direct) {
            for (int y = c.y; y < c.y + c.h; ++y)
                std::memcpy(target + static_cast<std::ptrdiff_t>(y) * screen->pitch + c.x * 4,
                    surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride + c.x,
                    static_cast<std::size_t>(c.w) * 4);
        } else {
            SDL_Rect to = c;
            SDL_BlitSurface(source.get(), &c, screen, &to);
        }
    }
    if (m_visible && !m_exposeDue)
        PushToScreen(*screen, dirty);
    return Presented::Copied;
}

bool SdlWindow::ExposeQueued()
{
    if (!x11::Sync(m_window.get()))
        return false;
    SDL_PumpEvents();
    std::vector<SDL_Event> events(64);
    const int n = SDL_PeepEvents(
        events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (events[i].window.windowID == m_id && events[i].window.event == SDL_WINDOWEVENT_EXPOSED)
            return true;
    return false;
}

void SdlWindow::Repaint()
{
    m_exposeDue = false;
    // The compositor keeps the buffer it was given and repaints from it by itself.
    if (!m_visible || m_wayland)
        return;
    const RECT all {0, 0, m_width, m_height};
    if (m_segment) {
        x11::Put(*m_segment, m_window.get(), ClipAll(std::span(&all, 1), m_width, m_height));
        return;
    }
    // A window never presented has nothing to repaint from; its first present shows it.
    if (!m_hasFramebuffer)
        return;
    if (SDL_Surface* screen = Framebuffer())
        PushToScreen(*screen, std::span(&all, 1));
}

std::span<const SDL_Rect> SdlWindow::ClipAll(std::span<const RECT> rects, int width, int height)
{
    m_clipped.clear();
    for (const RECT& r : rects) {
        const SDL_Rect c = Clip(r, width, height);
        if (c.w > 0 && c.h > 0)
            m_clipped.push_back(c);
    }
    return m_clipped;
}

void SdlWindow::PushToScreen(SDL_Surface& screen, std::span<const RECT> rects)
{
    const std::span<const SDL_Rect> updated = ClipAll(rects, std::min(m_width, screen.w), std::min(m_height, screen.h));
    if (!updated.empty())
        SDL_UpdateWindowSurfaceRects(m_window.get(), updated.data(), static_cast<int>(updated.size()));
}

}  // namespace plat::sdl
