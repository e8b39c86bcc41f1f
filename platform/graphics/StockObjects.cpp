/*
 * Hands out the shared stock brushes, default font and 1 x 1 bitmap. Brushes and bitmap are
 * registered once, through function statics, so repeated requests return the same handles.
 */
#include "platform/graphics/StockObjects.h"

#include "platform/api/Gdi.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"

namespace plat::gfx {
namespace {

HGDIOBJ StockBrush(std::optional<COLORREF> color)
{
    return RegisterObject(std::make_unique<Brush>(color), true);
}

}  // namespace

HGDIOBJ StockObject(int which)
{
    // The first call makes all five brushes, whichever index it asks for, even one that ends in
    // null.
    static const HGDIOBJ white = StockBrush(RGB(255, 255, 255));
    static const HGDIOBJ ltgray = StockBrush(RGB(192, 192, 192));
    static const HGDIOBJ gray = StockBrush(RGB(128, 128, 128));
    static const HGDIOBJ black = StockBrush(RGB(0, 0, 0));
    // No colour at all, which keeps this brush distinct from a black one.
    static const HGDIOBJ null = StockBrush(std::nullopt);
    switch (which) {
    case WHITE_BRUSH:
        return white;
    case LTGRAY_BRUSH:
        return ltgray;
    case GRAY_BRUSH:
        return gray;
    case BLACK_BRUSH:
        return black;
    case NULL_BRUSH:
        return null;
    case DEFAULT_GUI_FONT:
        return DefaultGuiFont();
    default:
        return nullptr;
    }
}

HBITMAP StockBitmap()
{
    // Separate from StockObject's statics, so asking for the bitmap creates no brushes.
    static const HGDIOBJ bitmap = RegisterObject(std::make_unique<Bitmap>(Surface(1, 1)), true);
    return static_cast<HBITMAP>(bitmap);
}

}  // namespace plat::gfx

HGDIOBJ GetStockObject(int which)
{
    return plat::gfx::StockObject(which);
}
