// Bitmaps: 32-bit surfaces behind HBITMAP handles.
#pragma once

#include "platform/api/Types.h"
#include "platform/graphics/GdiObject.h"
#include "platform/graphics/Surface.h"

namespace plat::gfx {

class Bitmap final : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Bitmap;
    explicit Bitmap(Surface surface) : GdiObject(kKind), m_surface(std::move(surface)) { }

    Surface& GetSurface() { return m_surface; }
    // How many DCs have it selected; a selected bitmap cannot be deleted.
    int selections = 0;

private:
    Surface m_surface;
};

// A new bitmap owning the surface; the caller owns the handle.
HBITMAP CreateBitmapFromSurface(Surface surface);
// The surface of a live bitmap, or null.
Surface* SurfaceOf(HBITMAP bitmap);

// A bitmap resource as LoadImage gives it: drawn for the 96 DPI screen, so grown by the whole
// factor nearest to the screen's DPI / 96 (at least 1), each pixel a square of that many
// pixels: a stripe twice as high at 192 DPI, its edges as sharp as before, left as it is up
// to 143 DPI. A fractional factor would make some rows of a pixel pattern one pixel higher
// than others (a white line in three rows of 1 or 2 pixels, grey bands of 2 to 5), which a
// tiled background shows as uneven stripes across the whole window.
int BitmapScaleFactor();
Surface AtScreenDpi(Surface surface);

}  // namespace plat::gfx
