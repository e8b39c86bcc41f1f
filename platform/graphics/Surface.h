// A 32-bit pixel buffer that device contexts draw on: a bitmap's pixels, or a window's client
// area. Pixels are 0xAARRGGBB in native byte order (pixman's a8r8g8b8). Opaque surfaces, which
// are all of them except icon images, keep alpha 0xFF in every pixel: every drawing operation
// writes opaque pixels, so a consumer may read the buffer as ARGB or ignore the top byte.
//
// The surface keeps its damage: every drawing operation made through a DC adds the area it
// clipped to, and the window system takes it when it presents.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/api/Types.h"
#include "platform/display/DisplayBackend.h"
#include "platform/graphics/Region.h"

namespace plat::gfx {

class Surface {
public:
    // width x height opaque black pixels (or transparent black when alpha is asked for).
    // Sizes below 1 give an empty surface with no pixels that every operation leaves alone.
    Surface(int width, int height, bool alpha = false);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_width; }  // in pixels: rows are packed
    bool HasAlpha() const { return m_alpha; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    RECT Bounds() const { return RECT{0, 0, m_width, m_height}; }

    std::uint32_t* Pixels() { return m_pixels.get(); }
    const std::uint32_t* Pixels() const { return m_pixels.get(); }
    std::uint32_t Pixel(int x, int y) const;  // 0 outside the surface
    plat::display::PixelView View() const;

    // Fills with 0xAARRGGBB, clipped to the surface, and adds the area to the damage.
    void Fill(std::uint32_t argb);
    void Fill(const RECT& rect, std::uint32_t argb);

    void AddDamage(const RECT& rect);
    void AddDamage(const Region& region);
    const Region& Damage() const { return m_damage; }
    // Returns the damage since the last call and clears it.
    Region TakeDamage();

    // The pixman_image_t over the pixels (null for an empty surface), for graphics code.
    void* NativeImage() const { return m_image; }

private:
    void Release();

    int m_width = 0;
    int m_height = 0;
    bool m_alpha = false;
    std::unique_ptr<std::uint32_t[]> m_pixels;
    void* m_image = nullptr;  // pixman_image_t*, owned; refers to m_pixels
    Region m_damage;
};

// 0xFF000000 | the colour's red, green and blue.
constexpr std::uint32_t ArgbFromColorref(COLORREF c)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorrefFromArgb(std::uint32_t p)
{
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

}  // namespace plat::gfx
