// A 32-bit pixel buffer that device contexts draw on: a bitmap's pixels, or a window's client
// area. Pixels are 0xAARRGGBB in native byte order (pixman's a8r8g8b8). Opaque surfaces, which
// are all of them except icon images, keep alpha 0xFF in every pixel: every drawing operation
// writes opaque pixels, so a consumer may read the buffer as ARGB or ignore the top byte.
//
// A new surface, and one just filled from some row to the bottom across its whole width, holds
// those rows as one colour that is written to memory only when something needs them: the
// dialogs fill every new frame bitmap and then cover it with copies of a tile, and writing the
// colour first costs more than the copies themselves. Copies that go on left to right along a
// band of rows and then down the surface write their pixels straight over the unwritten ones.
// Pixels(), View() and NativeImage() hand out the buffer with every pixel in place. A Fill of
// whole rows to the bottom leaves its colour unwritten again, so code that keeps a pointer
// across a Fill takes it anew afterwards.
//
// The surface keeps its damage: every drawing operation made through a DC adds the area it
// clipped to, and the window system takes it when it presents.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/api/Types.h"
#include "platform/display/DisplayBackend.h"
#include "platform/graphics/Region.h"

namespace plat::gfx {

// Frees a surface's pixels. Large buffers are mapped from the kernel and given back to it when
// freed, so that the surfaces of a closed popup do not stay with the process as free heap.
// Lent pixels are the lender's: the surface gives back the loan instead.
struct SurfacePixelsFree {
    std::size_t count = 0;
    bool lent = false;
    void operator()(std::uint32_t* pixels) const;
};

class Surface {
public:
    // width x height opaque black pixels (or transparent black when alpha is asked for).
    // Sizes below 1 give an empty surface with no pixels that every operation leaves alone.
    explicit Surface(int width, int height, bool alpha = false);
    // width x height opaque black pixels in memory a display backend lent for them (a top-level
    // window's), held until the surface goes; in memory of its own when memory is null.
    Surface(int width, int height, std::unique_ptr<display::LentPixels> memory);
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
    RECT Bounds() const { return RECT {0, 0, m_width, m_height}; }

    std::uint32_t* Pixels() { return RowsUpTo(m_height); }
    const std::uint32_t* Pixels() const
    {
        WriteRows(m_height);
        return m_pixels.get();
    }
    // The buffer with rows 0 to bottom - 1 in place, for drawing that reads and writes no row
    // below them.
    std::uint32_t* RowsUpTo(int bottom)
    {
        if (bottom > m_readyRows)
            WriteRows(bottom);
        return m_pixels.get();
    }
    // The buffer for drawing that writes every pixel of r (non-empty, inside the surface) and
    // reads nothing of this surface: the rows above r are in place, the pixels of r are left
    // as they happen to be.
    std::uint32_t* PixelsToOverwrite(const RECT& r)
    {
        if (r.bottom > m_readyRows)
            PrepareOverwrite(r);
        return m_pixels.get();
    }
    std::uint32_t Pixel(int x, int y) const;  // 0 outside the surface
    plat::display::PixelView View() const;

    // Fills with 0xAARRGGBB, clipped to the surface, and adds the area to the damage.
    void Fill(std::uint32_t argb);
    void Fill(const RECT& rect, std::uint32_t argb);

    void AddDamage(const RECT& rect)
    {
        if (!m_damageWhole)
            AddPartialDamage(rect);
    }
    void AddDamage(const Region& region);
    const Region& Damage() const;
    // Returns the damage since the last call and clears it.
    Region TakeDamage();

    // The pixman_image_t over the pixels (null for an empty surface), for graphics code.
    void* NativeImage() const;

private:
    void Release();
    void WriteRows(int bottom) const;
    void PrepareOverwrite(const RECT& r);
    void MergeDamage() const;
    void AddPartialDamage(const RECT& rect);
    void CheckRows() const;  // stops the program at broken row bookkeeping (PLAT_VERIFY)

    int m_width = 0;
    int m_height = 0;
    bool m_alpha = false;
    std::unique_ptr<std::uint32_t[], SurfacePixelsFree> m_pixels;
    std::unique_ptr<display::LentPixels> m_lent;  // where m_pixels lie, when they were lent
    void* m_image = nullptr;  // pixman_image_t*, owned; refers to m_pixels
    // Rows above m_readyRows hold their pixels. Below them lies the band being overwritten,
    // down to m_bandBottom, whose columns left of m_bandRight hold their pixels (the band is
    // empty when m_bandBottom == m_readyRows, and m_bandRight is then 0). Every other pixel is
    // m_restColour, not yet written to memory.
    mutable int m_readyRows = 0;
    mutable int m_bandBottom = 0;
    mutable int m_bandRight = 0;
    std::uint32_t m_restColour = 0;
    // Damage rectangles are collected as they come and merged into the region when it is
    // asked for: one merge of many rectangles costs far less than a region union per copy.
    mutable Region m_damage;
    mutable std::vector<RECT> m_pendingDamage;
    bool m_damageWhole = false;  // m_damage is the whole surface: more damage adds nothing
};

// 0xFF000000 | the colour's red, green and blue.
constexpr std::uint32_t ArgbFromColorref(COLORREF c)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16)
        | (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorrefFromArgb(std::uint32_t p)
{
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// The program is about to wait for its user: the spare frame buffers, kept only to make the
// next erase quicker, go back to the kernel (the next erase then takes a new one, its pages
// faulted in as it draws), except those of a full-screen window's size (see Surface.cpp).
void ReleaseIdleMemory();

}  // namespace plat::gfx
