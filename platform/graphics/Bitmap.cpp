// Bitmap handles and the object calls that are not specific to one kind.
#include "platform/graphics/Bitmap.h"

#include "platform/api/Gdi.h"
#include "platform/api/Resource.h"
#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"

#include <algorithm>

namespace plat::gfx {

HBITMAP CreateBitmapFromSurface(Surface surface)
{
    return static_cast<HBITMAP>(RegisterObject(std::make_unique<Bitmap>(std::move(surface))));
}

Surface* SurfaceOf(HBITMAP bitmap)
{
    Bitmap* b = Lookup<Bitmap>(bitmap);
    return b ? &b->GetSurface() : nullptr;
}

int BitmapScaleFactor()
{
    return std::max(1, (ScreenDpi() + kBaseDpi / 2) / kBaseDpi);
}

Surface AtScreenDpi(Surface surface)
{
    const int factor = BitmapScaleFactor();
    if (surface.IsEmpty() || factor == 1)
        return surface;
    const long long width = static_cast<long long>(surface.Width()) * factor;
    const long long height = static_cast<long long>(surface.Height()) * factor;
    if (!BitmapSizeIsSane(width, height))
        return surface;
    Surface scaled(static_cast<int>(width), static_cast<int>(height), surface.HasAlpha());
    std::uint32_t* out = scaled.Pixels();
    for (int y = 0; y < scaled.Height(); ++y) {
        const int sy = y / factor;
        for (int x = 0; x < scaled.Width(); ++x)
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(scaled.Width()) + static_cast<std::size_t>(x)]
                = surface.Pixel(x / factor, sy);
    }
    return scaled;
}

}  // namespace plat::gfx

using namespace plat::gfx;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!DCFromHandle(dc) || width <= 0 || height <= 0 || !BitmapSizeIsSane(width, height))
        return nullptr;
    return CreateBitmapFromSurface(Surface(width, height));
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* o = LookupObject(object);
    if (!o)
        return FALSE;
    if (o->IsStock())
        return TRUE;
    switch (o->Kind()) {
    case GdiKind::DC:
        return FALSE;  // DeleteDC frees device contexts
    case GdiKind::Bitmap:
        // A bitmap still selected into a DC stays, so that DC never draws on freed pixels.
        if (static_cast<Bitmap*>(o)->selections > 0)
            return FALSE;
        break;
    default:
        break;
    }
    return FreeObject(object) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ object, int size, LPVOID out)
{
    Bitmap* b = Lookup<Bitmap>(object);
    if (!b)
        return 0;
    if (!out)
        return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    const Surface& s = b->GetSurface();
    BITMAP bm {};
    bm.bmType = 0;
    bm.bmWidth = s.Width();
    bm.bmHeight = s.Height();
    bm.bmWidthBytes = s.Width() * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    bm.bmBits = nullptr;
    *static_cast<BITMAP*>(out) = bm;
    return static_cast<int>(sizeof(BITMAP));
}

void* LoadImage(HINSTANCE module, LPCSTR name, UINT type, int, int, UINT)
{
    if (type == IMAGE_ICON)
        return LoadIcon(module, name);
    if (type != IMAGE_BITMAP)
        return nullptr;
    const ResourceEntry* entry = FindResourceEntry(module, name, RT_BITMAP);
    if (!entry || !entry->data)
        return nullptr;
    std::optional<Surface> surface
        = DecodeBmpFile(std::span(static_cast<const std::uint8_t*>(entry->data), entry->size));
    if (!surface)
        return nullptr;
    return CreateBitmapFromSurface(AtScreenDpi(std::move(*surface)));
}
