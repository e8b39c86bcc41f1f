// A device context: where drawing lands and with what state.
//
// Drawing takes logical coordinates; a point (x, y) lands on the target surface at
// (x + origin.x, y + origin.y). What may be touched is the DC's base clip (a window's visible
// client area, or a memory DC's whole bitmap), narrowed by a region selected with
// SelectClipRgn, and always by the target's bounds. Each operation adds what it actually
// touched to the target's damage.
//
// A memory DC draws on the surface of the bitmap selected into it (a 1 x 1 bitmap of its own
// until another is selected). A window or paint DC draws on a surface the window system owns
// and keeps alive for the DC's lifetime; they differ only in their clip.
#pragma once

#include <optional>

#include "platform/api/Gdi.h"
#include "platform/api/Types.h"
#include "platform/graphics/GdiObject.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

namespace plat::gfx {

class DeviceContext final : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::DC;
    enum class Type { Memory, Surface, Screen };

    DeviceContext(Type type, Surface* target, POINT origin, Region baseClip);
    ~DeviceContext() override;

    Type GetType() const { return m_type; }

    // The surface drawing lands on; null when there is none (an empty bitmap).
    Surface* Target() { return m_type == Type::Memory ? m_bitmapSurface : m_surface; }
    POINT Origin() const { return m_origin; }
    // The clip in target coordinates: base clip, selected clip region and target bounds.
    Region EffectiveClip();
    // The clip as one rectangle (target coordinates) when it is one, for the copies that
    // need no region arithmetic; false when the clip has several rectangles.
    bool SimpleClip(RECT& out)
    {
        // A memory DC without a selected clip region, the common case, is clipped by its bitmap.
        if (m_type == Type::Memory && !m_userClip && m_bitmapSurface) {
            out = m_bitmapSurface->Bounds();
            return true;
        }
        return ComputeSimpleClip(out);
    }
    // Base clip only (target coordinates).
    const Region& BaseClip() const { return m_baseClip; }
    void SetBaseClip(const Region& clip) { m_baseClip = clip; }
    // The selected clip region in target coordinates; nullopt when none is selected.
    const std::optional<Region>& UserClip() const { return m_userClip; }
    void SetUserClip(std::optional<Region> clip) { m_userClip = std::move(clip); }

    // Logical rectangle -> target coordinates.
    RECT ToTarget(const RECT& r) const
    {
        return RECT {r.left + m_origin.x, r.top + m_origin.y, r.right + m_origin.x, r.bottom + m_origin.y};
    }

    HBITMAP SelectedBitmap() const { return m_bitmap; }
    HFONT SelectedFont() const { return m_font; }
    HBRUSH SelectedBrush() const { return m_brush; }
    // Each returns the previous selection. Selecting a bitmap into a non-memory DC fails (NULL).
    HBITMAP SelectBitmap(HBITMAP bitmap);
    HFONT SelectFont(HFONT font)
    {
        HFONT old = m_font;
        m_font = font;
        return old;
    }
    HBRUSH SelectBrush(HBRUSH brush)
    {
        HBRUSH old = m_brush;
        m_brush = brush;
        return old;
    }

    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;

private:
    bool ComputeSimpleClip(RECT& out);

    Type m_type;
    Surface* m_surface;  // Surface/Screen DCs: not owned
    POINT m_origin;
    Region m_baseClip;  // Surface/Screen DCs; a memory DC's base clip is its bitmap
    std::optional<Region> m_userClip;
    HBITMAP m_bitmap = nullptr;
    // The selected bitmap's surface: a selected bitmap is not deleted, so it stays valid.
    Surface* m_bitmapSurface = nullptr;
    HBITMAP m_defaultBitmap = nullptr;  // owned by a memory DC, freed with it
    HFONT m_font = nullptr;
    HBRUSH m_brush = nullptr;
};

// The DC behind a handle, or null. For the text code: target, origin, clip, font, colours.
DeviceContext* DCFromHandle(HDC dc);

// A window or paint DC over a surface the caller keeps alive until DeleteDC. The clip is in
// target (surface) coordinates; origin is where logical (0, 0) lands on the surface.
HDC CreateSurfaceDC(Surface& target, POINT origin, const Region& clip);
// Replaces the base clip (target coordinates) of a DC made by CreateSurfaceDC.
void SetSurfaceDCClip(HDC dc, const Region& clip);

// The window system supplies window DCs: GetDC/GetWindowDC/ReleaseDC with a real window go
// to the installed provider. Without one they return NULL / 0. A NULL window means the screen.
struct WindowDCProvider {
    virtual ~WindowDCProvider() = default;
    virtual HDC GetDC(HWND window, bool wholeWindow) = 0;
    virtual int ReleaseDC(HWND window, HDC dc) = 0;
};
void SetWindowDCProvider(WindowDCProvider* provider);

}  // namespace plat::gfx
